#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// Text is UTF-8 inside the station. Paths and wide (UTF-16) texts are made
// from it and read back into it explicitly: never through the ANSI code page,
// which is what a narrow string means to Windows.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace vantrel
