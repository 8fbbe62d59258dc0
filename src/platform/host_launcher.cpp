#include "platform/launcher.h"

#include "platform/ascii_case.h"

#include <filesystem>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vantrel {
namespace {

#ifndef _WIN32
std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

bool IsBatchFile(const std::filesystem::path& path) {
  const std::string extension = LowerAscii(path.extension().string());
  return extension == ".bat" || extension == ".cmd";
}

// Wine sees the host's root as drive Z:.
std::string WineHostPath(const std::filesystem::path& path) {
  std::string text = "Z:" + std::filesystem::absolute(path).string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& directory) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setsid();
  if (chdir(directory.c_str()) != 0) _exit(127);
  const int null = open("/dev/null", O_RDONLY);
  if (null >= 0) dup2(null, STDIN_FILENO);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  execvp(args[0], args.data());
  _exit(127);
}
#endif

}  // namespace

HostLauncher::HostLauncher(DriveC drive, std::string batchRunner, Warn warn)
    : drive_(std::move(drive)), batchRunner_(std::move(batchRunner)), warn_(std::move(warn)) {}

HostLauncher::~HostLauncher() {
#ifdef _WIN32
  for (LaunchId id : running_) CloseHandle(reinterpret_cast<HANDLE>(id));
#endif
}

void HostLauncher::WarnOnce(const std::string& path, const std::string& message) {
  if (warned_.insert(LowerAscii(path)).second && warn_) warn_(message);
}

#ifdef _WIN32

LaunchId HostLauncher::Launch(const std::string& path, const std::string& currentDirectory) {
  ReapFinished();
  const auto script = drive_.Resolve(path, currentDirectory);
  if (!script) {
    WarnOnce(path, "cannot launch " + path + ": it is not on drive C:");
    return 0;
  }
  const std::wstring file = script->host.wstring();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) {
    warn_("cannot launch " + path + ": the shell's \"open\" failed with error " +
          std::to_string(GetLastError()));
    return 0;
  }
  // Opened through a running program: nothing of ours to follow.
  if (!info.hProcess) return 0;
  const auto id = reinterpret_cast<LaunchId>(info.hProcess);
  running_.insert(id);
  return id;
}

bool HostLauncher::IsRunning(LaunchId id) {
  ReapFinished();
  return running_.count(id) != 0;
}

void HostLauncher::ReapFinished() {
  for (auto it = running_.begin(); it != running_.end();) {
    if (WaitForSingleObject(reinterpret_cast<HANDLE>(*it), 0) == WAIT_OBJECT_0) {
      CloseHandle(reinterpret_cast<HANDLE>(*it));
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
}

#else

LaunchId HostLauncher::Launch(const std::string& path, const std::string& currentDirectory) {
  ReapFinished();
  const auto script = drive_.Resolve(path, currentDirectory);
  const auto directory = drive_.Resolve(currentDirectory, "C:\\");
  if (!script || !std::filesystem::is_regular_file(script->host)) {
    WarnOnce(path, "cannot launch " + path + ": the file does not exist");
    return 0;
  }
  std::vector<std::string> argv;
  if (access(script->host.c_str(), X_OK) == 0) {
    argv.push_back(script->host.string());
  } else if (IsBatchFile(script->host) && !batchRunner_.empty()) {
    argv = SplitWords(batchRunner_);
    const bool wine = !argv.empty() && argv[0].ends_with("wine");
    argv.push_back(wine ? WineHostPath(script->host) : script->host.string());
  } else {
    WarnOnce(path, "cannot launch " + path +
                       ": it is not executable and no batch runner is set (--batch-runner)");
    return 0;
  }
  const pid_t pid = Spawn(argv, directory ? directory->host : drive_.root());
  if (pid < 0) return 0;
  running_.insert(pid);
  return pid;
}

bool HostLauncher::IsRunning(LaunchId id) {
  ReapFinished();
  return running_.count(id) != 0;
}

void HostLauncher::ReapFinished() {
  for (auto it = running_.begin(); it != running_.end();) {
    int status = 0;
    const pid_t result = waitpid(static_cast<pid_t>(*it), &status, WNOHANG);
    if (result == 0) {
      ++it;
    } else {
      it = running_.erase(it);
    }
  }
}

#endif

}  // namespace vantrel
