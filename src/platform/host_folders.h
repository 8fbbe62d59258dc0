#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// Folders of the host itself, outside the station's drive C: (the drive's
// own folder, a demo's folder); the station's files go through FileSystem.

bool IsHostFolder(const std::filesystem::path& path);
// Whether two paths name the same folder, links followed.
bool SameHostFolder(const std::filesystem::path& a, const std::filesystem::path& b);
std::filesystem::path AbsoluteHostPath(const std::filesystem::path& path);
// A new folder of its own in the system's temporary folder, named `prefix`
// and a random part; throws StationError when none can be made.
std::filesystem::path NewTemporaryFolder(const std::string& prefix);
// Removes a folder and all it holds, as far as it can.
void RemoveHostTree(const std::filesystem::path& path);
// Lets the file's owner run it, where the system has such rights.
void MakeExecutable(const std::filesystem::path& path);

}  // namespace vantrel
