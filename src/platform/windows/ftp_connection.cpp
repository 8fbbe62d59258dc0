/*
 * Speaks FTP through WinINet for one account. LogIn opens the session that the other operations
 * use, so it has to come first. Each operation runs on the caller's thread while a watchdog thread
 * counts its time; a timeout or a Cancel closes the handles, which makes the blocked call fail.
 * The handles are shared between these threads under a mutex, and a flag tells why they were
 * closed. A refusal by the server comes back as an answer holding its reply, whereas a lost
 * connection, a refused login, a timeout or a cancel is thrown as FtpFailure.
 */
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/ftp_connection.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text;
}

// The server's last reply, as WinINet keeps it for the calling thread.
std::string LastReply() {
  // Asked without a buffer first, the call gives the length in characters; the one added below
  // leaves room for the closing zero.
  DWORD error = 0;
  DWORD size = 0;
  InternetGetLastResponseInfoW(&error, nullptr, &size);
  if (size == 0) return "";
  std::wstring text(size + 1, L'\0');
  if (!InternetGetLastResponseInfoW(&error, text.data(), &size)) return "";
  text.resize(size);
  // Trimmed before the search, or the reply's final line feed would be found and nothing left:
  // "230-Welcome\r\n230 Ready\r\n" gives "230 Ready".
  std::string reply = Trimmed(Utf8FromWide(text));
  // A reply of several lines: its last line is the answer.
  if (const auto last = reply.rfind('\n'); last != std::string::npos) reply.erase(0, last + 1);
  return Trimmed(reply);
}

// WinINet's errors in words: Wine's wininet.dll has no texts for them.
const char* ErrorWords(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_TIMEOUT:
      return "the server did not answer in time";
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
      return "the host name is not known";
    case ERROR_INTERNET_CANNOT_CONNECT:
      return "the server cannot be reached";
    case ERROR_INTERNET_CONNECTION_ABORTED:
      return "the server closed the connection";
    case ERROR_INTERNET_CONNECTION_RESET:
      return "the connection was reset";
    case ERROR_INTERNET_LOGIN_FAILURE:
      return "the server refused the login";
    case ERROR_INTERNET_INCORRECT_PASSWORD:
      return "the server refused the password";
    case ERROR_INTERNET_INCORRECT_USER_NAME:
      return "the server refused the user name";
    case ERROR_INTERNET_OPERATION_CANCELLED:
      return "cancelled";
    case ERROR_INTERNET_INTERNAL_ERROR:
      return "the FTP client failed";
    case ERROR_FTP_TRANSFER_IN_PROGRESS:
      return "a transfer that the server broke off still held the connection";
    case ERROR_FTP_DROPPED:
      return "the server dropped the transfer";
    case ERROR_FTP_NO_PASSIVE_MODE:
      return "the server offers no passive mode";
    default:
      return nullptr;
  }
}

std::string SystemMessage(DWORD error) {
  if (const char* words = ErrorWords(error)) return words;
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      GetModuleHandleW(L"wininet.dll"), error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length
                            ? Trimmed(Utf8FromWide(std::wstring(text, length)))
                            : "the FTP client failed (WinINet error " + std::to_string(error) + ")";
  if (text) LocalFree(text);
  return message;
}

class WinInetFtpConnection : public FtpConnection {
 public:
  WinInetFtpConnection(const FtpAccount& account, std::chrono::seconds timeout)
      : account_(account), timeout_(timeout) {}
  ~WinInetFtpConnection() override { CloseAll(); }
  WinInetFtpConnection(const WinInetFtpConnection&) = delete;
  WinInetFtpConnection& operator=(const WinInetFtpConnection&) = delete;

  // The handle is used outside the lock, as Cancel closes it to end a call in
  // progress; it is read only under the lock.
  void LogIn() override {
    Bounded([&] { Connect(); });
  }

  FtpAnswer Retrieve(const std::string& name, std::size_t limit, std::string& bytes) override {
    return Bounded([&] { return Fetch(name, limit, bytes); });
  }

  FtpAnswer Size(const std::string& name, std::uint64_t& size) override {
    return Bounded([&] { return Find(name, size); });
  }

  FtpAnswer ModifiedTime(const std::string& name, std::string& utcDigits) override {
    return Bounded([&] { return Mdtm(name, utcDigits); });
  }

