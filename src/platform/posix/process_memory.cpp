/*
 * Takes the process's memory figures from Linux's /proc and from glibc's allocator.
 */
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/process_memory.h"

namespace vantrel {

std::optional<std::size_t> ResidentBytes() {
  std::ifstream status("/proc/self/status");
  // strtoull skips the blanks and stops at the unit: "VmRSS: 2048 kB" gives 2097152.
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
  return std::nullopt;
}

std::optional<std::size_t> HeapInUseBytes() {
  return mallinfo2().uordblks;
}

}  // namespace vantrel
