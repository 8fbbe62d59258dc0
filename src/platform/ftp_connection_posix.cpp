/*
 * Runs FTP requests through one libcurl easy handle, kept for the life of the object so that a
 * login can be reused. Each request calls Prepare to reset the options, adds its own, performs,
 * and has the result code sorted by Answer or Failure into a refusal or a broken connection. While
 * curl_easy_perform blocks, libcurl calls back: Debug keeps replies, Write collects data, Progress
 * looks for a cancel. Only the cancel flag is atomic, so requests must not overlap, while Cancel
 * may come from another thread.
 */
#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/ftp_connection.h"

namespace vantrel {
namespace {

// call_once keeps connections made on several threads from racing in libcurl's global set-up.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

class CurlFtpConnection : public FtpConnection {
 public:
  CurlFtpConnection(const FtpAccount& account, std::chrono::seconds timeout)
      : account_(account), timeout_(timeout) {
    InitCurlOnce();
    curl_ = curl_easy_init();
    if (!curl_) throw FtpFailure(FtpFailure::Kind::kOther, "the FTP client cannot start");
  }
  ~CurlFtpConnection() override { curl_easy_cleanup(curl_); }
  // The object owns the handle and gives libcurl pointers to itself, so a copy would free the
  // handle twice.
  CurlFtpConnection(const CurlFtpConnection&) = delete;
  CurlFtpConnection& operator=(const CurlFtpConnection&) = delete;

  void LogIn() override {
    Prepare("");
    // Without a body the request connects and logs in but fetches no listing.
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(curl_);
    if (code != CURLE_OK) throw Failure(code);
  }

  FtpAnswer Retrieve(const std::string& name, std::size_t limit, std::string& bytes) override {
    bytes.clear();
    Prepare(name);
    sink_ = &bytes;
    limit_ = limit;
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlFtpConnection::Write);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    const CURLcode code = curl_easy_perform(curl_);
    sink_ = nullptr;
    // Write stops the transfer once the limit is passed, which libcurl reports as a write error.
    // With the limit reached this counts as done: a 5000-byte file with a limit of 4096 yields its
    // first 4096 bytes.
    if (code == CURLE_WRITE_ERROR && bytes.size() >= limit_) return {true, lastReply_};
    return Answer(code);
  }

  FtpAnswer Size(const std::string& name, std::uint64_t& size) override {
    Prepare("");
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    // The leading '*' lets the request end well whatever SIZE is answered:
    // the reply itself says what it was.
    const std::string command = "*SIZE " + name;
    curl_slist* commands = curl_slist_append(nullptr, command.c_str());
    curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, commands);
    sizeReply_.clear();
    // While this is set Debug overwrites sizeReply_ with each reply; SIZE is sent last, so its
    // reply is the one that remains.
    watchSize_ = true;
    const CURLcode code = curl_easy_perform(curl_);
    watchSize_ = false;
    // Taken off before the list is freed, because libcurl keeps only the pointer.
    curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(commands);
    if (code != CURLE_OK) return Answer(code);
    if (sizeReply_.rfind("213 ", 0) != 0) return {false, sizeReply_};
    // Skips "213 ", so "213 5120" gives 5120.
    size = std::strtoull(sizeReply_.c_str() + 4, nullptr, 10);
    return {true, sizeReply_};
  }

