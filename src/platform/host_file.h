#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/file_opener.h"

namespace vantrel {

// A file of the host's disk, opened for the station: throws InOutError.
std::unique_ptr<OpenFile> OpenHostFile(const std::filesystem::path& hostPath, FileMode mode);

// The host's sides. Null with errno set when the file cannot be opened; on
// Windows it may throw InOutError with the system's own error number instead
// (32: held open by another program; 5: may not be opened).
std::FILE* OpenStdioFile(const std::filesystem::path& hostPath, FileMode mode);
// Hands an open file's data to the disk.
void SyncFileToDisk(std::FILE* file);
// The same for a folder's entries. Throws InOutError.
void SyncFolderToDisk(const std::filesystem::path& hostFolder);

}  // namespace vantrel
