#pragma once

#include <string>
#include <vector>

namespace vantrel {

// What the upload script names, as the window holds it at publication.
struct UploadScriptInputs {
  std::string nightDirectory;   // with its trailing backslash
  std::string timeDigits;       // hhmmss, the snapshot's name
  std::string uploadDirectory;  // a prefix of file names
  std::string station;
  std::string ftpHost;
  bool pause = false;
};

// Lines 1 to 11: copy and convert the snapshot.
std::vector<std::string> UploadScriptHead(const UploadScriptInputs& inputs);
// Lines 12 on: upload, empty the upload folder, and pause when asked.
std::vector<std::string> UploadScriptTail(const UploadScriptInputs& inputs);

// The upload list's line for a script written.
std::string UploadLine(const std::string& timeDigits);
// The upload list's line for a meteor given up, as its snapshot never came.
std::string NoSnapshotLine(const std::string& timeDigits);
// The upload list's line for a meteor not on the server after `uploads`,
// which waits behind the newer meteors to be published again.
std::string WaitsLine(const std::string& timeDigits, int uploads);

}  // namespace vantrel
