#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// The folders of a demo station, as host paths.
struct DemoLayout {
  std::filesystem::path driveC;
  std::filesystem::path pending;         // what MetRec will log and store, one meteor each
  std::filesystem::path nightDirectory;  // tonight's MetRec night directory
};

// Writes `bytes` to `path`, making its folder; `executable` where the host needs it.
void WriteDemoFile(const std::filesystem::path& path, const std::string& bytes,
                   bool executable = false);

// What the demo's exit script leaves on its drive C: when it has ended.
inline constexpr const char* kDemoExitScriptEnded = "C:\\demo\\closed";

// Writes the host's stand-ins for MetRec's log copy (Log_copy.bat), the exit
// script and the upload script's outside tools; returns the batch runner that
// stands for the latter.
std::filesystem::path WriteDemoScripts(const DemoLayout& layout);

}  // namespace vantrel
