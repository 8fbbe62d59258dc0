/*
 * Runs a program as a child process, feeds its input, and gathers both outputs in a poll loop that
 * also sends the timed signals. The loop ends when stdout and stderr have both reached their end;
 * only then is the child waited for and its status turned into an exit code. Apart from that,
 * processes can be awaited by a text in their command line, and output can be split into lines and
 * filtered.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vantrel::testing {

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         int runMilliseconds, const std::vector<std::string>& extraEnvironment,
                         const std::vector<int>& signals, int signalGapMs,
                         const std::string& countFrom, Stdin stdinKind,
                         const std::string& stopWhen) {
  int in[2], out[2], err[2];
  // If a pipe or the terminal cannot be set up, the result keeps its default exit code of -1.
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  int terminal = -1;
  std::string terminalName;
  if (stdinKind == Stdin::kTerminal) {
    terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return {};
    terminalName = ptsname(terminal);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (terminal >= 0) {
      // The terminal becomes the program's controlling terminal, as in a shell.
      setsid();
      // A session leader without a terminal gets the first one it opens as its controlling
      // terminal, so `setsid` has to come before this `open`.
      const int slave = open(terminalName.c_str(), O_RDWR);
      if (slave < 0) _exit(126);
      dup2(slave, 0);
      close(slave);
      close(terminal);
    } else {
      dup2(in[0], 0);
    }
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child's own copy of `in[1]` must go too, or its stdin would never reach an end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // `putenv` keeps the pointer rather than a copy; the strings live on in the child until
    // `execv`.
    for (const std::string& assignment : extraEnvironment)
      putenv(const_cast<char*>(assignment.c_str()));
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only if `execv` failed. `_exit` skips the exit handlers and buffered output
    // inherited from the test.
    _exit(127);
  }
  close(in[0]);
  // While the parent held these write ends, its reads would never see the end of the output.
  close(out[1]);
  close(err[1]);
  // A child that ends without reading its input then makes `write` fail instead of killing the
  // test.
  signal(SIGPIPE, SIG_IGN);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
  }
  if (stdinKind == Stdin::kClosedAfterInput) close(in[1]);
  if (terminal >= 0 && !input.empty() && write(terminal, input.data(), input.size()) < 0) {
  }

  ProcessResult result;
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now() + std::chrono::milliseconds(runMilliseconds);
  std::size_t sent = 0;
  bool killed = false;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  bool counting = countFrom.empty();
  bool stopSeen = false;
  while (open > 0) {
    if (!stopSeen && !stopWhen.empty() && result.out.find(stopWhen) != std::string::npos) {
      stopSeen = counting = true;
      // Brings only the first signal forward; once one is sent, the gap between signals stands.
      if (sent == 0) next = Clock::now();
    }
    if (!counting && result.out.find(countFrom) != std::string::npos) {
      counting = true;
      next = Clock::now() + std::chrono::milliseconds(runMilliseconds);
    }
    if (counting && Clock::now() >= next && !killed) {
      if (sent < signals.size()) {
        kill(pid, signals[sent++]);
        // With two signals, a run of 2000 ms and a gap of 300, they go at about 2000 and 2300 ms
        // and SIGKILL at 32300. With no signals, SIGKILL comes at the end of the run itself.
        next =
            Clock::now() + std::chrono::milliseconds(sent < signals.size() ? signalGapMs : 30000);
      } else {
        kill(pid, SIGKILL);
        killed = true;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    // `left` is rounded down, so the extra millisecond keeps the loop from spinning just before
    // the deadline. With no deadline pending, it wakes each second at the latest.
    poll(fds, 2, killed || !counting ? 1000 : static_cast<int>(std::max<long long>(left, 0) + 1));
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        // `poll` ignores a negative descriptor, so the other output is read on alone.
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (stdinKind != Stdin::kClosedAfterInput) close(in[1]);
  if (terminal >= 0) close(terminal);
  // A death by signal is reported as shells do: SIGKILL, 9, gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Each such process is waited for through a pidfd: it becomes readable when
// the process ends, with no polling of the clock.
void WaitForProcessesNaming(const std::string& text, int limitMs) {
  // A process may start another during a scan, so scans repeat until one finds nothing to wait
  // for, at most 100 times.
  for (int round = 0, found = 1; found && round < 100; ++round) {
    found = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      pid_t pid = 0;
      const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), pid);
      // Only names that are digits throughout are processes.
      if (failed != std::errc() || end != name.data() + name.size()) continue;
      std::ifstream file(entry.path() / "cmdline", std::ios::binary);
      std::ostringstream read;
      read << file.rdbuf();
      std::string commandLine = std::move(read).str();
      // Arguments are separated by zero bytes; as spaces, they let `text` span several arguments.
      std::replace(commandLine.begin(), commandLine.end(), '\0', ' ');
      if (commandLine.find(text) == std::string::npos) continue;
      const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
      // The process may have ended since its command line was read.
      if (pidfd < 0) continue;
      pollfd ended{pidfd, POLLIN, 0};
      poll(&ended, 1, limitMs);
      close(pidfd);
      found = 1;
    }
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // A last line without a line feed still counts, and a final line feed adds no empty line.
  // Carriage returns stay.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& part) {
  // `part` is sought in the whole line, stamp included; then the nine characters of "01:09:37 "
  // are cut. A matching line must hold at least nine, or `substr` throws.
  std::vector<std::string> found;
  for (const auto& line : lines)
    if (line.find(part) != std::string::npos) found.push_back(line.substr(9));
  return found;
}

}  // namespace vantrel::testing
