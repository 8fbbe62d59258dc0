#include <fcntl.h>
#include <sys/mman.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/launcher.h"
#include "platform/program_search.h"
#include "platform/station_error.h"
#include "platform/text/ascii_case.h"

extern char** environ;

namespace vantrel {
namespace {

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Wine sees the host's root as drive Z:.
std::string WineHostPath(const std::filesystem::path& path) {
  std::string text = "Z:" + std::filesystem::absolute(path).string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

// A command name without a slash is looked for along PATH, as a shell does;
// resolved before the fork, where only the simplest calls are safe.
std::string ProgramFile(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

void CloseFilesFrom(unsigned first, unsigned last) {
  if (first <= last) syscall(SYS_close_range, first, last, 0u);
}

// The forked child, up to the script's start: only async-signal-safe calls.
// A failure is written to `report` as its error number.
[[noreturn]] void StartChild(const char* program, char* const* args, const char* directory,
                             int output, int report) {
  const auto fail = [report](int error) {
    [[maybe_unused]] const auto written = write(report, &error, sizeof error);
    _exit(127);
  };
  // A signal sent to the station's process group before this moment (a
  // second Ctrl-C while the close launches the exit script) waits in the
  // child, blocked: ignoring it drops it, so that it cannot end the script
  // before it starts. From here on the child has a session of its own.
  if (setsid() < 0) fail(errno);
  struct sigaction ignore {
  }, standard{};
  ignore.sa_handler = SIG_IGN;
  standard.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) {
    sigaction(signal, &ignore, nullptr);
    sigaction(signal, &standard, nullptr);
  }
  const int input = open("/dev/null", O_RDONLY);
  if (input < 0) fail(errno);
  if (input != STDIN_FILENO) {
    if (dup2(input, STDIN_FILENO) < 0) fail(errno);
    close(input);
  }
  if (output < 0) {
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) fail(errno);
  } else if (dup2(output, STDOUT_FILENO) < 0 || dup2(STDOUT_FILENO, STDERR_FILENO) < 0) {
    fail(errno);
  }
  const auto kept = static_cast<unsigned>(report);
  CloseFilesFrom(STDERR_FILENO + 1, kept - 1);
  CloseFilesFrom(kept + 1, ~0u);
  if (chdir(directory) != 0) fail(errno);
  sigset_t none;
  sigemptyset(&none);
  // The child has one thread only.
  sigprocmask(SIG_SETMASK, &none, nullptr);  // NOLINT(concurrency-mt-unsafe)
  execve(program, args, environ);
  fail(errno);
  _exit(127);
}

// Starts `argv` in `directory`, in a session of its own, with the default
// signals and only the standard files; returns 0 or the error number of the
// failed start (a failed exec included).
int Spawn(const std::vector<std::string>& argv, const std::filesystem::path& directory,
          int output, pid_t& pid) {
  const std::string program = ProgramFile(argv.front());
  if (program.empty()) return ENOENT;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  // The child starts with every signal blocked: none of the station's
  // handlers may run in it.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  pid = fork();
  if (pid == 0)
    StartChild(program.c_str(), args.data(), directory.c_str(), output, report[1]);
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return forkError;
  }
  int error = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got != static_cast<ssize_t>(sizeof error)) return 0;
  waitpid(pid, nullptr, 0);
  return error;
}

// The interpreter that a script's "#!" line names, when it has one.
std::string Interpreter(const std::filesystem::path& script) {
  std::ifstream file(script, std::ios::binary);
  std::string line;
  std::getline(file, line);
  if (!line.starts_with("#!")) return "";
  const auto words = SplitWords(line.substr(2));
  return words.empty() ? "" : words.front();
}

// What failed to start: a script that exists but whose interpreter does not
// gives ENOENT too, which would name the script.
std::string SpawnFailure(const std::vector<std::string>& argv, int error) {
  if (error == ENOENT) {
    const std::string interpreter = Interpreter(argv.front());
    if (!interpreter.empty() && access(interpreter.c_str(), X_OK) != 0)
      return "its interpreter " + interpreter +
             " (the script's #! line) cannot be run: " + std::generic_category().message(errno);
  }
  return argv.front() + ": " + std::generic_category().message(error);
}

// A process that is not the station's child: alive until it is gone or a zombie.
bool ProcessAlive(pid_t pid) {
  if (kill(pid, 0) != 0 && errno != EPERM) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close == std::string::npos || line.size() < close + 3 || line[close + 2] != 'Z';
}

