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

}  // namespace vever::base
