/*
 * Declines to start a sibling program, with a message that says so, and finds the running
 * program's folder.
 */
#include <windows.h>

#include <vector>

#include "platform/sibling_program.h"

namespace vantrel {

// Windows has a program of its own for the window (Vantrel.exe).
std::string ReplaceWithSiblingProgram(const std::string& name, const std::vector<std::string>&) {
  return name + " is not started on Windows: Vantrel.exe is the window's program";
}

std::filesystem::path ThisProgramsFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A length equal to the buffer's size means a cut path, so the buffer doubles: 260, 520, 1040.
    if (length < path.size())
      return std::filesystem::path(std::wstring(path.data(), length)).parent_path();
    path.resize(path.size() * 2);
  }
}

}  // namespace vantrel
