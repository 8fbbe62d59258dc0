#pragma once

#include <cstddef>
#include <optional>

namespace vantrel {

// This process's memory, as a long run measures it: what is resident, and
// what its heap holds in use (freed memory may stay resident). Nothing where
// the system does not tell.
std::optional<std::size_t> ResidentBytes();
std::optional<std::size_t> HeapInUseBytes();

}  // namespace vantrel
