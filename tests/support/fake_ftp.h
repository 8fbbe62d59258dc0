#pragma once

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ftp_connection.h"
#include "platform/text_file.h"

namespace vantrel::testing {

// An upload server in memory. Each connection opened stands for an upload
// that has just ended: unless its number (1 is the first) is in `lost`, the
// snippet of `uploadFolder` and a non-empty image arrive first. A connection
// sees the server as it was when it was opened, and holds nothing of the
// connector: a check may outlive it.
class FakeFtpConnector : public FtpConnector {
 public:
  std::unique_ptr<FtpConnection> Open(const FtpAccount& account, std::chrono::seconds) override {
    std::lock_guard lock(mutex_);
    ++opens;
    accounts.push_back(account);
    if (!lost.count(opens) && !uploadFolder.empty()) {
      files[station + "50.txt"] =
          ReadFileBytes(disk ? *disk : HostFiles(), uploadFolder / (station + "50.txt"),
                        kSmallFileLimit)
              .value_or("");
      // Written at the server's own time: a second for each connection; each
      // upload's image its own.
      const std::string count = std::to_string(opens);
      const std::string time =
          uploadTime.empty() ? "20261214" + std::string(6 - count.size(), '0') + count : uploadTime;
      if (!imageLost.count(opens)) {
        files[station + "50.jpg"] = "JPEG " + count;
        times[station + "50.jpg"] = time;
      }
      if (snippetTimeTold) times[station + "50.txt"] = time;
    }
    return std::make_unique<Connection>(files, times, loginFailure, readable, writes, outOfMemory,
                                        sizeTold, listedUnder);
  }

  // What connections write: kept on the server for all, and in the order
  // written. A connection may outlive the connector: it shares this.
  struct Writes {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, std::string> files;
    std::vector<std::string> requests;   // "STOR name", "RNFR from RNTO to", "DELE name"
    std::optional<std::string> refusal;  // every write refused with this reply
    bool renameOntoFileRefused = false;  // RNTO onto an existing file refused, as some servers do
    bool held = false;                   // each write waits until this is false, or a cancel

    std::vector<std::string> Requests() {
      std::lock_guard lock(mutex);
      return requests;
    }
    std::optional<std::string> File(const std::string& name) {
      std::lock_guard lock(mutex);
      const auto file = files.find(name);
      if (file == files.end()) return std::nullopt;
      return file->second;
    }
    void Hold(bool hold) {
      {
        std::lock_guard lock(mutex);
        held = hold;
      }
      changed.notify_all();
    }
  };
  std::shared_ptr<Writes> writes = std::make_shared<Writes>();

  std::filesystem::path uploadFolder;  // a host path of `disk`, or of the real disk
  FileOpener* disk = nullptr;
  std::string station = "HUBU1";
  std::set<int> lost;
  std::set<int> imageLost;  // uploads whose snippet arrives and whose image does not
  std::optional<FtpFailure> loginFailure;
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> times;  // when each file was written (MDTM's digits)
  std::string uploadTime;  // MDTM's digits of what arrives; empty: a second for each connection
  bool snippetTimeTold = true;  // false: MDTM of the snippet is refused
  bool readable = true;         // false: the account may write and list only
  bool sizeTold = true;         // false: SIZE is refused
  std::string listedUnder;      // what the listing puts before each name ("./", "/htdocs/")
  bool outOfMemory = false;     // the work with a connection runs out of memory
  std::vector<FtpAccount> accounts;
  int opens = 0;

 private:
  class Connection : public FtpConnection {
   public:
    Connection(std::map<std::string, std::string> files, std::map<std::string, std::string> times,
               std::optional<FtpFailure> loginFailure, bool readable,
               std::shared_ptr<Writes> writes, bool outOfMemory, bool sizeTold,
               std::string listedUnder)
        : sizeTold_(sizeTold),
          listedUnder_(std::move(listedUnder)),
          files_(std::move(files)),
          times_(std::move(times)),
          loginFailure_(std::move(loginFailure)),
          readable_(readable),
          outOfMemory_(outOfMemory),
          writes_(std::move(writes)) {}
    void LogIn() override {
      if (loginFailure_) throw *loginFailure_;
      if (outOfMemory_) throw std::bad_alloc();
    }
    FtpAnswer Retrieve(const std::string& name, std::size_t, std::string& bytes) override {
      if (!readable_) return {false, "550 Not enough privileges."};
      const auto file = files_.find(name);
      if (file == files_.end()) return {false, "550 No such file or directory."};
      bytes = file->second;
      return {true, "226 Transfer complete."};
    }
    FtpAnswer Size(const std::string& name, std::uint64_t& size) override {
      if (!sizeTold_) return {false, "550 SIZE not allowed."};
      const auto file = files_.find(name);
      if (file == files_.end()) return {false, "550 No such file or directory."};
      size = file->second.size();
      return {true, "213 " + std::to_string(size)};
    }
    FtpAnswer ModifiedTime(const std::string& name, std::string& utcDigits) override {
      const auto time = times_.find(name);
      if (time == times_.end()) return {false, "550 No such file or directory."};
      utcDigits = time->second;
      return {true, "213 " + time->second};
    }
    FtpAnswer List(std::vector<std::string>& names) override {
      for (const auto& [name, bytes] : files_) names.push_back(listedUnder_ + name);
      return {true, "226 Transfer complete."};
    }
    FtpAnswer Store(const std::string& name, const std::string& bytes) override {
      return Write("STOR " + name, [&](Writes& server) {
        server.files[name] = bytes;
        return FtpAnswer{true, "226 Transfer complete."};
      });
    }
    FtpAnswer Delete(const std::string& name) override {
      return Write("DELE " + name, [&](Writes& server) {
        if (!server.files.erase(name)) return FtpAnswer{false, "550 No such file or directory."};
        return FtpAnswer{true, "250 File removed."};
      });
    }
    FtpAnswer Rename(const std::string& from, const std::string& to) override {
      return Write("RNFR " + from + " RNTO " + to, [&](Writes& server) {
        const auto file = server.files.find(from);
        if (file == server.files.end()) return FtpAnswer{false, "550 No such file or directory."};
        if (server.renameOntoFileRefused && server.files.count(to))
          return FtpAnswer{false, "550 File exists."};
        server.files[to] = file->second;
        server.files.erase(from);
        return FtpAnswer{true, "250 Renaming ok."};
      });
    }
    void Cancel() override {
      {
        std::lock_guard lock(writes_->mutex);
        cancelled_ = true;
      }
      writes_->changed.notify_all();
    }

   private:
    template <typename Change>
    FtpAnswer Write(const std::string& request, Change change) {
      std::unique_lock lock(writes_->mutex);
      writes_->changed.wait(lock, [&] { return !writes_->held || cancelled_; });
      if (cancelled_) throw FtpFailure(FtpFailure::Kind::kCancelled, "cancelled");
      writes_->requests.push_back(request);
      if (writes_->refusal) return {false, *writes_->refusal};
      return change(*writes_);
    }

    const bool sizeTold_;
    const std::string listedUnder_;
    const std::map<std::string, std::string> files_, times_;
    const std::optional<FtpFailure> loginFailure_;
    const bool readable_;
    const bool outOfMemory_;
    const std::shared_ptr<Writes> writes_;
    bool cancelled_ = false;  // guarded by writes_->mutex
  };

  std::mutex mutex_;
};

}  // namespace vantrel::testing
