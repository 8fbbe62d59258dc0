#pragma once

#include <string>

namespace vantrel {

// The program's title: the executable's file name up to its first full stop,
// every letter after the first in lower case. Executables elsewhere than on
// Windows are named in lower case, so there the first letter is raised.
std::string ProgramTitle(const std::string& executablePath);

// A failure's message as the error box shows it: a full stop is added when the
// last character comes after the full stop in character order.
std::string FailureMessage(const std::string& message);

}  // namespace vantrel
