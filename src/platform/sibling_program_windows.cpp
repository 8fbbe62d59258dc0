#include "platform/sibling_program.h"

namespace vantrel {

// Windows has a program of its own for the window (Vantrel.exe).
std::string ReplaceWithSiblingProgram(const std::string& name, const std::vector<std::string>&) {
  return name + " is not started on Windows: Vantrel.exe is the window's program";
}

}  // namespace vantrel
