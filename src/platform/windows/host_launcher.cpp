#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>
#include <tlhelp32.h>

#include <charconv>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/launcher.h"
#include "platform/station_error.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

HANDLE HandleOf(std::int64_t system) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(system));
}

std::int64_t SystemValue(HANDLE process) {
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(process));
}

}  // namespace

HostLauncher::~HostLauncher() {
  for (const auto& [id, process] : running_) CloseHandle(HandleOf(process.system));
}

LaunchId HostLauncher::Launch(const std::string& path, const std::string& currentDirectory) {
  ReapFinished();
  const auto script = drive_.Resolve(path, currentDirectory);
  if (!script) throw StationError("cannot launch " + path + ": it is not on drive C:");
  const std::wstring file = script->host.wstring();
  const auto folder = drive_.Resolve(currentDirectory, "C:\\");
  const std::wstring directory = folder ? folder->host.wstring() : std::wstring();
  // A batch runner, when set, is opened with the script instead of the script.
  const std::wstring runner = WideFromUtf8(batchRunner_);
  const std::wstring parameters = L"\"" + file + L"\"";
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = runner.empty() ? file.c_str() : runner.c_str();
  if (!runner.empty()) info.lpParameters = parameters.c_str();
  // The script starts in the station's current folder, as its lines expect.
  if (!directory.empty()) info.lpDirectory = directory.c_str();
  // Shown as a normal window, but behind the station's: the operator typing
  // into a box goes on typing there.
  info.nShow = SW_SHOWNOACTIVATE;
  if (!ShellExecuteExW(&info)) {
    throw StationError("cannot launch " + path + ": the shell's \"open\" failed with error " +
                       std::to_string(GetLastError()));
  }
  // Opened through a program that was already running: started, nothing of ours to follow.
  if (!info.hProcess) return kUntrackedLaunch;
  return Track(SystemValue(info.hProcess), false);
}

// The "open" verb gives a script a console window of its own: its output is
// shown there, not kept.
bool HostLauncher::KeepsOutput() const {
  return false;
}

LaunchId HostLauncher::LaunchKeepingOutput(const std::string& path,
                                           const std::string& currentDirectory) {
  return Launch(path, currentDirectory);
}

std::optional<std::string> HostLauncher::TakeOutput(LaunchId) {
  return std::nullopt;
}

std::optional<std::int64_t> HostLauncher::ProcessId(LaunchId id) {
  if (!IsRunning(id)) return std::nullopt;
  const DWORD processId = GetProcessId(HandleOf(running_.at(id).system));
  if (processId == 0) return std::nullopt;
  return processId;
}

// A script opened through the "open" verb runs in cmd.exe, or in the batch
// runner when one is set: a process id taken again by another program is
// not followed.
LaunchId HostLauncher::Follow(std::int64_t processId, const std::string& path) {
  (void)path;
  if (processId <= 0 || processId > 0xFFFFFFFFLL) return 0;
  const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                     static_cast<DWORD>(processId));
  if (!process) return 0;
  wchar_t image[MAX_PATH];
  DWORD length = MAX_PATH;
  const bool named = QueryFullProcessImageNameW(process, 0, image, &length) != 0;
  const std::wstring expected =
      batchRunner_.empty() ? L"cmd.exe" : PathFromUtf8(batchRunner_).filename().wstring();
  const std::wstring name =
      std::filesystem::path(std::wstring(image, named ? length : 0)).filename().wstring();
  if (!named || CompareStringOrdinal(name.c_str(), -1, expected.c_str(), -1, TRUE) != CSTR_EQUAL ||
      WaitForSingleObject(process, 0) != WAIT_TIMEOUT) {
    CloseHandle(process);
    return 0;
  }
  return Track(SystemValue(process), true);
}

// Another process's command line is not open to a program here. The script
// that the station opened runs in a process of the expected program (cmd.exe,
// or the batch runner) whose parent is the station, created after the
// witness: "station process P, FILETIME" (the system's time in 100-ns ticks).
std::string HostLauncher::Witness() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return "station process " + std::to_string(GetCurrentProcessId()) + ", " + std::to_string(ticks);
}

LaunchId HostLauncher::FindRunning(const std::string& path, const std::string& witness) {
  (void)path;
  constexpr std::string_view kPrefix = "station process ";
  if (!witness.starts_with(kPrefix)) return 0;
  const std::string_view rest = std::string_view(witness).substr(kPrefix.size());
  const auto comma = rest.find(", ");
  if (comma == std::string_view::npos) return 0;
  DWORD station = 0;
  std::uint64_t since = 0;
  const auto parse = [](std::string_view text, auto& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
  };
  if (!parse(rest.substr(0, comma), station) || !parse(rest.substr(comma + 2), since)) return 0;
  const std::wstring expected =
      batchRunner_.empty() ? L"cmd.exe" : PathFromUtf8(batchRunner_).filename().wstring();
  std::set<DWORD> mine;
  for (const auto& [id, process] : running_) mine.insert(GetProcessId(HandleOf(process.system)));
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  HANDLE found = nullptr;
  std::uint64_t foundCreated = 0;
  for (bool more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ParentProcessID != station || mine.count(entry.th32ProcessID) ||
        CompareStringOrdinal(entry.szExeFile, -1, expected.c_str(), -1, TRUE) != CSTR_EQUAL)
      continue;
    const HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool timed = GetProcessTimes(process, &created, &exited, &kernel, &user) != 0;
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    // The newest: an older one is a log copy launched before the upload.
    if (!timed || ticks < since || WaitForSingleObject(process, 0) != WAIT_TIMEOUT ||
        (found && ticks <= foundCreated)) {
      CloseHandle(process);
      continue;
    }
    if (found) CloseHandle(found);
    found = process;
    foundCreated = ticks;
  }
  CloseHandle(snapshot);
  if (!found) return 0;
  return Track(SystemValue(found), true);
}

void HostLauncher::ReapFinished() {
  for (auto it = running_.begin(); it != running_.end();) {
    const HANDLE process = HandleOf(it->second.system);
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
      CloseHandle(process);
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vantrel
