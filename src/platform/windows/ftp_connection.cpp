#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/ftp_connection.h"
#include "platform/text/text_encoding.h"
#include "platform/windows/ftp_control.h"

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

// A connection's WinINet work: its handles are opened, used and closed on
// the connection's call thread alone, so no thread ever closes a handle that
// a call of another is using.
class WinInetSession {
 public:
  WinInetSession(const FtpAccount& account, std::chrono::seconds timeout)
      : account_(account), timeout_(timeout) {}
  ~WinInetSession() { Close(); }
  WinInetSession(const WinInetSession&) = delete;
  WinInetSession& operator=(const WinInetSession&) = delete;

  std::chrono::seconds timeout() const { return timeout_; }
  // Set by the caller's side when it gave the call in progress up.
  std::atomic<bool> cancelled = false;
  std::atomic<bool> timedOut = false;

  void Connect() {
    internet_ = InternetOpenW(L"Vantrel", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (!internet_) throw Failure(GetLastError());
    DWORD ms = static_cast<DWORD>(timeout_.count() * 1000);
    for (const int option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                             INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT,
                             INTERNET_OPTION_DATA_SEND_TIMEOUT})
      InternetSetOptionW(internet_, static_cast<DWORD>(option), &ms, sizeof ms);
    session_ = InternetConnectW(internet_, WideFromUtf8(account_.host).c_str(), account_.port,
                                WideFromUtf8(account_.user).c_str(),
                                WideFromUtf8(account_.password).c_str(), INTERNET_SERVICE_FTP,
                                INTERNET_FLAG_PASSIVE, 0);
    if (!session_) throw Failure(GetLastError());
  }

  FtpAnswer Fetch(const std::string& name, std::size_t limit, std::string& bytes) {
    bytes.clear();
    HINTERNET file = FtpOpenFileW(session_, WideFromUtf8(name).c_str(), GENERIC_READ,
                                  FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD, 0);
    if (!file) return Refusal(GetLastError());
    char buffer[4096];
    DWORD read = 0;
    bool ok = true;
    while (bytes.size() < limit) {
      if (!InternetReadFile(file, buffer, sizeof buffer, &read)) {
        ok = false;
        break;
      }
      if (read == 0) break;
      bytes.append(buffer, std::min<std::size_t>(read, limit - bytes.size()));
    }
    const DWORD error = ok ? 0 : GetLastError();
    InternetCloseHandle(file);
    if (!ok) throw Failure(error);
    return {true, LastReply()};
  }

  // The file's entry in a listing of its name: WinINet sends no SIZE.
  FtpAnswer Find(const std::string& name, std::uint64_t& size) {
    WIN32_FIND_DATAW found{};
    HINTERNET find =
        FtpFindFirstFileW(session_, WideFromUtf8(name).c_str(), &found, INTERNET_FLAG_RELOAD, 0);
    if (!find) {
      // Wine gives no handle and no error for a name that is not there.
      const DWORD error = GetLastError();
      if (error == ERROR_NO_MORE_FILES || error == ERROR_SUCCESS)
        return {false, "550 " + name + ": no such file"};
      return Refusal(error);
    }
    InternetCloseHandle(find);
    size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    return {true, LastReply()};
  }

  FtpAnswer Mdtm(const std::string& name, std::string& utcDigits) {
    if (!FtpCommandW(session_, FALSE, FTP_TRANSFER_TYPE_BINARY,
                     WideFromUtf8("MDTM " + name).c_str(), 0, nullptr))
      return Refusal(GetLastError());
    std::string reply = LastReply();
    // Wine tells no reply text after a command that succeeded: the time is
    // asked for again over a connection of its own, whose replies are read.
    if (reply.empty())
      if (const auto own = MdtmReply(account_, name, timeout_)) reply = *own;
    const auto digits = ModifiedTimeDigits(reply);
    if (!digits) return {false, reply};
    utcDigits = *digits;
    return {true, reply};
  }

  FtpAnswer ListFolder(std::vector<std::string>& names) {
    names.clear();
    WIN32_FIND_DATAW found{};
    HINTERNET find = FtpFindFirstFileW(session_, nullptr, &found, INTERNET_FLAG_RELOAD, 0);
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
    const DWORD error = GetLastError();
    InternetCloseHandle(find);
    if (error != ERROR_NO_MORE_FILES) throw Failure(error);
    return {true, LastReply()};
  }

