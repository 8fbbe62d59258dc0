/*
 * Converts between UTF-8, paths and wide text by way of std::u8string and std::filesystem::path,
 * and measures UTF-8 sequences. That measure decides how StationTextAsUtf8 treats its input: as
 * UTF-8 to keep or as single bytes to convert.
 */
#include "platform/text/text_encoding.h"

namespace vantrel {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 lie beyond U+10FFFF; both
  // count as no sequence, like stray continuation bytes.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  return length;
}

namespace {

// Whether `bytes` holds only whole UTF-8 sequences, at least one of them
// beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyond = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes.substr(i));
    // One bad byte settles it: the whole text is then read as single bytes.
    if (length == 0) return false;
    beyond = beyond || length > 1;
    i += length;
  }
  return beyond;
}

}  // namespace

std::string StationTextAsUtf8(std::string_view bytes) {
  if (IsUtf8BeyondAscii(bytes)) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value == 0xF8) {
      text += "\u00B0";
    } else if (value < 0x80) {
      text += byte;
    } else {
      // Latin-1 values equal their code points, so two bytes are enough: 0xE4 becomes 0xC3 0xA4.
      text += static_cast<char>(0xC0 | (value >> 6));
      text += static_cast<char>(0x80 | (value & 0x3F));
    }
  }
  return text;
}

std::wstring WideFromUtf8(std::string_view utf8) {
  return PathFromUtf8(utf8).wstring();
}

std::string Utf8FromWide(std::wstring_view wide) {
  return Utf8FromPath(std::filesystem::path(std::wstring(wide)));
}

}  // namespace vantrel
