/*
 * Turns a snapshot's bytes into a small grey JPEG, and any bytes into a base64 data: URL, entirely
 * in memory. JpegThumbnail refuses unsuitable input from the header alone, then decodes, scales
 * and encodes; each step that fails ends it with nothing. ImageSize is the shared header check. No
 * state is kept between calls.
 */
#include "publish/thumbnail.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

// stb's codecs, compiled here only, for in-memory images of the formats
// that snapshots come in.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
// stb_image reads its settings as it is included, so this define and those above must stand before
// the include.
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace vantrel {
namespace {

// Exactly this many pixels still pass: 8192 x 2048 does, 8192 x 2049 does not.
constexpr long long kLargestImagePixels = 4096LL * 4096;  // 16 MB decoded, in grey
constexpr long long kTallestThumbnail = 4;                // times its width

// The decoded pixels belong to stb, so unique_ptr must release them with stb's own function
// instead of delete.
struct Freed {
  void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

const unsigned char* Bytes(std::string_view image) {
  return reinterpret_cast<const unsigned char*>(image.data());
}

// stb's JPEG writer calls this repeatedly with pieces of the file; `context` is the string that
// collects them.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

// A BMP shorter than its header says is still being written: stb would
// read the missing rows as black.
bool CutShortBmp(std::string_view image) {
  if (image.size() < 6 || image.substr(0, 2) != "BM") return false;
  std::uint32_t declared = 0;
  // The size is stored little-endian after "BM": the bytes 36 04 00 00 give 0x36 + 0x04 * 256 =
  // 1078.
  for (std::size_t i = 0; i < 4; ++i)
    declared |= static_cast<std::uint32_t>(static_cast<unsigned char>(image[2 + i])) << (8 * i);
  return declared > image.size();
}

}  // namespace

std::optional<std::pair<int, int>> ImageSize(std::string_view image) {
  // stb takes the length as an int, so a longer input must be refused before the cast.
  if (image.empty() || image.size() > INT_MAX) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(Bytes(image), static_cast<int>(image.size()), &width, &height,
                             &channels))
    return std::nullopt;
  return std::pair{width, height};
}

std::optional<std::string> JpegThumbnail(std::string_view image, int width, int quality) {
  if (CutShortBmp(image)) return std::nullopt;
  const auto size = ImageSize(image);
  if (!size || width <= 0 || size->first <= 0 || size->second <= 0) return std::nullopt;
  // Bounds on the work and memory: a snapshot is a video frame, far below them.
  const auto pixels = static_cast<long long>(size->first) * size->second;
  // 768 x 576 at width 96 gives 576 * 96 / 768 = 72. The product is taken in 64 bits, where it
  // cannot overflow.
  const long long thumbnailHeight = static_cast<long long>(size->second) * width / size->first;
  if (pixels > kLargestImagePixels || thumbnailHeight > kTallestThumbnail * width)
    return std::nullopt;
  int w = 0, h = 0, channels = 0;
  // The final 1 asks for one grey channel whatever the file holds; `channels` receives the file's
  // own count.
  const std::unique_ptr<unsigned char, Freed> grey(
      stbi_load_from_memory(Bytes(image), static_cast<int>(image.size()), &w, &h, &channels, 1));
  if (!grey) return std::nullopt;
  // A very flat image would round down to no rows: 2000 x 5 at width 100 gives 0, raised to 1.
  const int height = std::max(1, static_cast<int>(static_cast<long long>(h) * width / w));
  std::vector<unsigned char> small(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height));
  if (!stbir_resize_uint8(grey.get(), w, h, 0, small.data(), width, height, 0, 1))
    return std::nullopt;
  std::string jpeg;
  if (!stbi_write_jpg_to_func(&Append, &jpeg, width, height, 1, small.data(), quality))
    return std::nullopt;
  return jpeg;
}

std::string DataUrl(std::string_view type, std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string url = "data:" + std::string(type) + ";base64,";
  url.reserve(url.size() + (bytes.size() + 2) / 3 * 4);
  // Three bytes become four digits, and '=' fills a short last group: the single byte 0x4D gives
  // "TQ==". The casts to unsigned char keep bytes from 0x80 up from spreading sign bits over their
  // neighbours.
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    unsigned value = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) value |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) value |= static_cast<unsigned char>(bytes[i + 2]);
    url += kDigits[(value >> 18) & 63];
    url += kDigits[(value >> 12) & 63];
    url += left > 1 ? kDigits[(value >> 6) & 63] : '=';
    url += left > 2 ? kDigits[value & 63] : '=';
  }
  return url;
}

}  // namespace vantrel