  FtpAnswer List(std::vector<std::string>& names) override {
    return Bounded([&] { return ListFolder(names); });
  }

  FtpAnswer Store(const std::string& name, const std::string& bytes) override {
    return Bounded([&] { return Put(name, bytes); });
  }

  FtpAnswer Delete(const std::string& name) override {
    return Bounded([&] {
      if (!FtpDeleteFileW(Session(), WideFromUtf8(name).c_str())) return Refusal(GetLastError());
      return FtpAnswer{true, LastReply()};
    });
  }

  FtpAnswer Rename(const std::string& from, const std::string& to) override {
    return Bounded([&] {
      if (!FtpRenameFileW(Session(), WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str()))
        return Refusal(GetLastError());
      return FtpAnswer{true, LastReply()};
    });
  }

  // Closing the handles ends a call in progress on another thread.
  void Cancel() override { CloseHandles(&cancelled_); }

 private:
  // WinINet does not keep its own timeouts on every FTP call: each call is
  // given the connection's timeout, after which its handles are closed and
  // the call fails as timed out.
  template <typename Call>
  auto Bounded(Call call) -> decltype(call()) {
    // The watchdog refers to these locals, so finish has to join it before this frame ends,
    // whether the call returns or throws.
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::thread watchdog([&] {
      std::unique_lock lock(doneMutex);
      // wait_for gives false only when the time ran out with done still false; a finished call
      // wakes it early and the handles stay open.
      if (!doneChanged.wait_for(lock, timeout_, [&] { return done; })) CloseHandles(&timedOut_);
    });
    const auto finish = [&] {
      {
        std::lock_guard lock(doneMutex);
        done = true;
      }
      doneChanged.notify_all();
      watchdog.join();
    };
    try {
      if constexpr (std::is_void_v<decltype(call())>) {
        call();
        finish();
      } else {
        auto answer = call();
        finish();
        return answer;
      }
    } catch (...) {
      // Joining first settles timedOut_: after it the watchdog can no longer set it. A timeout
      // then replaces whatever error the closed handle caused.
      finish();
      if (timedOut_) throw TimedOut();
      throw;
    }
  }

  void Connect() {
    HINTERNET internet = nullptr;
    {
      // Checking the flags and storing internet_ under one lock leaves no gap: a Cancel comes
      // either before, and is seen here, or after, and finds a handle to close.
      std::lock_guard lock(mutex_);
      if (cancelled_) throw FtpFailure(FtpFailure::Kind::kCancelled, "cancelled");
      if (timedOut_) throw TimedOut();
      internet_ = InternetOpenW(L"Vantrel", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
      internet = internet_;
    }
    if (!internet) throw Failure(GetLastError());
    // WinINet takes milliseconds, so 30 s becomes 30000. The options are set on the root handle
    // before the session is opened, which inherits them.
    DWORD ms = static_cast<DWORD>(timeout_.count() * 1000);
    for (const int option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                             INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT,
                             INTERNET_OPTION_DATA_SEND_TIMEOUT})
      InternetSetOptionW(internet, static_cast<DWORD>(option), &ms, sizeof ms);
    // For FTP this call connects and logs in, so it can block for long; it runs without the lock,
    // which CloseHandles needs to end it.
    HINTERNET session = InternetConnectW(internet, WideFromUtf8(account_.host).c_str(),
                                         account_.port, WideFromUtf8(account_.user).c_str(),
                                         WideFromUtf8(account_.password).c_str(),
                                         INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0);
    if (!session) throw Failure(GetLastError());
    std::lock_guard lock(mutex_);
    session_ = session;
  }

  FtpAnswer Fetch(const std::string& name, std::size_t limit, std::string& bytes) {
    bytes.clear();
    HINTERNET file = FtpOpenFileW(Session(), WideFromUtf8(name).c_str(), GENERIC_READ,
                                  FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD, 0);
    if (!file) return Refusal(GetLastError());
    char buffer[4096];
    DWORD read = 0;
    bool ok = true;
    // A full `bytes` does not tell whether more followed: a file longer than the limit is cut
    // without an error. With a limit of 5000, the first read may add 4096 bytes and the next at
    // most 904.
    while (bytes.size() < limit) {
      if (!InternetReadFile(file, buffer, sizeof buffer, &read)) {
        ok = false;
        break;
      }
      if (read == 0) break;
      bytes.append(buffer, std::min<std::size_t>(read, limit - bytes.size()));
    }
    // Saved before the close, which can replace the thread's last error.
    const DWORD error = ok ? 0 : GetLastError();
    InternetCloseHandle(file);
    if (!ok) throw Failure(error);
    return {true, LastReply()};
  }

