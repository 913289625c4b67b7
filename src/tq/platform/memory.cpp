#include "tq/platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace tq::platform {

void DiscardPages(void* begin, std::size_t bytes) {
  static const std::uintptr_t kPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t from = (start + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t to = (start + bytes) & ~(kPage - 1);
  if (bytes == 0 || to <= from) return;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace tq::platform
