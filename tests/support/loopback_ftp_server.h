#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>

namespace vantrel::testing {

// A real FTP server (Debian's pyftpdlib) on port 21 of a loopback address of
// its own (127.X.Y.Z), where the upload script's tools reach it, with
// one account whose login folder is `folder`, until destroyed. `perm` is
// pyftpdlib's: "elw" may write and list but not read, "ew" may only write.
// A mute server accepts connections and never answers; with `replyDelayMs`,
// each reply comes that late.
struct FtpTestAccount {
  std::string user = "station";
  std::string password = "secret";
  std::string perm = "elradfmwMT";
};

class LoopbackFtpServer {
 public:
  using Account = FtpTestAccount;
  explicit LoopbackFtpServer(std::filesystem::path folder, Account account = Account(),
                             bool mute = false, int replyDelayMs = 0);
  ~LoopbackFtpServer();
  LoopbackFtpServer(const LoopbackFtpServer&) = delete;
  LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

  // "127.X.Y.Z", as FtpHost and login.cfg name it.
  const std::string& host() const { return address_; }
  const Account& account() const { return account_; }
  const std::filesystem::path& folder() const { return folder_; }
  // The server's log, beside the folder: a line for each command and transfer
  // ("… STOR /dir/NAME completed=1 bytes=719 …", "… RNTO /dir/NAME 250").
  std::filesystem::path log() const { return folder_.string() + ".log"; }

 private:
  std::filesystem::path folder_;
  Account account_;
  pid_t pid_ = -1;
  std::string address_;
};

}  // namespace vantrel::testing
