/*
 * Opens stdio streams on Windows with a sharing rule for each mode, preferring the system's own
 * error number.
 */
#include <share.h>
#include <stdlib.h>

#include "platform/host_file.h"
#include "platform/io_errors.h"

namespace vantrel {

std::FILE* OpenHostFile(const std::filesystem::path& hostPath, FileMode mode) {
  // Cleared so that an older failure is not reported below.
  _doserrno = 0;
  std::FILE* file = nullptr;
  switch (mode) {
    case FileMode::kRead:
      // While the file is being read, other openers are denied writing.
      file = _wfsopen(hostPath.c_str(), L"rb", _SH_DENYWR);
      break;
    case FileMode::kWrite:
      file = _wfsopen(hostPath.c_str(), L"wb", _SH_DENYNO);
      break;
    case FileMode::kAppend:
      file = _wfsopen(hostPath.c_str(), L"ab", _SH_DENYNO);
      break;
  }
  if (!file && _doserrno != 0) throw MakeInOutError(static_cast<int>(_doserrno));
  return file;
}

}  // namespace vantrel
