/*
 * Answers HTTP GET requests from one folder, on a thread that the constructor starts and the
 * destructor joins. Serve accepts one client at a time, Answer reads its request and sends one
 * response, and the connection is then closed. The listening socket is set up before the thread
 * starts, and the atomic stop flag is what both threads share while it runs.
 */
#include "support/loopback_file_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "support/temp_drive.h"

namespace vantrel::testing {
namespace {

std::string ContentType(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  if (extension == ".html") return "text/html; charset=iso-8859-1";
  return "text/plain; charset=iso-8859-1";
}

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed peer into an error return, where SIGPIPE would end the test process.
void SendAll(int socket, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackFileServer::LoopbackFileServer(std::filesystem::path folder) : folder_(std::move(folder)) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname below reads back which.
  address.sin_port = 0;
  bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener_, 16);
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackFileServer::~LoopbackFileServer() {
  stopping_ = true;
  // Wakes an accept that is blocked in Serve, so that the join below can finish.
  shutdown(listener_, SHUT_RDWR);
  close(listener_);
  thread_.join();
}

void LoopbackFileServer::Serve() {
  while (!stopping_) {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    Answer(client);
    close(client);
  }
}

void LoopbackFileServer::Answer(int client) {
  std::string request;
  char buffer[4096];
  // The header block may arrive in pieces; a blank line ends it.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  std::istringstream line(request.substr(0, request.find("\r\n")));
  std::string method, target;
  line >> method >> target;
  // Only the last segment counts: "/a/b.html" gives "b.html", and "/" gives an empty name,
  // answered with 404.
  const std::string name = target.substr(target.find_last_of('/') + 1);
  const auto path = folder_ / name;
  if (method != "GET" || name.empty() || name.find("..") != std::string::npos ||
      !std::filesystem::is_regular_file(path)) {
    SendAll(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  const std::string body = ReadBytes(path);
  SendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: " + ContentType(path) + "\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace vantrel::testing
