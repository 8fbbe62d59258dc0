#pragma once

#include <cstdint>
#include <string>

namespace vantrel::testing {

// A grey snapshot as MetRec writes one: an 8-bit BMP with a grey palette,
// `width` by `height`, dark with a bright streak across it.
inline std::string GreySnapshotBmp(int width, int height) {
  const auto le = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  const std::uint32_t row = (static_cast<std::uint32_t>(width) + 3) & ~3u;
  const std::uint32_t pixels = row * static_cast<std::uint32_t>(height);
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  std::string bmp = "BM";
  le(bmp, offset + pixels, 4);
  le(bmp, 0, 4);
  le(bmp, offset, 4);
  le(bmp, 40, 4);
  le(bmp, static_cast<std::uint32_t>(width), 4);
  le(bmp, static_cast<std::uint32_t>(height), 4);
  le(bmp, 1, 2);
  le(bmp, 8, 2);
  le(bmp, 0, 4);
  le(bmp, pixels, 4);
  le(bmp, 2835, 4);
  le(bmp, 2835, 4);
  le(bmp, 256, 4);
  le(bmp, 0, 4);
  for (std::uint32_t grey = 0; grey < 256; ++grey) le(bmp, grey * 0x010101u, 4);
  for (int y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < row; ++x)
      bmp += static_cast<char>(static_cast<int>(x) == y * width / height ? 250 : 12);
  return bmp;
}

}  // namespace vantrel::testing
