#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

namespace vantrel::testing {

// Serves the files of one folder over HTTP on 127.0.0.1, on a free port, until destroyed.
class LoopbackFileServer {
 public:
  explicit LoopbackFileServer(std::filesystem::path folder);
  ~LoopbackFileServer();
  LoopbackFileServer(const LoopbackFileServer&) = delete;
  LoopbackFileServer& operator=(const LoopbackFileServer&) = delete;

  int port() const { return port_; }

 private:
  void Serve();
  void Answer(int client);

  std::filesystem::path folder_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace vantrel::testing