  FtpAnswer List(std::vector<std::string>& names) override {
    names.clear();
    std::string listing;
    Prepare("");
    curl_easy_setopt(curl_, CURLOPT_DIRLISTONLY, 1L);
    sink_ = &listing;
    // 1048576 bytes. A longer listing makes Write stop, and unlike in Retrieve that throws kOther.
    limit_ = 1 << 20;
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlFtpConnection::Write);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    const CURLcode code = curl_easy_perform(curl_);
    sink_ = nullptr;
    // Throws on a broken connection before any name is added.
    const FtpAnswer answer = Answer(code);
    std::size_t start = 0;
    while (start < listing.size()) {
      std::size_t end = listing.find('\n', start);
      // A last line without a newline still counts as a name.
      if (end == std::string::npos) end = listing.size();
      std::string name = Trimmed(listing.substr(start, end - start));
      if (!name.empty()) names.push_back(std::move(name));
      start = end + 1;
    }
    return answer;
  }

  // Only sets the flag; the running request ends at its next Progress call. Nothing clears it, so
  // later requests on this connection are cancelled too.
  void Cancel() override { cancelled_ = true; }

 private:
  // Every request begins from the same options; the handle keeps the
  // connection between requests.
  void Prepare(const std::string& name) {
    curl_easy_reset(curl_);
    // Escaping keeps special characters inside the name: "a b.log" becomes "a%20b.log". An empty
    // name leaves the URL ending in "/", the login folder.
    char* escaped = curl_easy_escape(curl_, name.c_str(), static_cast<int>(name.size()));
    const std::string url =
        "ftp://" + account_.host + ":" + std::to_string(account_.port) + "/" + escaped;
    curl_free(escaped);
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_USERNAME, account_.user.c_str());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, account_.password.c_str());
    // Keeps libcurl from using signals for timeouts, which do not mix well with threads.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    const long seconds = static_cast<long>(timeout_.count());
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // Bounds the whole request, transfer included, not only the waits above.
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, seconds);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
    error_[0] = '\0';
    lastReply_.clear();
    // The server's replies, for the operator; what the client sends (the
    // password among it) is never kept.
    curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
    // Called only while verbose is on, so replies would be lost without the option above.
    curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, &CurlFtpConnection::Debug);
    curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, this);
    // Progress is called only when this is zero; otherwise Cancel would have no effect.
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlFtpConnection::Progress);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
  }

  static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    if (type != CURLINFO_HEADER_IN) return 0;
    auto* connection = static_cast<CurlFtpConnection*>(self);
    // The data is not null-terminated, hence the explicit size. Each line replaces the one before,
    // so the last reply stays.
    connection->lastReply_ = Trimmed(std::string(data, size));
    if (connection->watchSize_) connection->sizeReply_ = connection->lastReply_;
    return 0;
  }

  static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlFtpConnection*>(self)->cancelled_ ? 1 : 0;
  }

  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto* connection = static_cast<CurlFtpConnection*>(self);
    const size_t bytes = size * count;
    // Takes what still fits, then returns 0, which makes libcurl stop with CURLE_WRITE_ERROR. Data
    // that ends exactly at the limit passes normally.
    if (connection->sink_->size() + bytes > connection->limit_) {
      connection->sink_->append(data, connection->limit_ - connection->sink_->size());
      return 0;
    }
    connection->sink_->append(data, bytes);
    return bytes;
  }

  std::string Detail(CURLcode code) const {
    // The error buffer has the detail of this request; the code's general text stands in when
    // libcurl wrote none.
    return error_[0] ? std::string(error_) : std::string(curl_easy_strerror(code));
  }

  FtpFailure Failure(CURLcode code) const {
    switch (code) {
      case CURLE_LOGIN_DENIED:
        // The server's own words, such as "530 Login incorrect.", come before libcurl's message.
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
      // The result of Progress returning 1.
      case CURLE_ABORTED_BY_CALLBACK:
        return {FtpFailure::Kind::kCancelled, "cancelled"};
      default:
        return {FtpFailure::Kind::kOther,
                Detail(code) + (lastReply_.empty() ? "" : " (" + lastReply_ + ")")};
    }
  }

  FtpAnswer Answer(CURLcode code) const {
    switch (code) {
      case CURLE_OK:
        return {true, lastReply_};
      case CURLE_REMOTE_FILE_NOT_FOUND:
      case CURLE_FTP_COULDNT_RETR_FILE:
      case CURLE_REMOTE_ACCESS_DENIED:
      case CURLE_QUOTE_ERROR:
        // The server's refusal of one request is returned, not thrown, so the caller can go on
        // with another file.
        return {false, lastReply_.empty() ? Detail(code) : lastReply_};
      default:
        throw Failure(code);
    }
  }

  FtpAccount account_;
  std::chrono::seconds timeout_;
  CURL* curl_ = nullptr;
  // libcurl writes here during a request, so the buffer has to live as long as the handle.
  char error_[CURL_ERROR_SIZE] = {};
  std::string lastReply_, sizeReply_;
  bool watchSize_ = false;
  // Set only while Retrieve or List performs, since it points to a string this object does not
  // own.
  std::string* sink_ = nullptr;
  std::size_t limit_ = 0;
  std::atomic<bool> cancelled_ = false;
};

}  // namespace

std::unique_ptr<FtpConnection> SystemFtpConnector::Open(const FtpAccount& account,
                                                        std::chrono::seconds timeout) {
  // Nothing is sent yet: libcurl connects when the first request is performed.
  return std::make_unique<CurlFtpConnection>(account, timeout);
}

}  // namespace vantrel
