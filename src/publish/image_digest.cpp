#include "publish/image_digest.h"

#include <cstdint>

namespace vantrel {

std::string ImageDigest(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits(16, '0');
  for (std::size_t i = 16; i-- > 0; hash >>= 4) digits[i] = kHex[hash & 0xF];
  return digits;
}

}  // namespace vantrel
