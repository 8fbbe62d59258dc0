#include <share.h>
#include <stdlib.h>

#include "platform/host_file.h"
#include "platform/io_errors.h"

namespace vantrel {

std::FILE* OpenHostFile(const std::filesystem::path& hostPath, bool forWriting) {
  _doserrno = 0;
  std::FILE* file = forWriting ? _wfsopen(hostPath.c_str(), L"wb", _SH_DENYNO)
                               : _wfsopen(hostPath.c_str(), L"rb", _SH_DENYWR);
  if (!file && _doserrno != 0) throw MakeInOutError(static_cast<int>(_doserrno));
  return file;
}

}  // namespace vantrel
