#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// An upload account: the server and the login.
struct FtpAccount {
  std::string host;
  std::uint16_t port = 21;
  std::string user;
  std::string password;
};

// A connection that failed as a whole. The message names the host and the
// cause (the system's message, or the server's reply), never the password.
class FtpFailure : public std::runtime_error {
 public:
  enum class Kind { kConnect, kLogin, kTimeout, kCancelled, kOther };
  FtpFailure(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// What the server answered to one request about a file or the folder: done,
// or refused with its reply ("550 No such file or directory.").
struct FtpAnswer {
  bool done = false;
  std::string reply;
};

// A passive-mode session with an upload server, in the login folder. Each
// request throws FtpFailure when the connection fails; a request that the
// server refuses is answered. Cancel() may be called from any thread: the
// request in progress ends soon with kCancelled.
class FtpConnection {
 public:
  virtual ~FtpConnection() = default;
  // Connects and logs in.
  virtual void LogIn() = 0;
  // Fetches a file of at most `limit` bytes into `bytes`.
  virtual FtpAnswer Retrieve(const std::string& name, std::size_t limit, std::string& bytes) = 0;
  virtual FtpAnswer Size(const std::string& name, std::uint64_t& size) = 0;
  // When the file was last written, as the server's MDTM tells it: UT,
  // "YYYYMMDDhhmmss".
  virtual FtpAnswer ModifiedTime(const std::string& name, std::string& utcDigits) = 0;
  // The names in the login folder.
  virtual FtpAnswer List(std::vector<std::string>& names) = 0;
  // Writes `bytes` as the file `name` in the login folder.
  virtual FtpAnswer Store(const std::string& name, const std::string& bytes) = 0;
  virtual FtpAnswer Delete(const std::string& name) = 0;
  // Renames `from` to `to`; a server may refuse it when `to` is there.
  virtual FtpAnswer Rename(const std::string& from, const std::string& to) = 0;
  virtual void Cancel() = 0;
};

// The time of an MDTM reply ("213 20261214200510" or "213 20261214200510.123"):
// its fourteen digits, or nothing.
std::optional<std::string> ModifiedTimeDigits(std::string_view reply);

// Opens connections; the station's tests hand it a fake.
class FtpConnector {
 public:
  virtual ~FtpConnector() = default;
  // `timeout` bounds the connection and each request.
  virtual std::unique_ptr<FtpConnection> Open(const FtpAccount& account,
                                              std::chrono::seconds timeout) = 0;
};

// The system's FTP client: libcurl, or WinINet on Windows.
class SystemFtpConnector : public FtpConnector {
 public:
  std::unique_ptr<FtpConnection> Open(const FtpAccount& account,
                                      std::chrono::seconds timeout) override;
};

}  // namespace vantrel
