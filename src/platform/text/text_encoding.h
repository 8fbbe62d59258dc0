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
// UTF-16, for the Windows side.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The length of the whole UTF-8 sequence that `text` starts with (1 for
// ASCII); 0 when it starts with none.
std::size_t Utf8SequenceLength(std::string_view text);

// The station's text for showing, in UTF-8. What comes from MetRec's log is
// single bytes: Latin-1, except its degree byte 0xF8, a degree sign. What the
// system gave (a path, a message) is UTF-8 already and stays as it is: a
// text that is valid UTF-8 and not plain ASCII is taken as UTF-8.
std::string StationTextAsUtf8(std::string_view bytes);

}  // namespace vantrel
