#include "platform/process_memory.h"

namespace vantrel {

// The soak that asks runs on Linux.
std::optional<std::size_t> ResidentBytes() {
  return std::nullopt;
}

std::optional<std::size_t> HeapInUseBytes() {
  return std::nullopt;
}

}  // namespace vantrel
