#pragma once

#include <cstdio>
#include <filesystem>

namespace vantrel {

enum class FileMode {
  kRead,    // shared for reading only, on Windows
  kWrite,   // created, or emptied
  kAppend,  // created when missing
  // Created, never an existing file (that fails with EEXIST), readable by its
  // owner only from the start where the system has such rights (POSIX).
  kCreatePrivate,
};

// Opens files by their host paths: every read and write of a file's content
// goes through one, so that a test can stand in for the disk.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // Null with errno set when the file cannot be opened; on Windows it may
  // throw InOutError with the system's own error number instead (32: held
  // open by another program; 5: may not be opened).
  virtual std::FILE* Open(const std::filesystem::path& hostPath, FileMode mode) = 0;
};

// The host's own disk.
FileOpener& HostFiles();

}  // namespace vantrel
