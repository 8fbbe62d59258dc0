/*
 * Converts the argc wide words to UTF-8 in order, the program's own name included.
 */
#include "win32/arguments.h"

#include "platform/text/text_encoding.h"

namespace vantrel {

std::vector<std::string> ProgramArguments(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(Utf8FromWide(argv[i]));
  return arguments;
}

}  // namespace vantrel
