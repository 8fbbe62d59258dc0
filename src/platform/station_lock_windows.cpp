/*
 * Makes the existence of a named mutex the lock: the first process to create the name holds the
 * drive, and the system drops the name with its last handle. The mutex itself is never owned.
 */
#include <windows.h>

#include <string>

#include "platform/station_lock.h"

namespace vantrel {
namespace {

// A named mutex of the user's session, named after the drive's folder.
class MutexLock : public StationLock {
 public:
  explicit MutexLock(HANDLE mutex) : mutex_(mutex) {}
  ~MutexLock() override { CloseHandle(mutex_); }

 private:
  HANDLE mutex_;
};

std::wstring MutexName(const std::filesystem::path& driveRoot) {
  std::error_code ec;
  std::wstring drive = driveRoot.empty()
                           ? std::wstring(L"C:")
                           : std::filesystem::weakly_canonical(driveRoot, ec).wstring();
  // Spellings of one folder must give one name: D:\Sky and d:\sky both end as d:/sky. Backslashes
  // go because an object name may hold one only after its Local prefix.
  CharLowerBuffW(drive.data(), static_cast<DWORD>(drive.size()));
  for (wchar_t& c : drive)
    if (c == L'\\') c = L'/';
  return L"Local\\Vantrel station on " + drive;
}

}  // namespace

std::unique_ptr<StationLock> StationLock::Take(const std::filesystem::path& driveRoot) {
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(driveRoot).c_str());
  if (!mutex) return std::make_unique<StationLock>();
  // An existing mutex also yields a handle, which would keep the name alive if left open.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  return std::make_unique<MutexLock>(mutex);
}

}  // namespace vantrel
