/*
 * Fetches a file's MDTM reply over a short-lived FTP control connection. MdtmReply runs the
 * dialogue in a fixed order: connect, greeting, login, query, QUIT. It reads one reply before
 * sending the next command, so that each answer belongs to the command just sent. Socket holds the
 * connection and the bytes received but not yet used, and closes everything when MdtmReply
 * returns.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/ftp_control.h"

namespace vantrel {
namespace {

class Socket {
 public:
  Socket() { started_ = WSAStartup(MAKEWORD(2, 2), &data_) == 0; }
  // The socket must be closed before WSACleanup, which is owed only for a WSAStartup that
  // succeeded.
  ~Socket() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    if (started_) WSACleanup();
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool Connect(const std::string& host, int port, std::chrono::seconds timeout) {
    if (!started_) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    for (addrinfo* at = found; at && socket_ == INVALID_SOCKET; at = at->ai_next) {
      const SOCKET candidate = socket(at->ai_family, at->ai_socktype, at->ai_protocol);
      if (candidate == INVALID_SOCKET) continue;
      // Winsock takes these limits in milliseconds, so 20 s becomes 20000. They bound each recv or
      // send, not the whole dialogue.
      const DWORD ms = static_cast<DWORD>(timeout.count() * 1000);
      setsockopt(candidate, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
      setsockopt(candidate, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
      if (connect(candidate, at->ai_addr, static_cast<int>(at->ai_addrlen)) == 0)
        socket_ = candidate;
      else
        closesocket(candidate);
    }
    freeaddrinfo(found);
    return socket_ != INVALID_SOCKET;
  }

  bool Send(const std::string& line) {
    const std::string bytes = line + "\r\n";
    return send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0) ==
           static_cast<int>(bytes.size());
  }

  // The reply's last line ("213 …"): a reply of several lines ends with the
  // line that begins with its code and a blank.
  std::optional<std::string> Reply() {
    for (;;) {
      const std::optional<std::string> line = Line();
      if (!line) return std::nullopt;
      if (line->size() >= 4 && (*line)[3] == ' ' && isdigit(static_cast<unsigned char>((*line)[0])))
        return line;
    }
  }

 private:
  std::optional<std::string> Line() {
    for (;;) {
      // One recv may bring several lines or part of one: after "220-Hi\r\n220 Re" this returns
      // "220-Hi" and keeps "220 Re" for the next call.
      if (const auto end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      if (pending_.size() > 64 * 1024) return std::nullopt;
      char buffer[1024];
      const int got = recv(socket_, buffer, sizeof buffer, 0);
      // Zero means that the server closed the connection, a negative value an error or a timeout.
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  WSADATA data_{};
  bool started_ = false;
  SOCKET socket_ = INVALID_SOCKET;
  std::string pending_;
};

}  // namespace

std::optional<std::string> MdtmReply(const FtpAccount& account, const std::string& name,
                                     std::chrono::seconds timeout) {
  Socket control;
  if (!control.Connect(account.host, account.port, timeout)) return std::nullopt;
  const auto greeting = control.Reply();
  // Indexing is valid because Reply returns only lines of at least four characters.
  if (!greeting || (*greeting)[0] != '2') return std::nullopt;
  if (!control.Send("USER " + account.user)) return std::nullopt;
  auto reply = control.Reply();
  // A 3xx reply asks for the password; a 2xx reply to USER skips PASS.
  if (reply && (*reply)[0] == '3') {
    if (!control.Send("PASS " + account.password)) return std::nullopt;
    reply = control.Reply();
  }
  if (!reply || (*reply)[0] != '2') return std::nullopt;
  if (!control.Send("MDTM " + name)) return std::nullopt;
  // The code is not checked here, so a refusal such as "550 ..." also reaches the caller.
  const auto mdtm = control.Reply();
  control.Send("QUIT");
  return mdtm;
}

}  // namespace vantrel
