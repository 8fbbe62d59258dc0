#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>

namespace vantrel::testing {

// A real FTP server (Debian's pyftpdlib) on 127.0.0.1 at a free port, with
// one account whose login folder is `folder`, until destroyed. `perm` is
// pyftpdlib's: "elw" may write and list but not read, "ew" may only write.
// A mute server accepts connections and never answers.
struct FtpTestAccount {
  std::string user = "station";
  std::string password = "secret";
  std::string perm = "elradfmwMT";
};

class LoopbackFtpServer {
 public:
  using Account = FtpTestAccount;
  explicit LoopbackFtpServer(std::filesystem::path folder, Account account = Account(),
                             bool mute = false);
  ~LoopbackFtpServer();
  LoopbackFtpServer(const LoopbackFtpServer&) = delete;
  LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:PORT", as FtpHost names it.
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  const Account& account() const { return account_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  Account account_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace vantrel::testing
