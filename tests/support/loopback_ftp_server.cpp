/*
 * Runs the FTP server script as a child process that lives as long as the object. The constructor
 * forks it and blocks until its first output line arrives through a pipe; that line becomes the
 * address host() returns. The destructor kills and reaps the child.
 */
#include "support/loopback_ftp_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace vantrel::testing {

LoopbackFtpServer::LoopbackFtpServer(std::filesystem::path folder, Account account, bool mute,
                                     int replyDelayMs)
    : folder_(std::move(folder)), account_(std::move(account)) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> args = {"/usr/bin/python3",
                                   VANTREL_FTP_SERVER_SCRIPT,
                                   "--dir",
                                   folder_.string(),
                                   "--user",
                                   account_.user,
                                   "--password",
                                   account_.password,
                                   "--perm",
                                   account_.perm,
                                   "--log",
                                   log().string()};
  if (mute) args.push_back("--mute");
  if (replyDelayMs > 0) {
    args.push_back("--reply-delay");
    args.push_back(std::to_string(replyDelayMs));
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  // Without this the parent would hold a write end itself, and the read below would never see end
  // of file if the child died silently.
  close(out[1]);
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  address_ = line;
  // A failed fork or exec leaves the line empty, so it ends here too.
  if (!address_.starts_with("127."))
    throw std::runtime_error("the FTP server did not start (python3-pyftpdlib? port 21 as root?)");
}

LoopbackFtpServer::~LoopbackFtpServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

}  // namespace vantrel::testing
