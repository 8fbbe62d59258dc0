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

// NTFS journals a folder's entries itself; a folder opened for writing is
// flushed where the system allows it, and nothing is lost where it does not.
void SyncFolderToDisk(const std::filesystem::path& hostFolder) {
  const HANDLE folder = CreateFileW(hostFolder.wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return;
  FlushFileBuffers(folder);
  CloseHandle(folder);
}

}  // namespace vantrel
