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

// NTFS journals a folder's entries itself, a rename included: there is no
// folder to flush (and a folder opened for writing can hang under Wine).
void SyncFolderToDisk(const std::filesystem::path&) {}

}  // namespace vantrel
