#pragma once

namespace vantrel::testing {

// Where the programs and scripts that the end-to-end tests run are. The build
// names them in one file, so that a clone elsewhere recompiles only that one.
const char* VantrelBinary();
const char* WinePrefixScript();
// A library that, preloaded, sends the program a SIGTERM before its main.
const char* StopAtLoadLibrary();
// The Windows stand-in for the upload script's tools; null where no MinGW-w64
// compiler built it.
const char* ToolRecorder();

}  // namespace vantrel::testing
