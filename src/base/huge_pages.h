#pragma once
// Memory that is filled once from end to end (a drawing's entity storage, a page's pixels) takes a
// page fault for every 4 KiB it first touches; in huge pages it takes one per 2 MiB.
#include <cstddef>

namespace vever::base {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks the system to back the whole huge pages inside [start, start + bytes) with huge pages where
// it gives them (a hint: nothing changes where it does not). Ranges that hold no whole huge page
// are left as they are.
void Prefer_Huge_Pages(void* start, std::size_t bytes);

// Pages of their own from the system for a chunk of kOwnPagesFrom bytes or more, given back the
// moment they are freed: freed through the allocator, memory filled on another thread stays
// with that thread's heap, and a drawing built in parts would hold its entities twice. Large
// chunks are asked for in huge pages. Throws std::bad_alloc when the system has none.
inline constexpr std::size_t kOwnPagesFrom = std::size_t{64} << 10;
void* Map_Own_Pages(std::size_t bytes);
void Unmap_Own_Pages(void* start, std::size_t bytes);

}  // namespace vever::base
