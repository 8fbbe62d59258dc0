/*
 * Goes through std::u8string so that std::filesystem::path takes and gives the bytes as UTF-8; the
 * wide conversions reuse those two steps and leave the recoding to the path.
 */
#include "platform/text_encoding.h"

namespace vantrel {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::wstring WideFromUtf8(std::string_view utf8) {
  return PathFromUtf8(utf8).wstring();
}

std::string Utf8FromWide(std::wstring_view wide) {
  return Utf8FromPath(std::filesystem::path(std::wstring(wide)));
}

}  // namespace vantrel
