#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/io_errors.h"

namespace vantrel {

void WriteFileAtomically(FileOpener& files, const std::filesystem::path& hostPath,
                         std::string_view bytes) {
  std::filesystem::path fresh = hostPath;
  fresh += ".new";
  errno = 0;
  std::FILE* file = files.Open(fresh, FileMode::kWrite);
  if (!file) throw MakeInOutError(CodeFromErrno(errno, false));
  errno = 0;
  bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  int error = errno;
  if (written) {
    try {
      SyncFileToDisk(file);
    } catch (...) {
      std::fclose(file);
      throw;
    }
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    try {
      files.Remove(fresh);
    } catch (const InOutError&) {
    }
    throw MakeInOutError(CodeFromErrno(error ? error : EIO, true));
  }
  files.Rename(fresh, hostPath);
}

}  // namespace vantrel
