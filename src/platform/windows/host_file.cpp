/*
 * Opens a binary stdio stream under the sharing its mode calls for; a failure with a system error
 * code throws, one without gives null.
 */
#include <windows.h>
// io.h and fcntl.h after windows.h.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <stdlib.h>

#include <cstdint>

#include "platform/host_file.h"
#include "platform/io_errors.h"

namespace vantrel {

std::FILE* OpenStdioFile(const std::filesystem::path& hostPath, FileMode mode) {
  // Cleared first: a code left by an earlier call would otherwise pass for this one's.
  _doserrno = 0;
  std::FILE* file = nullptr;
  switch (mode) {
    case FileMode::kRead:
      file = _wfsopen(hostPath.c_str(), L"rb", _SH_DENYWR);
      break;
    case FileMode::kWrite:
      file = _wfsopen(hostPath.c_str(), L"wb", _SH_DENYNO);
      break;
    case FileMode::kAppend:
      file = _wfsopen(hostPath.c_str(), L"ab", _SH_DENYNO);
      break;
    // CREATE_NEW refuses a file that already exists.
    case FileMode::kCreatePrivate: {
      // The folder's access rights hold on Windows.
      const HANDLE handle = CreateFileW(hostPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) throw MakeInOutError(static_cast<int>(GetLastError()));
      // Ownership moves from handle to descriptor to stream, so each failure closes just the last
      // owner reached.
      const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
      if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
      }
      file = _fdopen(fd, "wb");
      if (!file) _close(fd);
      break;
    }
  }
  if (!file && _doserrno != 0) throw MakeInOutError(static_cast<int>(_doserrno));
  return file;
}

}  // namespace vantrel
