#include "win32/arguments.h"

#include <filesystem>

namespace vantrel {

std::vector<std::string> ProgramArguments(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(std::filesystem::path(argv[i]).string());
  return arguments;
}

}  // namespace vantrel
