#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The value that follows `start` in a log line, up to `end` or the end of the
// line. Every occurrence of `start` appends its own piece, in line order.
std::string ReadMetrecLog(std::string_view line, std::string_view start, std::string_view end);

// The substring at 1-based `position` for at most `count` characters; empty
// when the position lies beyond the end.
std::string_view Copy(std::string_view text, std::size_t position, std::size_t count);

}  // namespace vantrel
