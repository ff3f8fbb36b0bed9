/*
 * Maps chunks straight from the system, hinting huge pages for big ones; address sanitizer builds
 * use operator new instead.
 */
#include "base/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace vever::base {

void Prefer_Huge_Pages(void* start, std::size_t bytes) {
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  // Rounds inward: 3 MiB from address 1 MiB leaves 2 to 4 MiB.
  const std::uintptr_t begin = (first + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const std::uintptr_t end = (first + bytes) & ~(kHugePageBytes - 1);
  // A short range can round to an end below begin, and the length would wrap.
  if (end <= begin) return;
  ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Under the address sanitizer the allocator's memory is watched: chunks stay with it.
#if defined(__SANITIZE_ADDRESS__)
void* Map_Own_Pages(std::size_t bytes) { return ::operator new(bytes); }
void Unmap_Own_Pages(void* start, std::size_t) { ::operator delete(start); }
#else
void* Map_Own_Pages(std::size_t bytes) {
  void* start = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  // From this length on, one aligned huge page fits wherever the mapping starts.
  if (bytes >= 2 * kHugePageBytes) Prefer_Huge_Pages(start, bytes);
  return start;
}

// Pass the size that was mapped: a smaller one leaves pages behind.
void Unmap_Own_Pages(void* start, std::size_t bytes) { ::munmap(start, bytes); }
#endif

}  // namespace vever::base
