#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// Names an image's bytes in 16 hex digits (64-bit FNV-1a), the same on every
// machine and in every version: kept in the ledger, it tells after a restart
// whether the server still holds the image that a check found there.
std::string ImageDigest(std::string_view bytes);

}  // namespace vantrel