  // The file's entry in a listing of its name: WinINet sends no SIZE.
  FtpAnswer Find(const std::string& name, std::uint64_t& size) {
    WIN32_FIND_DATAW found{};
    HINTERNET find =
        FtpFindFirstFileW(Session(), WideFromUtf8(name).c_str(), &found, INTERNET_FLAG_RELOAD, 0);
    if (!find) {
      // Wine gives no handle and no error for a name that is not there.
      const DWORD error = GetLastError();
      if (error == ERROR_NO_MORE_FILES || error == ERROR_SUCCESS)
        return {false, "550 " + name + ": no such file"};
      return Refusal(error);
    }
    InternetCloseHandle(find);
    // Windows splits the size into two 32-bit halves: high 1 and low 0 mean 4294967296 bytes.
    size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    return {true, LastReply()};
  }

  FtpAnswer Mdtm(const std::string& name, std::string& utcDigits) {
    // FALSE: the reply comes on the control connection, with no data to read, so no handle is
    // asked for.
    if (!FtpCommandW(Session(), FALSE, FTP_TRANSFER_TYPE_BINARY,
                     WideFromUtf8("MDTM " + name).c_str(), 0, nullptr))
      return Refusal(GetLastError());
    const std::string reply = LastReply();
    const auto digits = ModifiedTimeDigits(reply);
    if (!digits) return {false, reply};
    utcDigits = *digits;
    return {true, reply};
  }

  FtpAnswer ListFolder(std::vector<std::string>& names) {
    names.clear();
    WIN32_FIND_DATAW found{};
    HINTERNET find = FtpFindFirstFileW(Session(), nullptr, &found, INTERNET_FLAG_RELOAD, 0);
    if (!find) {
      // An empty folder: Windows says there are no more files, Wine says
      // nothing at all.
      const DWORD error = GetLastError();
      if (error == ERROR_NO_MORE_FILES || error == ERROR_SUCCESS) return {true, LastReply()};
      return Refusal(error);
    }
    do {
      names.push_back(Utf8FromWide(found.cFileName));
    } while (InternetFindNextFileW(find, &found));
    // The loop ends on an error as well as at the last entry. Only ERROR_NO_MORE_FILES means the
    // list is whole; anything else throws, so a cut listing is not taken for a complete one.
    const DWORD error = GetLastError();
    InternetCloseHandle(find);
    if (error != ERROR_NO_MORE_FILES) throw Failure(error);
    return {true, LastReply()};
  }

