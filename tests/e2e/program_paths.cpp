/*
 * Returns paths that the build supplies as macros; the tool recorder's path is null when its macro
 * is not defined.
 */
#include "e2e/program_paths.h"

namespace vantrel::testing {

const char* VantrelBinary() {
  return VANTREL_BINARY;
}

const char* WinePrefixScript() {
  return VANTREL_WINE_PREFIX_SCRIPT;
}

const char* StopAtLoadLibrary() {
  return VANTREL_STOP_AT_LOAD;
}

const char* ToolRecorder() {
#ifdef VANTREL_TOOL_RECORDER
  return VANTREL_TOOL_RECORDER;
#else
  return nullptr;
#endif
}

}  // namespace vantrel::testing
