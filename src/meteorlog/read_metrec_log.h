#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// A real field holds a few dozen characters. A value is cut at this length, so
// that a line of repeated markers (each piece running on to the line's end)
// costs neither memory nor time without bound.
inline constexpr std::size_t kLongestLogField = 4096;

// The value that follows `start` in a log line, up to `end` or the end of the
// line. Every occurrence of `start` appends its own piece, in line order; the
// value is cut at kLongestLogField characters.
std::string ReadMetrecLog(std::string_view line, std::string_view start, std::string_view end);

// The substring at 1-based `position` for at most `count` characters; empty
// when the position lies beyond the end.
std::string_view Copy(std::string_view text, std::size_t position, std::size_t count);

}  // namespace vantrel
