#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// Text made safe to stand in a page, as element content or a quoted
// attribute value: '&', '<', '>', '"' and '\'' as character references, and
// every control byte (a line break too, and a C1 control, a single byte or
// written as UTF-8) as a visible "\xNN". Other bytes stay as they are.
std::string HtmlEscaped(std::string_view text);

}  // namespace vantrel
