#pragma once

#include <string>
#include <vector>

namespace vantrel {

// The command line's words in the narrow encoding that file names use here.
std::vector<std::string> ProgramArguments(int argc, wchar_t** argv);

}  // namespace vantrel
