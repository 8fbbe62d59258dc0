#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/control_table.h"

namespace vantrel {

// An operator's edit typed as a line: "Edit13=2", "CheckBox1=1".
struct OperatorLine {
  ControlId control;
  std::string text;
};

// The control and text of a line; nothing when it names no control.
std::optional<OperatorLine> ParseOperatorLine(std::string_view line);

// What is said of a line that is not taken, the line shown without its
// control bytes.
std::string IgnoredLineText(std::string_view line);

}  // namespace vantrel
