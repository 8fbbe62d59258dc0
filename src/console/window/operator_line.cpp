/*
 * Splits a typed line at its first '=' into a control and its text; whether the control takes that
 * text is not checked here.
 */
#include "console/window/operator_line.h"

#include "platform/text/shown_text.h"

namespace vantrel {

std::optional<OperatorLine> ParseOperatorLine(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const auto control = FindControlId(line.substr(0, equals));
  if (!control) return std::nullopt;
  // A later '=' stays in the text, and "Edit13=" gives an empty text.
  return OperatorLine{*control, std::string(line.substr(equals + 1))};
}

std::string IgnoredLineText(std::string_view line) {
  return "ignored \"" + ShownText(line) +
         "\": expected an edit box and its text (Edit13=2) or CheckBox1=0 or CheckBox1=1";
}

}  // namespace vantrel
