#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A field of a tab-separated line: tab, line feed, carriage return and
// backslash escaped, and every other control byte as "\xNN", so that no value
// breaks the line or reaches a reader of the file raw.
std::string TabField(std::string_view text);
// The fields of such a line; nothing when an escape is damaged.
std::optional<std::vector<std::string>> SplitTabFields(std::string_view line);
// The same into `fields`, whose strings are reused; false when an escape is damaged.
bool SplitTabFieldsInto(std::string_view line, std::vector<std::string>& fields);

}  // namespace vantrel