// Whether the command line of `pid` names the script's file by its full path
// as one of its arguments (directly or through the batch runner): another
// station's script of the same name is another script, even on a drive whose
// folder ends in this one's path.
bool NamesScript(pid_t pid, const std::filesystem::path& script) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::ostringstream read;
  read << file.rdbuf();
  const std::string commandLine = std::move(read).str();
  const std::string path = script.string();
  const std::string winePath = WineHostPath(script);
  std::istringstream arguments(commandLine);
  for (std::string argument; std::getline(arguments, argument, '\0');)
    if (argument == path || argument == winePath) return true;
  return false;
}

}  // namespace

HostLauncher::~HostLauncher() {
  for (const auto& [id, file] : outputs_) close(static_cast<int>(file));
}

LaunchId HostLauncher::Launch(const std::string& path, const std::string& currentDirectory) {
  return Start(path, currentDirectory, -1);
}

bool HostLauncher::KeepsOutput() const {
  return true;
}

// The output goes to a file in memory, which the system frees once both the
// script and the station have let it go: a crash leaves nothing on a disk.
LaunchId HostLauncher::LaunchKeepingOutput(const std::string& path,
                                           const std::string& currentDirectory) {
  const int output = memfd_create("script-output", MFD_CLOEXEC);
  if (output < 0)
    throw StationError("cannot launch " + path + ": no room for its output: " +
                       std::generic_category().message(errno));
  LaunchId id = 0;
  try {
    id = Start(path, currentDirectory, output);
  } catch (...) {
    close(output);
    throw;
  }
  outputs_[id] = output;
  return id;
}

std::optional<std::string> HostLauncher::TakeOutput(LaunchId id) {
  const auto kept = outputs_.find(id);
  if (kept == outputs_.end() || IsRunning(id)) return std::nullopt;
  const int file = static_cast<int>(kept->second);
  outputs_.erase(kept);
  std::string text(kKeptOutputBytes, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t read = pread(file, text.data() + got, text.size() - got, static_cast<off_t>(got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  close(file);
  text.resize(got);
  return text;
}

LaunchId HostLauncher::Start(const std::string& path, const std::string& currentDirectory,
                             int output) {
  ReapFinished();
  const auto script = drive_.Resolve(path, currentDirectory);
  const auto directory = drive_.Resolve(currentDirectory, "C:\\");
  if (!script || !std::filesystem::is_regular_file(script->host))
    throw StationError("cannot launch " + path + ": the file does not exist");
  std::vector<std::string> argv;
  if (access(script->host.c_str(), X_OK) == 0) {
    argv.push_back(script->host.string());
  } else if (IsBatchFile(script->host) && !batchRunner_.empty()) {
    argv = SplitWords(batchRunner_);
    const bool wine = !argv.empty() && argv[0].ends_with("wine");
    argv.push_back(wine ? WineHostPath(script->host) : script->host.string());
  } else {
    throw StationError("cannot launch " + path +
                       ": it is not executable and no batch runner is set (--batch-runner)");
  }
  pid_t pid = 0;
  if (const int error = Spawn(argv, directory ? directory->host : drive_.root(), output, pid)) {
    throw StationError("cannot launch " + path + ": " + SpawnFailure(argv, error));
  }
  return Track(pid, false);
}

void HostLauncher::ReapFinished() {
  for (auto it = running_.begin(); it != running_.end();) {
    const auto pid = static_cast<pid_t>(it->second.system);
    int status = 0;
    const bool ended =
        it->second.followed ? !ProcessAlive(pid) : waitpid(pid, &status, WNOHANG) != 0;
    it = ended ? running_.erase(it) : std::next(it);
  }
}

std::optional<std::int64_t> HostLauncher::ProcessId(LaunchId id) {
  if (!IsRunning(id)) return std::nullopt;
  return running_.at(id).system;
}

// The process is the script's while its command line names the script's file
// (directly or through the batch runner): a process id can be taken again.
LaunchId HostLauncher::Follow(std::int64_t processId, const std::string& path) {
  const auto script = drive_.Resolve(path, "C:\\");
  if (!script || processId <= 1 || processId > std::numeric_limits<pid_t>::max()) return 0;
  const auto pid = static_cast<pid_t>(processId);
  if (!NamesScript(pid, script->host) || !ProcessAlive(pid)) return 0;
  return Track(pid, true);
}

// A process's command line names its script: nothing more is needed.
std::string HostLauncher::Witness() {
  return "";
}

LaunchId HostLauncher::FindRunning(const std::string& path, const std::string&) {
  const auto script = drive_.Resolve(path, "C:\\");
  if (!script) return 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    pid_t pid = 0;
    const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (failed != std::errc() || end != name.data() + name.size()) continue;
    if (pid <= 1 || pid == getpid() || !NamesScript(pid, script->host) || !ProcessAlive(pid))
      continue;
    return Track(pid, true);
  }
  return 0;
}

}  // namespace vantrel
