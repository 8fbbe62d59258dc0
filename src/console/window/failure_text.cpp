/*
 * Makes the program's title and the error box's message from plain strings.
 */
#include "console/window/failure_text.h"

#include "platform/text/ascii_case.h"

namespace vantrel {

std::string ProgramTitle(const std::string& executablePath) {
  const auto slash = executablePath.find_last_of("/\\");
  std::string title =
      slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
  // Without a full stop find gives npos and the whole name stays; "METEOR.v2.EXE" becomes
  // "Meteor".
  title = title.substr(0, title.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = LowerAscii(title[i]);
  return title;
}

std::string FailureMessage(const std::string& message) {
  // Compared unsigned, so bytes from 0x80 up also get the full stop; "?" gets one, "!" does not.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace vantrel
