#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

// A small JPEG of a snapshot (MetRec's BMP, or a PNG or JPEG), `width`
// pixels wide in the snapshot's proportions, in grey as MetRec's frames are;
// nothing when the bytes are not an image it can read, or one larger than
// 8192 pixels a side or 4096 x 4096 pixels in all, or more than four times
// as tall as wide.
std::optional<std::string> JpegThumbnail(std::string_view image, int width, int quality = 70);

// An image's width and height, when the bytes are an image it can read.
std::optional<std::pair<int, int>> ImageSize(std::string_view image);

// The bytes as a data: URL of `type` ("image/jpeg"), for a page that stands alone.
std::string DataUrl(std::string_view type, std::string_view bytes);

}  // namespace vantrel
