// libcurl is loaded when the first check runs, not with the program: a
// station that checks nothing stays small.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/ftp_connection.h"
#include "platform/text/conversion.h"

namespace vantrel {
namespace {

// Entry points of libcurl, looked up at run time. They may be called only while failure is empty,
// since a symbol that was not found leaves its pointer null.
struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_reset) easy_reset = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_escape) easy_escape = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_free) free = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  std::string failure;  // why it cannot be used
};

// Only the first missing name is kept in failure; later lookups still run but do not overwrite it.
template <typename Function>
void Find(void* library, const char* name, Function& function, std::string& failure) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function && failure.empty()) failure = std::string("libcurl lacks ") + name;
}

// Never destroyed: a check's thread may still use it while the program exits.
const CurlLibrary& Curl() {
  // The initializer of a function's static runs once even when several threads arrive together. A
  // failed load is kept as well, so it is not tried again until the program restarts.
  static const CurlLibrary& curl = *new CurlLibrary([] {
    CurlLibrary loaded;
    // RTLD_NOW resolves the library's undefined symbols here, so that a broken installation shows
    // up as a load failure and not in the middle of a request.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* error = dlerror();
      loaded.failure = std::string("libcurl cannot be loaded: ") + (error ? error : "unknown");
      return loaded;
    }
    Find(library, "curl_global_init", loaded.global_init, loaded.failure);
    Find(library, "curl_easy_init", loaded.easy_init, loaded.failure);
    Find(library, "curl_easy_cleanup", loaded.easy_cleanup, loaded.failure);
    Find(library, "curl_easy_reset", loaded.easy_reset, loaded.failure);
    Find(library, "curl_easy_setopt", loaded.easy_setopt, loaded.failure);
    Find(library, "curl_easy_perform", loaded.easy_perform, loaded.failure);
    Find(library, "curl_easy_escape", loaded.easy_escape, loaded.failure);
    Find(library, "curl_easy_strerror", loaded.easy_strerror, loaded.failure);
    Find(library, "curl_free", loaded.free, loaded.failure);
    Find(library, "curl_slist_append", loaded.slist_append, loaded.failure);
    Find(library, "curl_slist_free_all", loaded.slist_free_all, loaded.failure);
    // Skipped after a failed lookup, because global_init itself may be the null pointer.
    if (loaded.failure.empty()) loaded.global_init(CURL_GLOBAL_DEFAULT);
    return loaded;
  }());
  return curl;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

class CurlFtpConnection : public FtpConnection {
 public:
  static constexpr long kConnectSteps = 5;

  CurlFtpConnection(const FtpAccount& account, std::chrono::seconds timeout)
      : api_(Curl()), account_(account), timeout_(timeout) {
    // Neither throw in this constructor leaks a handle: the destructor does not run then, but no
    // handle exists yet.
    if (!api_.failure.empty()) throw FtpFailure(FtpFailure::Kind::kOther, api_.failure);
    curl_ = api_.easy_init();
    if (!curl_) throw FtpFailure(FtpFailure::Kind::kOther, "the FTP client cannot start");
  }
  // Cleanup may still exchange a farewell with the server and so call Debug; the members it writes
  // to are destroyed only after this body.
  ~CurlFtpConnection() override { api_.easy_cleanup(curl_); }
  CurlFtpConnection(const CurlFtpConnection&) = delete;
  CurlFtpConnection& operator=(const CurlFtpConnection&) = delete;

  // With no file name and no body wanted, the request amounts to connecting and logging in. Every
  // failing code is thrown, even one that Answer would return as a refusal.
  void LogIn() override {
    Prepare("");
    api_.easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    const CURLcode code = api_.easy_perform(curl_);
    if (code != CURLE_OK) throw Failure(code);
  }

