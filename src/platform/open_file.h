#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel {

// A file opened through a FileOpener, closed when destroyed. Each operation
// throws InOutError with the station's error number when it fails (112 for a
// full disk, whichever step finds it).
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // Up to `size` bytes into `buffer`; 0 at the end.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  virtual void Write(std::string_view bytes) = 0;
  // Hands what was written to the system.
  virtual void Flush() = 0;
  // Hands it to the disk itself.
  virtual void Sync() = 0;
  // Closes the file, failing when what was written could not be kept; a file
  // destroyed without Close() drops such a failure.
  virtual void Close() = 0;
};

}  // namespace vantrel
