#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/host_file.h"
#include "platform/io_errors.h"

namespace vantrel {

void SyncFileToDisk(std::FILE* file) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (!FlushFileBuffers(handle)) throw MakeInOutError(static_cast<int>(GetLastError()));
}

}  // namespace vantrel