  FtpAnswer Put(const std::string& name, const std::string& bytes) {
    HINTERNET file = FtpOpenFileW(session_, WideFromUtf8(name).c_str(), GENERIC_WRITE,
                                  FTP_TRANSFER_TYPE_BINARY, 0);
    if (!file) return Refusal(GetLastError());
    std::size_t sent = 0;
    bool ok = true;
    while (ok && sent < bytes.size()) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - sent, 4096));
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

  FtpAnswer Delete(const std::string& name) {
    if (!FtpDeleteFileW(session_, WideFromUtf8(name).c_str())) return Refusal(GetLastError());
    return {true, LastReply()};
  }

  FtpAnswer Rename(const std::string& from, const std::string& to) {
    if (!FtpRenameFileW(session_, WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str()))
      return Refusal(GetLastError());
    return {true, LastReply()};
  }

  void Close() {
    if (session_) InternetCloseHandle(session_);
    if (internet_) InternetCloseHandle(internet_);
    session_ = internet_ = nullptr;
  }

  FtpFailure TimedOut() const {
    return {FtpFailure::Kind::kTimeout, "no answer in " + std::to_string(timeout_.count()) + " s"};
  }

 private:
  FtpFailure Failure(DWORD error) const {
    if (timedOut) return TimedOut();
    if (cancelled) return {FtpFailure::Kind::kCancelled, "cancelled"};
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
    if (error == ERROR_INTERNET_EXTENDED_ERROR && !cancelled && !timedOut) {
      const std::string reply = LastReply();
      if (reply.rfind("530", 0) != 0) return {false, reply};
    }
    throw Failure(error);
  }

  const FtpAccount account_;
  const std::chrono::seconds timeout_;
  HINTERNET internet_ = nullptr;
  HINTERNET session_ = nullptr;
};

// The connection's call thread and what it shares with the connection, which
// may go first: the thread then closes the handles once its call returns.
struct CallThreadState {
  explicit CallThreadState(const FtpAccount& account, std::chrono::seconds timeout)
      : session(account, timeout) {}
  WinInetSession session;  // used on the call thread only, but for its flags
  std::mutex mutex;        // guards what follows
  std::condition_variable changed;
  std::function<void()> call;  // the next call, when one waits
  bool givenUp = false;        // cancelled, timed out or gone: no more calls
  bool callDone = false;       // the last call has ended
};

// WinINet keeps no timeout of its own on some FTP calls, and a call that
// blocks can be ended only by closing its handles from another thread, which
// could close a handle that the call is about to use. So each call runs on
// the connection's own thread while the caller waits for it at most the
// timeout: a call that outlasts it, or is cancelled, is given up: the caller
// is answered at once and the connection takes no more calls. Its thread
// closes the handles when the call returns, and ends.
class WinInetFtpConnection : public FtpConnection {
 public:
  WinInetFtpConnection(const FtpAccount& account, std::chrono::seconds timeout)
      : state_(std::make_shared<CallThreadState>(account, timeout)) {
    std::thread([state = state_] { RunCalls(*state); }).detach();
  }
  ~WinInetFtpConnection() override { GiveUp(nullptr); }
  WinInetFtpConnection(const WinInetFtpConnection&) = delete;
  WinInetFtpConnection& operator=(const WinInetFtpConnection&) = delete;

  void LogIn() override {
    Call<bool>([](WinInetSession& session) {
      session.Connect();
      return true;
    });
  }

  FtpAnswer Retrieve(const std::string& name, std::size_t limit, std::string& bytes) override {
    auto [answer, fetched] =
        Call<std::pair<FtpAnswer, std::string>>([name, limit](WinInetSession& session) {
          std::string read;
          FtpAnswer reply = session.Fetch(name, limit, read);
          return std::pair{std::move(reply), std::move(read)};
        });
    bytes = std::move(fetched);
    return answer;
  }

