/*
 * Tells a callback the names of files that appear or are written in one folder, not in its
 * subfolders. Watch opens the folder, asks for the first changes and starts a thread; there Run
 * waits, calls the callback and asks again, until Stop sets stop_ and joins it. The callback runs
 * on that thread, so it must not call Watch or Stop, which would make the thread join itself.
 */
#include <windows.h>

#include <thread>
#include <vector>

#include "platform/folder_watch.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

std::string WindowsError(DWORD error) {
  return "Windows error " + std::to_string(error);
}

class DirectoryChangesWatch : public FolderWatch {
 public:
  ~DirectoryChangesWatch() override { Stop(); }

  bool Watch(const std::filesystem::path& folder,
             std::function<void(const std::string& name)> written, std::string& why) override {
    Stop();
    HANDLE directory = CreateFileW(folder.wstring().c_str(), FILE_LIST_DIRECTORY,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                                   nullptr);
    if (directory == INVALID_HANDLE_VALUE) {
      why = WindowsError(GetLastError());
      return false;
    }
    directory_ = directory;
    changed_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The first read is asked for before the watch returns: a file written
    // right after it is told.
    if (!Read()) {
      // Taken before the handles are closed, as CloseHandle may change the last error.
      why = WindowsError(GetLastError());
      CloseHandle(directory_);
      CloseHandle(changed_);
      CloseHandle(stop_);
      return false;
    }
    thread_ = std::thread([this, written = std::move(written)] { Run(written); });
    return true;
  }

  void Stop() override {
    // A thread that ended by itself is still joinable, so its handles are closed here too, after
    // the join.
    if (!thread_.joinable()) return;
    SetEvent(stop_);
    thread_.join();
    CloseHandle(directory_);
    CloseHandle(changed_);
    CloseHandle(stop_);
  }

 private:
  bool Read() {
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = changed_;
    ResetEvent(changed_);
    // A file is told when its name appears and again when it is written.
    return ReadDirectoryChangesW(directory_, buffer_.data(),
                                 static_cast<DWORD>(buffer_.size() * sizeof(DWORD)), FALSE,
                                 FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE,
                                 nullptr, &overlapped_, nullptr) != 0;
  }

  void Run(const std::function<void(const std::string&)>& written) {
    for (;;) {
      const HANDLE waits[2] = {changed_, stop_};
      const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
      if (woke != WAIT_OBJECT_0) {
        // The system may write to buffer_ and overlapped_ until the cancelled read has ended, so
        // its end is waited for.
        CancelIoEx(directory_, &overlapped_);
        DWORD ignored = 0;
        GetOverlappedResult(directory_, &overlapped_, &ignored, TRUE);
        return;
      }
      DWORD got = 0;
      if (!GetOverlappedResult(directory_, &overlapped_, &got, FALSE)) return;
      const char* at = reinterpret_cast<const char*>(buffer_.data());
      // `got` is 0 when the changes did not fit the buffer: no name is told and the next read
      // follows.
      for (DWORD offset = 0; got > 0;) {
        const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at + offset);
        // A file written under another name and then renamed is told by its new name.
        // FileNameLength counts bytes and the name has no ending zero: 16 bytes are 8 characters.
        if (change->Action == FILE_ACTION_ADDED || change->Action == FILE_ACTION_MODIFIED ||
            change->Action == FILE_ACTION_RENAMED_NEW_NAME)
          written(Utf8FromWide(
              std::wstring_view(change->FileName, change->FileNameLength / sizeof(wchar_t))));
        if (change->NextEntryOffset == 0) break;
        offset += change->NextEntryOffset;
      }
      // Asked for only now, as the read reuses the buffer that the entries were taken from.
      if (!Read()) return;
    }
  }

  HANDLE directory_ = INVALID_HANDLE_VALUE;
  HANDLE changed_ = nullptr;
  HANDLE stop_ = nullptr;
  OVERLAPPED overlapped_{};
  // DWORDs rather than bytes, because ReadDirectoryChangesW needs a buffer aligned to them; 4096
  // make 16 KB.
  std::vector<DWORD> buffer_ = std::vector<DWORD>(16 * 1024 / sizeof(DWORD));
  std::thread thread_;
};

}  // namespace

std::unique_ptr<FolderWatch> MakeHostFolderWatch() {
  return std::make_unique<DirectoryChangesWatch>();
}

}  // namespace vantrel