  FtpAnswer Retrieve(const std::string& name, std::size_t limit, std::string& bytes) override {
    bytes.clear();
    Prepare(name);
    sink_ = &bytes;
    limit_ = limit;
    api_.easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlFtpConnection::Write);
    api_.easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    const CURLcode code = api_.easy_perform(curl_);
    // The string belongs to the caller, so its address is not kept past the request.
    sink_ = nullptr;
    // Write stops the transfer once the limit would be passed, which libcurl reports as a write
    // error. A full buffer tells that case apart, and it counts as done: with limit 10 and a file
    // of 25 bytes, bytes holds the first 10.
    if (code == CURLE_WRITE_ERROR && bytes.size() >= limit_) return {true, lastReply_};
    return Answer(code);
  }

  FtpAnswer Size(const std::string& name, std::uint64_t& size) override {
    const FtpAnswer answer = Quote({"SIZE " + name});
    if (!answer.done) return answer;
    // Quote reports done whatever the server said, so the reply code is checked here. "213 1024"
    // leaves "1024" to be parsed; a reply such as "550 No such file" becomes a refusal, and size
    // stays untouched.
    const auto bytes = answer.reply.rfind("213 ", 0) == 0
                           ? DecimalDigits(std::string_view(answer.reply).substr(4))
                           : std::nullopt;
    if (!bytes) return {false, answer.reply};
    size = *bytes;
    return answer;
  }

  FtpAnswer ModifiedTime(const std::string& name, std::string& utcDigits) override {
    const FtpAnswer answer = Quote({"MDTM " + name});
    if (!answer.done) return answer;
    const auto digits = ModifiedTimeDigits(answer.reply);
    // As in Size, a reply without a usable value is a refusal, and the caller's string is not
    // changed.
    if (!digits) return {false, answer.reply};
    utcDigits = *digits;
    return answer;
  }

  FtpAnswer List(std::vector<std::string>& names) override {
    names.clear();
    std::string listing;
    Prepare("");
    // Asks for bare names, one on each line, instead of a detailed listing whose layout differs
    // between servers.
    api_.easy_setopt(curl_, CURLOPT_DIRLISTONLY, 1L);
    sink_ = &listing;
    // One mebibyte, 1048576 bytes. Unlike in Retrieve, a longer listing is an error: the write
    // error reaches Answer, which throws it as kOther.
    limit_ = 1 << 20;
    api_.easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlFtpConnection::Write);
    api_.easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    const CURLcode code = api_.easy_perform(curl_);
    sink_ = nullptr;
    // This may throw, so it comes before the parsing: names is then still empty.
    const FtpAnswer answer = Answer(code);
    std::size_t start = 0;
    while (start < listing.size()) {
      std::size_t end = listing.find('\n', start);
      // The last line may lack its newline. For "a.txt\r\nb.txt" the pieces are "a.txt\r", trimmed
      // to "a.txt", and "b.txt"; start then lies past the end and the loop stops.
      if (end == std::string::npos) end = listing.size();
      std::string name = Trimmed(listing.substr(start, end - start));
      if (!name.empty()) names.push_back(std::move(name));
      start = end + 1;
    }
    return answer;
  }

  FtpAnswer Store(const std::string& name, const std::string& bytes) override {
    Prepare(name);
    // Only a view: the caller's bytes must stay unchanged until the perform below returns, and
    // Read shortens the view as it sends.
    source_ = std::string_view(bytes);
    api_.easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    api_.easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    api_.easy_setopt(curl_, CURLOPT_READFUNCTION, &CurlFtpConnection::Read);
    api_.easy_setopt(curl_, CURLOPT_READDATA, this);
    const CURLcode code = api_.easy_perform(curl_);
    // The server refused the upload, which is an answer about this file; Answer would throw for
    // this code.
    if (code == CURLE_UPLOAD_FAILED) return {false, lastReply_.empty() ? Detail(code) : lastReply_};
    return Answer(code);
  }

  FtpAnswer Delete(const std::string& name) override {
    const FtpAnswer answer = Quote({"DELE " + name});
    // Done only means that the request ran; the deletion counts only with a 250 reply.
    if (!answer.done || answer.reply.rfind("250", 0) == 0) return answer;
    return {false, answer.reply};
  }

  // RNFR and RNTO in one request, as the server wants them one after the other.
  FtpAnswer Rename(const std::string& from, const std::string& to) override {
    const FtpAnswer answer = Quote({"RNFR " + from, "RNTO " + to});
    if (!answer.done || answer.reply.rfind("250", 0) == 0) return answer;
    // The first refusal gives the real reason. If RNFR gets 550 and RNTO then gets 503 for the
    // wrong order, the last reply is 503, but the 550 is returned.
    const auto refused =
        std::find_if(quoteReplies_.begin(), quoteReplies_.end(), [](const std::string& reply) {
          return !reply.empty() && (reply[0] == '4' || reply[0] == '5');
        });
    return {false, refused != quoteReplies_.end() ? *refused : answer.reply};
  }

  // Only sets a flag, which Progress reads while a request runs. It is not cleared again, so later
  // requests on this connection are aborted too.
  void Cancel() override { cancelled_ = true; }

 private:
  // Once source_ is used up this returns 0, which libcurl takes as the end of the upload.
  static size_t Read(char* buffer, size_t size, size_t count, void* self) {
    auto& source = static_cast<CurlFtpConnection*>(self)->source_;
    const size_t bytes = std::min(size * count, source.size());
    std::memcpy(buffer, source.data(), bytes);
    source.remove_prefix(bytes);
    return bytes;
  }

  // Sends commands after logging in; the last reply, whatever it is, and
  // every reply of the request in quoteReplies_. The leading '*' lets the
  // request end well whatever the server answers.
  FtpAnswer Quote(const std::vector<std::string>& commands) {
    Prepare("");
    api_.easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    // libcurl does not copy this list, so it has to live until the request has ended.
    curl_slist* list = nullptr;
    for (const std::string& command : commands)
      list = api_.slist_append(list, ("*" + command).c_str());
    api_.easy_setopt(curl_, CURLOPT_POSTQUOTE, list);
    quoteReplies_.clear();
    watchQuote_ = true;
    const CURLcode code = api_.easy_perform(curl_);
    watchQuote_ = false;
    // Detached before it is freed, so that the handle is not left pointing at released memory.
    api_.easy_setopt(curl_, CURLOPT_POSTQUOTE, nullptr);
    api_.slist_free_all(list);
    if (code != CURLE_OK) return Answer(code);
    return {true, quoteReplies_.empty() ? std::string() : quoteReplies_.back()};
  }

  // Every request begins from the same options; the handle keeps the
  // connection between requests.
  void Prepare(const std::string& name) {
    api_.easy_reset(curl_);
    char* escaped = api_.easy_escape(curl_, name.c_str(), static_cast<int>(name.size()));
    const std::string url =
        "ftp://" + account_.host + ":" + std::to_string(account_.port) + "/" + escaped;
    api_.free(escaped);
    api_.easy_setopt(curl_, CURLOPT_URL, url.c_str());
    api_.easy_setopt(curl_, CURLOPT_USERNAME, account_.user.c_str());
    api_.easy_setopt(curl_, CURLOPT_PASSWORD, account_.password.c_str());
    api_.easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    // The timeout bounds each step (each reply, a transfer that stalls),
    // never a request as a whole: a slow server is still a server. The
    // client's connect phase holds five steps (the connection, the greeting,
    // USER, PASS, PWD), each given the timeout.
    const long seconds = static_cast<long>(timeout_.count());
    api_.easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, kConnectSteps * seconds);
    api_.easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    api_.easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api_.easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, seconds);
    api_.easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
    error_[0] = '\0';
    lastReply_.clear();
    // The server's replies, for the operator; what the client sends (the
    // password among it) is never kept.
    api_.easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
    api_.easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, &CurlFtpConnection::Debug);
    api_.easy_setopt(curl_, CURLOPT_DEBUGDATA, this);
    api_.easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    api_.easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlFtpConnection::Progress);
    api_.easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
  }

  // Takes in the server's replies alone. The data has no terminating null, hence the explicit
  // size. Each call replaces lastReply_, so the final reply remains after the request.
  static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    if (type != CURLINFO_HEADER_IN) return 0;
    auto* connection = static_cast<CurlFtpConnection*>(self);
    connection->lastReply_ = Trimmed(std::string(data, size));
    if (connection->watchQuote_) connection->quoteReplies_.push_back(connection->lastReply_);
    return 0;
  }

  // A nonzero result makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which Failure turns into
  // kCancelled.
  static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlFtpConnection*>(self)->cancelled_ ? 1 : 0;
  }

  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto* connection = static_cast<CurlFtpConnection*>(self);
    const size_t bytes = size * count;
    // Fills the sink exactly to the limit, then returns less than it was given to stop the
    // transfer. With limit 10, 8 bytes held and 5 arriving, 2 are appended. The sink never exceeds
    // the limit, so the subtraction cannot wrap.
    if (connection->sink_->size() + bytes > connection->limit_) {
      connection->sink_->append(data, connection->limit_ - connection->sink_->size());
      return 0;
    }
    connection->sink_->append(data, bytes);
    return bytes;
  }

  // Prefers libcurl's text for this very request over the general description of the code.
  std::string Detail(CURLcode code) const {
    return error_[0] ? std::string(error_) : std::string(api_.easy_strerror(code));
  }

  // Sorts codes into the kinds a caller can tell apart. A refused login prefers the server's own
  // words; the default case adds them in parentheses.
  FtpFailure Failure(CURLcode code) const {
    switch (code) {
      case CURLE_LOGIN_DENIED:
        return {FtpFailure::Kind::kLogin, lastReply_.empty() ? Detail(code) : lastReply_};
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_CONNECT:
      case CURLE_FTP_WEIRD_SERVER_REPLY:
      case CURLE_FTP_CANT_GET_HOST:
      case CURLE_FTP_WEIRD_PASV_REPLY:
      case CURLE_FTP_ACCEPT_FAILED:
      case CURLE_RECV_ERROR:
      case CURLE_SEND_ERROR:
      case CURLE_GOT_NOTHING:
        return {FtpFailure::Kind::kConnect, Detail(code)};
      case CURLE_OPERATION_TIMEDOUT:
      case CURLE_FTP_ACCEPT_TIMEOUT:
        return {FtpFailure::Kind::kTimeout, Detail(code)};
      case CURLE_ABORTED_BY_CALLBACK:
        return {FtpFailure::Kind::kCancelled, "cancelled"};
      default:
        return {FtpFailure::Kind::kOther,
                Detail(code) + (lastReply_.empty() ? "" : " (" + lastReply_ + ")")};
    }
  }

  // Separates a refusal of one request, returned with done false, from a failure of the connection
  // or transfer, which is thrown.
  FtpAnswer Answer(CURLcode code) const {
    switch (code) {
      case CURLE_OK:
        return {true, lastReply_};
      case CURLE_REMOTE_FILE_NOT_FOUND:
      case CURLE_FTP_COULDNT_RETR_FILE:
      case CURLE_REMOTE_ACCESS_DENIED:
      case CURLE_QUOTE_ERROR:
        return {false, lastReply_.empty() ? Detail(code) : lastReply_};
      default:
        throw Failure(code);
    }
  }

  const CurlLibrary& api_;
  FtpAccount account_;
  std::chrono::seconds timeout_;
  CURL* curl_ = nullptr;
  // libcurl keeps this address and writes here during a request, so the buffer lives as long as
  // the handle.
  char error_[CURL_ERROR_SIZE] = {};
  std::string lastReply_;
  std::vector<std::string> quoteReplies_;
  // True only while Quote performs; Debug then also collects replies in quoteReplies_.
  bool watchQuote_ = false;
  // Where Write appends; set only around a perform that receives data.
  std::string* sink_ = nullptr;
  std::string_view source_;
  std::size_t limit_ = 0;
  // Atomic so that Cancel can be called from another thread while a request blocks its own.
  std::atomic<bool> cancelled_ = false;
};

}  // namespace

// Throws when libcurl cannot be used, but does not contact the server: the first request does
// that.
std::unique_ptr<FtpConnection> SystemFtpConnector::Open(const FtpAccount& account,
                                                        std::chrono::seconds timeout) {
  return std::make_unique<CurlFtpConnection>(account, timeout);
}

}  // namespace vantrel