  FtpAnswer Size(const std::string& name, std::uint64_t& size) override {
    const auto [answer, found] =
        Call<std::pair<FtpAnswer, std::uint64_t>>([name](WinInetSession& session) {
          std::uint64_t bytes = 0;
          FtpAnswer reply = session.Find(name, bytes);
          return std::pair{std::move(reply), bytes};
        });
    if (answer.done) size = found;
    return answer;
  }

  FtpAnswer ModifiedTime(const std::string& name, std::string& utcDigits) override {
    auto [answer, digits] =
        Call<std::pair<FtpAnswer, std::string>>([name](WinInetSession& session) {
          std::string found;
          FtpAnswer reply = session.Mdtm(name, found);
          return std::pair{std::move(reply), std::move(found)};
        });
    if (answer.done) utcDigits = std::move(digits);
    return answer;
  }

  FtpAnswer List(std::vector<std::string>& names) override {
    auto [answer, listed] =
        Call<std::pair<FtpAnswer, std::vector<std::string>>>([](WinInetSession& session) {
          std::vector<std::string> found;
          FtpAnswer reply = session.ListFolder(found);
          return std::pair{std::move(reply), std::move(found)};
        });
    names = std::move(listed);
    return answer;
  }

  FtpAnswer Store(const std::string& name, const std::string& bytes) override {
    return Call<FtpAnswer>(
        [name, bytes](WinInetSession& session) { return session.Put(name, bytes); });
  }

  FtpAnswer Delete(const std::string& name) override {
    return Call<FtpAnswer>([name](WinInetSession& session) { return session.Delete(name); });
  }

  FtpAnswer Rename(const std::string& from, const std::string& to) override {
    return Call<FtpAnswer>(
        [from, to](WinInetSession& session) { return session.Rename(from, to); });
  }

  // From any thread: the call in progress is answered at once as cancelled.
  void Cancel() override { GiveUp(&state_->session.cancelled); }

 private:
  static void RunCalls(CallThreadState& state) {
    std::unique_lock lock(state.mutex);
    for (;;) {
      state.changed.wait(lock, [&] { return state.call || state.givenUp; });
      if (state.givenUp) break;
      const auto call = std::exchange(state.call, nullptr);
      lock.unlock();
      call();
      lock.lock();
      state.callDone = true;
      state.changed.notify_all();
    }
    lock.unlock();
    state.session.Close();
  }

  // Runs `work` on the call thread; what it reads and returns is its own,
  // as it may outlive the wait for it.
  template <typename Result>
  Result Call(std::function<Result(WinInetSession&)> work) {
    struct Outcome {
      std::optional<Result> result;
      std::exception_ptr failure;
    };
    const auto outcome = std::make_shared<Outcome>();
    std::unique_lock lock(state_->mutex);
    ThrowIfGivenUp();
    state_->callDone = false;
    state_->call = [state = state_.get(), outcome, work = std::move(work)] {
      try {
        outcome->result = work(state->session);
      } catch (...) {
        outcome->failure = std::current_exception();
      }
    };
    state_->changed.notify_all();
    const bool ended = state_->changed.wait_for(
        lock, state_->session.timeout(), [&] { return state_->callDone || state_->givenUp; });
    if (!ended) {
      state_->session.timedOut = true;
      state_->givenUp = true;
      state_->changed.notify_all();
    }
    if (!state_->callDone) ThrowIfGivenUp();
    if (outcome->failure) std::rethrow_exception(outcome->failure);
    return std::move(*outcome->result);
  }

  void ThrowIfGivenUp() const {
    if (!state_->givenUp) return;
    if (state_->session.timedOut) throw state_->session.TimedOut();
    throw FtpFailure(FtpFailure::Kind::kCancelled, "cancelled");
  }

  void GiveUp(std::atomic<bool>* why) {
    const std::lock_guard lock(state_->mutex);
    if (why) *why = true;
    state_->givenUp = true;
    state_->changed.notify_all();
  }

  std::shared_ptr<CallThreadState> state_;
};

}  // namespace

std::unique_ptr<FtpConnection> SystemFtpConnector::Open(const FtpAccount& account,
                                                        std::chrono::seconds timeout) {
  // Nothing reaches the network yet: the constructor stores the account and the timeout, and LogIn
  // connects.
  return std::make_unique<WinInetFtpConnection>(account, timeout);
}

}  // namespace vantrel
