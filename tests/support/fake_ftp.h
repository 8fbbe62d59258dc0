#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "platform/ftp_connection.h"

namespace vantrel::testing {

// An upload server in memory. Each connection opened stands for an upload
// that has just ended: unless its number (1 is the first) is in `lost`, the
// snippet of `uploadFolder` and a non-empty image arrive first.
class FakeFtpConnector : public FtpConnector {
 public:
  std::unique_ptr<FtpConnection> Open(const FtpAccount& account, std::chrono::seconds) override {
    std::lock_guard lock(mutex_);
    ++opens;
    accounts.push_back(account);
    if (!lost.count(opens) && !uploadFolder.empty()) {
      std::ifstream in(uploadFolder / (station + "50.txt"), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[station + "50.txt"] = bytes.str();
      files[station + "50.jpg"] = "JPEG";
    }
    return std::make_unique<Connection>(*this);
  }

  std::filesystem::path uploadFolder;
  std::string station = "HUBU1";
  std::set<int> lost;
  std::optional<FtpFailure> loginFailure;
  std::map<std::string, std::string> files;
  std::vector<FtpAccount> accounts;
  int opens = 0;

 private:
  class Connection : public FtpConnection {
   public:
    explicit Connection(FakeFtpConnector& server) : server_(server) {}
    void LogIn() override {
      if (server_.loginFailure) throw *server_.loginFailure;
    }
    FtpAnswer Retrieve(const std::string& name, std::size_t, std::string& bytes) override {
      const auto file = server_.files.find(name);
      if (file == server_.files.end()) return {false, "550 No such file or directory."};
      bytes = file->second;
      return {true, "226 Transfer complete."};
    }
    FtpAnswer Size(const std::string& name, std::uint64_t& size) override {
      const auto file = server_.files.find(name);
      if (file == server_.files.end()) return {false, "550 No such file or directory."};
      size = file->second.size();
      return {true, "213 " + std::to_string(size)};
    }
    FtpAnswer List(std::vector<std::string>& names) override {
      for (const auto& [name, bytes] : server_.files) names.push_back(name);
      return {true, "226 Transfer complete."};
    }
    void Cancel() override {}

   private:
    FakeFtpConnector& server_;
  };

  std::mutex mutex_;
};

}  // namespace vantrel::testing