  FtpAnswer Put(const std::string& name, const std::string& bytes) {
    HINTERNET file = FtpOpenFileW(Session(), WideFromUtf8(name).c_str(), GENERIC_WRITE,
                                  FTP_TRANSFER_TYPE_BINARY, 0);
    if (!file) return Refusal(GetLastError());
    std::size_t sent = 0;
    bool ok = true;
    // 10000 bytes go out as 4096, 4096 and 1808 when each write takes its whole chunk; a short
    // write resumes after what was taken. Empty content skips the loop.
    while (ok && sent < bytes.size()) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - sent, 4096));
      // A write that takes nothing counts as failed, or the loop would never end.
      ok = InternetWriteFile(file, bytes.data() + sent, chunk, &written) && written > 0;
      sent += written;
    }
    const DWORD error = ok ? 0 : GetLastError();
    // Closing the file ends the transfer: the server's answer to it comes then.
    const bool closed = InternetCloseHandle(file);
    if (!ok) throw Failure(error);
    if (!closed) return Refusal(GetLastError());
    return {true, LastReply()};
  }

  // Ends a call in progress on another thread: closing the handles does.
  void CloseHandles(std::atomic<bool>* why) {
    // The flag is set before the handle closes, so the call that fails through it finds the
    // reason. Closing the root handle ends the session under it as well, hence session_ is just
    // cleared; the cleared internet_ keeps a second close away.
    std::lock_guard lock(mutex_);
    *why = true;
    if (internet_) InternetCloseHandle(internet_);
    internet_ = nullptr;
    session_ = nullptr;
  }

  FtpFailure TimedOut() const {
    return {FtpFailure::Kind::kTimeout, "no answer in " + std::to_string(timeout_.count()) + " s"};
  }

  // Gives a copy of the handle and lets the lock go before the request starts, so CloseHandles
  // need not wait for the network call it has to end. It is null until Connect has succeeded.
  HINTERNET Session() {
    std::lock_guard lock(mutex_);
    if (timedOut_) throw TimedOut();
    if (cancelled_) throw FtpFailure(FtpFailure::Kind::kCancelled, "cancelled");
    return session_;
  }

  void CloseAll() {
    std::lock_guard lock(mutex_);
    if (session_) InternetCloseHandle(session_);
    if (internet_) InternetCloseHandle(internet_);
    session_ = internet_ = nullptr;
  }

  FtpFailure Failure(DWORD error) const {
    // The flags outrank the code: a call ended by closing its handle reports an error that says
    // nothing of the timeout or the cancel behind it.
    if (timedOut_) return TimedOut();
    if (cancelled_) return {FtpFailure::Kind::kCancelled, "cancelled"};
    switch (error) {
      case ERROR_INTERNET_LOGIN_FAILURE:
      case ERROR_INTERNET_INCORRECT_PASSWORD:
      case ERROR_INTERNET_INCORRECT_USER_NAME: {
        const std::string reply = LastReply();
        return {FtpFailure::Kind::kLogin, reply.empty() ? SystemMessage(error) : reply};
      }
      case ERROR_INTERNET_EXTENDED_ERROR: {
        const std::string reply = LastReply();
        const bool login = reply.rfind("530", 0) == 0;
        return {login ? FtpFailure::Kind::kLogin : FtpFailure::Kind::kOther, reply};
      }
      case ERROR_INTERNET_TIMEOUT:
        return {FtpFailure::Kind::kTimeout, SystemMessage(error)};
      case ERROR_INTERNET_OPERATION_CANCELLED:
        return {FtpFailure::Kind::kCancelled, "cancelled"};
      case ERROR_INTERNET_NAME_NOT_RESOLVED:
      case ERROR_INTERNET_CANNOT_CONNECT:
      case ERROR_INTERNET_CONNECTION_ABORTED:
      case ERROR_INTERNET_CONNECTION_RESET:
        return {FtpFailure::Kind::kConnect, SystemMessage(error)};
      default:
        return {FtpFailure::Kind::kOther, SystemMessage(error)};
    }
  }

  // A refusal is the server's reply (ERROR_INTERNET_EXTENDED_ERROR); any
  // other error is the connection's.
  FtpAnswer Refusal(DWORD error) const {
    // Returns only for a reply other than 530, as "550 No such file"; the rest throws, so callers
    // can return its result directly. The error has to be read before any other call changes it.
    if (error == ERROR_INTERNET_EXTENDED_ERROR && !cancelled_ && !timedOut_) {
      const std::string reply = LastReply();
      if (reply.rfind("530", 0) != 0) return {false, reply};
    }
    throw Failure(error);
  }

  FtpAccount account_;
  std::chrono::seconds timeout_;
  // Guards internet_ and session_; held to read, store or close them, not during a request.
  std::mutex mutex_;
  HINTERNET internet_ = nullptr;
  HINTERNET session_ = nullptr;
  // Neither flag is ever reset, so after a cancel or a timeout the connection is finished and a
  // new one is needed. Atomic, as Failure and Refusal read them without the lock.
  std::atomic<bool> cancelled_ = false;
  std::atomic<bool> timedOut_ = false;
};

}  // namespace

std::unique_ptr<FtpConnection> SystemFtpConnector::Open(const FtpAccount& account,
                                                        std::chrono::seconds timeout) {
  // Nothing reaches the network yet: the constructor stores the account and the timeout, and LogIn
  // connects.
  return std::make_unique<WinInetFtpConnection>(account, timeout);
}

}  // namespace vantrel
