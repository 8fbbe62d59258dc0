#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/station_lock.h"

namespace vantrel {
namespace {

// Named mutexes of the user's session: the system closes them with the
// process, however it ends.
class MutexLock : public StationLock {
 public:
  explicit MutexLock(std::vector<HANDLE> mutexes) : mutexes_(std::move(mutexes)) {}
  ~MutexLock() override {
    for (const HANDLE mutex : mutexes_) CloseHandle(mutex);
  }

 private:
  std::vector<HANDLE> mutexes_;
};

std::wstring Lower(std::wstring text) {
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::wstring DriveMutexName(const std::filesystem::path& driveRoot) {
  std::error_code ec;
  std::wstring drive = driveRoot.empty()
                           ? std::wstring(L"C:")
                           : Lower(std::filesystem::weakly_canonical(driveRoot, ec).wstring());
  for (wchar_t& c : drive)
    if (c == L'\\') c = L'/';
  return L"Local\\Vantrel station on " + drive;
}

// The folder's own path, its links and junctions resolved (by its volume,
// so that a drive letter given by subst names the same folder); empty when
// it cannot be opened.
std::wstring FinalPath(const std::filesystem::path& folder) {
  const HANDLE handle =
      CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return L"";
  std::wstring path(32768, L'\0');
  const auto size = static_cast<DWORD>(path.size());
  DWORD length =
      GetFinalPathNameByHandleW(handle, path.data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_GUID);
  if (length == 0 || length >= size)
    length = GetFinalPathNameByHandleW(handle, path.data(), size,
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(handle);
  if (length == 0 || length >= size) return L"";
  path.resize(length);
  return Lower(path);
}

// A mutex name holds no backslash and is short: the path's FNV-1a hash.
std::wstring FolderMutexName(const std::wstring& finalPath) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t c : finalPath) {
    hash ^= static_cast<std::uint64_t>(c);
    hash *= 1099511628211ull;
  }
  wchar_t digits[17];
  for (int i = 15; i >= 0; --i, hash >>= 4) digits[i] = L"0123456789abcdef"[hash & 15];
  digits[16] = L'\0';
  return std::wstring(L"Local\\Vantrel station folder ") + digits;
}

}  // namespace

// Two drives whose Vantrel folders are one folder through a link are one
// station: the folder itself is locked too.
std::unique_ptr<StationLock> StationLock::Take(const std::filesystem::path& driveRoot) {
  std::vector<std::wstring> names{DriveMutexName(driveRoot)};
  const std::filesystem::path root = driveRoot.empty() ? std::filesystem::path(L"C:\\") : driveRoot;
  if (const std::wstring folder = FinalPath(root / L"Vantrel"); !folder.empty())
    names.push_back(FolderMutexName(folder));
  std::vector<HANDLE> mutexes;
  for (const std::wstring& name : names) {
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex) continue;  // a station that cannot be locked still runs
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(mutex);
      for (const HANDLE held : mutexes) CloseHandle(held);
      return nullptr;
    }
    mutexes.push_back(mutex);
  }
  if (mutexes.empty()) return std::make_unique<StationLock>();
  return std::make_unique<MutexLock>(std::move(mutexes));
}

}  // namespace vantrel
