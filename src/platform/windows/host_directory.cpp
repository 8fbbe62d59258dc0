/*
 * Sets and reads the process's current directory and recognises hidden or system entries.
 */
#include <windows.h>

#include "platform/host_directory.h"
#include "platform/io_errors.h"
#include "platform/text/text_encoding.h"

namespace vantrel {

void EnterHostDirectory(const std::filesystem::path& host) {
  if (!SetCurrentDirectoryW(host.c_str())) throw MakeInOutError(kPathNotFound);
}

std::optional<std::string> SystemCurrentDirectory() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
  return Utf8FromWide(std::wstring(buffer, length));
}

bool IsHiddenEntry(const std::filesystem::directory_entry& entry) {
  const DWORD attributes = GetFileAttributesW(entry.path().c_str());
  // Attributes that cannot be read come back with all bits set, so without this test a vanished
  // entry would count as hidden.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

}  // namespace vantrel
