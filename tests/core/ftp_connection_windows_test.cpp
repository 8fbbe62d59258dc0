// The system's FTP client on Windows (WinINet) against a server that takes
// the connection and never answers, as a hung server does.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ftp_connection.h"

namespace vantrel {
namespace {

// Listens on a loopback port and takes every connection, saying nothing.
class MuteServer {
 public:
  MuteServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      ADD_FAILURE() << "no loopback listener: " << WSAGetLastError();
    port_ = ntohs(address.sin_port);
    taker_ = std::thread([this] {
      for (;;) {
        const SOCKET taken = accept(listener_, nullptr, nullptr);
        if (taken == INVALID_SOCKET) return;
        const std::lock_guard lock(mutex_);
        taken_.push_back(taken);
        changed_.notify_all();
      }
    });
  }
  ~MuteServer() {
    closesocket(listener_);
    taker_.join();
    for (const SOCKET taken : taken_) closesocket(taken);
    WSACleanup();
  }
  MuteServer(const MuteServer&) = delete;
  MuteServer& operator=(const MuteServer&) = delete;

  std::uint16_t port() const { return port_; }
  // Until a client has connected.
  void WaitForAClient() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !taken_.empty(); });
  }

 private:
  SOCKET listener_ = INVALID_SOCKET;
  std::uint16_t port_ = 0;
  std::thread taker_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SOCKET> taken_;
};

// A call waiting for the server's greeting ends as cancelled as soon as
// another thread cancels it, long before its timeout; the connection takes
// no call after it, and goes without waiting for the one given up.
TEST(WinInetFtpConnection, ACancelEndsTheCallInProgressAtOnce) {
  MuteServer server;
  SystemFtpConnector connector;
  auto connection =
      connector.Open({"127.0.0.1", server.port(), "station", "secret"}, std::chrono::seconds(600));
  auto login = std::async(std::launch::async, [&] {
    try {
      connection->LogIn();
    } catch (const FtpFailure& failure) {
      return failure.kind();
    }
    return FtpFailure::Kind::kOther;
  });
  server.WaitForAClient();
  connection->Cancel();
  // A bound on a hang, not a measure: the answer comes at once.
  ASSERT_EQ(login.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(login.get(), FtpFailure::Kind::kCancelled);

  std::vector<std::string> names;
  try {
    connection->List(names);
    ADD_FAILURE() << "a cancelled connection took a call";
  } catch (const FtpFailure& failure) {
    EXPECT_EQ(failure.kind(), FtpFailure::Kind::kCancelled);
  }
  connection.reset();
}

}  // namespace
}  // namespace vantrel
