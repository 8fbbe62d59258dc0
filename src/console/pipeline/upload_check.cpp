/*
 * Looks on the upload server for a meteor's snippet and image and judges whether they came from
 * this upload. LookOnServer logs in, has ServerLook examine the snippet and then the image, whose
 * check may use the snippet's time, and merges the two findings into one verdict. A connection
 * failure becomes an outcome of its own, and Cleaned takes the password out of the texts at the
 * end. UploadCheckRun does the same as a background run. The file also reads the login file into
 * an account and words FTP failures, which the site uploads use too.
 */
#include "console/pipeline/upload_check.h"

#include <algorithm>
#include <charconv>

#include "console/records/server_fault_words.h"
#include "console/station_paths.h"
#include "platform/local_time.h"
#include "platform/text/ascii_case.h"
#include "platform/text/conversion.h"
#include "platform/text/shown_text.h"
#include "platform/text_file.h"
#include "publish/image_digest.h"

namespace vantrel {
// kSettings leaves the switch for the last return, which also answers for a value that no case
// names.
std::string_view CheckFailureWord(CheckFailure failure) {
  switch (failure) {
    case CheckFailure::kNone:
      return "";
    case CheckFailure::kConnect:
      return "connect";
    case CheckFailure::kLogin:
      return "login";
    case CheckFailure::kTimeout:
      return "timeout";
    case CheckFailure::kOther:
      return "other";
    case CheckFailure::kSettings:
      break;
  }
  return "settings";
}

namespace {

using Verdict = UploadCheckOutcome::Verdict;

// The verdict is the same for each kind; the failure word tells them apart. A cancelled check
// carries kNone, so it has no failure word.
UploadCheckOutcome FailureOutcome(const FtpFailure& failure, const UploadCheckRequest& request) {
  const std::string reason = FtpFailureText(failure, request.account, request.timeoutSeconds);
  // A connection that fails sees none of the server's files: whether the
  // meteor is there is not known.
  switch (failure.kind()) {
    case FtpFailure::Kind::kConnect:
      return {Verdict::kUnseen, reason, CheckFailure::kConnect, ""};
    case FtpFailure::Kind::kLogin:
      return {Verdict::kUnseen, reason, CheckFailure::kLogin, ""};
    case FtpFailure::Kind::kTimeout:
      return {Verdict::kUnseen, reason, CheckFailure::kTimeout, ""};
    case FtpFailure::Kind::kCancelled:
      return {Verdict::kUnseen, reason, CheckFailure::kNone, ""};
    case FtpFailure::Kind::kOther:
      break;
  }
  return {Verdict::kUnseen, reason, CheckFailure::kOther, ""};
}

// What is known of one file: right, wrong (and why), or unseen.
struct FileFinding {
  // A finding starts as unseen, so one that is not filled in claims nothing about the file.
  enum { kRight, kWrong, kUnseen } state = kUnseen;
  std::string why;
};

// Holds what one look has learned. Snippet goes before Image, which reuses the snippet's time. The
// request is kept by reference and must outlive the look.
class ServerLook {
 public:
  ServerLook(FtpConnection& connection, const UploadCheckRequest& request)
      : connection_(connection), request_(request), host_(HostText(request.account)) {}

  // Tries the strongest proof first: the text itself, then its size with its time, then the
  // folder's listing. The finding can be right although the read was refused; readRefused tells
  // that separately.
  FileFinding Snippet(std::string& readRefused) {
    const std::string name = request_.station + "50.txt";
    std::string bytes;
    // The 4096 bytes beyond the expected size leave room for a longer earlier snippet, so that it
    // can be recognized and its meteor named.
    const FtpAnswer fetched = connection_.Retrieve(name, request_.snippet.size() + 4096, bytes);
    if (fetched.done) {
      if (bytes == request_.snippet) return {FileFinding::kRight, ""};
      const auto earlier = request_.earlierSnippets.find(bytes);
      return {FileFinding::kWrong,
              name + " on " + host_ + " holds " +
                  (earlier != request_.earlierSnippets.end() ? "meteor " + earlier->second
                                                             : std::string("another text"))};
    }
    std::uint64_t size = 0;
    if (connection_.Size(name, size).done) {
      readRefused =
          host_ + " does not let " + request_.account.user + " read " + name + ": " + fetched.reply;
      // An empty time means "not known" in the checks that follow, so whatever a failed command
      // left is cleared.
      if (!connection_.ModifiedTime(name, snippetTime_).done) snippetTime_.clear();
      if (size != request_.snippet.size())
        return {FileFinding::kWrong, name + " on " + host_ + " holds " + std::to_string(size) +
                                         " bytes, not the " +
                                         std::to_string(request_.snippet.size()) + " written"};
      // The size alone proves nothing if an earlier snippet with other text has the same one. If
      // 310 bytes were written and meteor A's snippet also had 310, the time must decide; if no
      // earlier one had 310, the size is enough. An earlier snippet with the very same text is
      // passed over, as no look could tell the two apart.
      const auto sameSize =
          std::find_if(request_.earlierSnippets.begin(), request_.earlierSnippets.end(),
                       [&](const auto& earlier) {
                         return earlier.first.size() == size && earlier.first != request_.snippet;
                       });
      if (sameSize == request_.earlierSnippets.end()) return {FileFinding::kRight, ""};
      return ByTime(name, sameSize->second);
    }
    return Listed(name, name + " is missing on " + host_, &readRefused, fetched.reply);
  }

  // When the server told when the snippet was written.
  const std::string& SnippetTime() const { return snippetTime_; }

  // An image is wrong if it is empty or matches the digest of the check before. Otherwise its time
  // and size decide in WrittenByThisUpload.
  FileFinding Image() {
    const std::string name = request_.station + "50.jpg";
    std::uint64_t size = 0;
    if (!connection_.Size(name, size).done)
      return Listed(name, name + " is missing or empty on " + host_, nullptr, "");
    if (size == 0) return {FileFinding::kWrong, name + " is missing or empty on " + host_};
    imageSize_ = size;
    if (!connection_.ModifiedTime(name, imageTime_).done) imageTime_.clear();
    // A fresh time is not enough: an earlier meteor's image sent again has one.
    std::string bytes;
    // An image that is too large or cannot be read back is no finding against it: the digest stays
    // empty and the time decides.
    if (size <= kImageReadLimit && connection_.Retrieve(name, kImageReadLimit, bytes).done) {
      const std::string digest = ImageDigest(bytes);
      if (!request_.earlierImageDigest.empty() && digest == request_.earlierImageDigest)
        return {FileFinding::kWrong, name + " on " + host_ +
                                         " is the image that the check before found, of "
                                         "another meteor: it is an earlier meteor's image"};
      // A repeated image has returned above, so the outcome then carries no digest.
      imageDigest_ = digest;
    }
    return WrittenByThisUpload(name, size);
  }

  const std::string& ImageDigestRead() const { return imageDigest_; }

  const std::string& ImageTime() const { return imageTime_; }
  std::optional<std::uint64_t> ImageSize() const { return imageSize_; }

 private:
  // The snippet has the size of meteor `earlier`'s: only its time tells
  // whether it is this upload's.
  FileFinding ByTime(const std::string& name, const std::string& earlier) {
    const std::string sameSize =
        name + " on " + host_ + " has the size of meteor " + earlier + "'s";
    // Times written as YYYYMMDDhhmmss sort as text in the order of the moments, so they are
    // compared without being parsed.
    const std::string& time = snippetTime_;
    const std::string& before = request_.earlierSnippetTime;
    if (time.empty())
      return {FileFinding::kUnseen,
              sameSize + ", and the server does not tell when it was written"};
    // Equal times prove that the file was not written again. A time before the earlier one proves
    // nothing and goes on to the checks below.
    if (!before.empty() && time == before)
      return {FileFinding::kWrong, sameSize + " and was not written since (" + UtcText(time) + ")"};
    // Either sign is enough: later than the snippet of the check before, or not earlier than the
    // start of this upload. With 20261214200510 before, 20261214210000 is right.
    if ((!before.empty() && time > before) ||
        (!request_.uploadBeganUtc.empty() && time >= request_.uploadBeganUtc))
      return {FileFinding::kRight, ""};
    return {FileFinding::kUnseen, sameSize + ", and its time (" + UtcText(time) +
                                      ") does not tell that it was written by this upload"};
  }

  // An image left by an earlier upload (the converter failed, or converted
  // elsewhere) must not pass for this meteor's. The server's own clock
  // compares with itself (the image of the check before, the snippet just
  // sent after it); the station's, only with a margin for the two clocks'
  // difference.
  FileFinding WrittenByThisUpload(const std::string& name, std::uint64_t size) {
    // The comparisons run from the most to the least reliable, and the first whose times are both
    // known decides; the later ones are then not reached.
    const std::string image = name + " on " + host_;
    const std::string& time = imageTime_;
    const std::string& before = request_.earlierImageTime;
    if (!time.empty() && !before.empty()) {
      if (time > before) return {FileFinding::kRight, ""};
      return {FileFinding::kWrong, image + " was not written since the check before (" +
                                       UtcText(time) + "): it is an earlier meteor's image"};
    }
    // The snippet goes up right after the image, by the same script.
    std::string snippetTime = snippetTime_;
    // Snippet asks for the time only when it could not read the text, so after a normal read the
    // time is still to be fetched here.
    if (!time.empty() && snippetTime.empty() &&
        !connection_.ModifiedTime(request_.station + "50.txt", snippetTime).done)
      snippetTime.clear();
    if (!time.empty() && !snippetTime.empty()) {
      // For a snippet written at 20:05:10 the limit is 20:00:10: an image of that second passes,
      // one of 20:00:09 is an earlier meteor's.
      if (time >= DigitsMinutesBefore(snippetTime, kScriptMinutes))
        return {FileFinding::kRight, ""};
      return {FileFinding::kWrong, image + " was written at " + UtcText(time) +
                                       ", long before the snippet (" + UtcText(snippetTime) +
                                       "): it is an earlier meteor's image"};
    }
    if (!time.empty() && !request_.uploadBeganUtc.empty()) {
      // For an upload begun at 20:05:10 the limit is 19:55:10, so a server clock up to ten minutes
      // slow does not condemn a new image.
      if (time >= DigitsMinutesBefore(request_.uploadBeganUtc, kClockMarginMinutes))
        return {FileFinding::kRight, ""};
      return {FileFinding::kWrong, image + " was written at " + UtcText(time) +
                                       ", before this upload began: it is an earlier meteor's "
                                       "image"};
    }
    if (time.empty() && request_.earlierImageSize && *request_.earlierImageSize == size)
      return {FileFinding::kUnseen, image +
                                        " has the size of the image at the check before, "
                                        "and the server does not tell when it was written"};
    // Nothing speaks against the image: it is there, is not empty, and no known time or size
    // points to an earlier one.
    return {FileFinding::kRight, ""};
  }

  // "YYYYMMDDhhmmss" `minutes` earlier; the digits as they are when they are
  // not a moment's.
  static std::string DigitsMinutesBefore(const std::string& digits, int minutes) {
    // Digits that cannot be parsed come back unchanged, so the caller compares without a margin.
    // "20261214000210" less 5 minutes is "20261213235710", the day before.
    if (digits.size() != 14) return digits;
    int fields[6] = {};
    // The start of each field and the end of the last: the year takes four digits, the others two.
    const std::size_t at[] = {0, 4, 6, 8, 10, 12, 14};
    for (std::size_t i = 0; i < 6; ++i) {
      const auto value = DecimalDigits(std::string_view(digits).substr(at[i], at[i + 1] - at[i]));
      if (!value) return digits;
      fields[i] = static_cast<int>(*value);
    }
    return UtcDigits(FromCivil(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]),
                     minutes);
  }

  static constexpr int kClockMarginMinutes = 10;  // between the server's clock and the station's
  // A meteor's image is some 20 KB; one far larger is not read back.
  static constexpr std::size_t kImageReadLimit = std::size_t{4} << 20;
  static constexpr int kScriptMinutes = 5;  // from the image's upload to the snippet's

  // "2026-12-14 20:05:10 UT".
  static std::string UtcText(const std::string& digits) {
    return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2) + " " +
           digits.substr(8, 2) + ":" + digits.substr(10, 2) + ":" + digits.substr(12, 2) + " UT";
  }

  // Neither read nor size: the folder's listing tells at least whether the
  // file is there.
  FileFinding Listed(const std::string& name, const std::string& missing, std::string* readRefused,
                     const std::string& refusal) {
    // A listing that was got serves both files; after a refusal the next call asks again.
    if (!listing_) {
      std::vector<std::string> names;
      listing_ = connection_.List(names).done ? std::optional(names)
                                              : std::optional<std::vector<std::string>>();
      listingRefused_ = !listing_;
    }
    // Some servers list each file as a path ("./NAME", "/htdocs/NAME").
    const auto listed = [&name](std::string_view entry) {
      // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole entry is
      // compared.
      return entry.substr(entry.find_last_of('/') + 1) == name;
    };
    // The refusal must be tested first, since listing_ is then empty and must not be read. A file
    // is called missing only when a listing was got and does not hold it.
    if (listingRefused_ || std::any_of(listing_->begin(), listing_->end(), listed)) {
      if (readRefused && !refusal.empty())
        *readRefused =
            host_ + " does not let " + request_.account.user + " read " + name + ": " + refusal;
      return {FileFinding::kUnseen,
              host_ + " does not let " + request_.account.user + " see " + name};
    }
    return {FileFinding::kWrong, missing};
  }

  FtpConnection& connection_;
  const UploadCheckRequest& request_;
  std::string host_;
  std::optional<std::vector<std::string>> listing_;
  bool listingRefused_ = false;
  std::string snippetTime_;
  std::string imageTime_;
  // Stays empty when the size was refused or was 0.
  std::optional<std::uint64_t> imageSize_;
  std::string imageDigest_;
};

}  // namespace

std::string MendLoginText() {
  return std::string("mend user and pass in ") + kLoginFile;
}

// Port 21 is left out as FTP's usual one; port 2121 gives "HOST:2121", the form that AccountFor
// reads.
std::string HostText(const FtpAccount& account) {
  return account.port == 21 ? account.host : account.host + ":" + std::to_string(account.port);
}

namespace {

// The password is taken out of the reply before it is cut to 300, because half a password left by
// the cut would no longer match.
std::string FailureWords(const FtpFailure& failure, const FtpAccount& account, int timeoutSeconds) {
  const std::string host = HostText(account);
  // The server's words, cut on their own so that what to do is always read.
  const std::string reply = ShownText(WithoutSecret(failure.what(), account.password), 300);
  // The kit's host stands for no server: no connection to it can work.
  if (account.host == kKitHost && (failure.kind() == FtpFailure::Kind::kConnect ||
                                   failure.kind() == FtpFailure::Kind::kTimeout))
    return std::string(kPlaceholderServerWords) + host + " (FtpHost in section [Upload] of " +
           kSettingsFile + ")";
  switch (failure.kind()) {
    case FtpFailure::Kind::kConnect:
      return std::string(kCannotConnectWords) + host + InParentheses(reply);
    case FtpFailure::Kind::kLogin:
      return std::string(kLoginRefusedWords) + host + InParentheses(reply) + ": " + MendLoginText();
    case FtpFailure::Kind::kTimeout:
      return std::string(kNoAnswerWords) + host + " in " + std::to_string(timeoutSeconds) + " s";
    case FtpFailure::Kind::kCancelled:
      return "the check was cancelled";
    case FtpFailure::Kind::kOther:
      break;
  }
  return host + " failed: " + reply;
}

}  // namespace

std::string FtpFailureText(const FtpFailure& failure, const FtpAccount& account,
                           int timeoutSeconds) {
  // Cleaned once more as a whole, since the words around the reply hold the host and other
  // settings too.
  return ShownText(WithoutSecret(FailureWords(failure, account, timeoutSeconds), account.password));
}

// Reads lines of a key, blanks and a value. Other keys are passed over, a repeated key takes its
// last value, and blanks inside a value are kept. `fault` may be null; when given, it gets the
// reason for a failure.
std::optional<LoginFile> ParseLoginFile(std::string_view text, std::string* fault) {
  LoginFile login;
  bool host = false, user = false, pass = false;
  int number = 0;
  while (!text.empty()) {
    // Blank and unknown lines count too, so that the number matches what an editor shows.
    ++number;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    const auto space = line.find_first_of(" \t");
    // The line is trimmed at both ends, so a key with no value has no blank left and is skipped: a
    // bare "pass" ends as "has no pass line". A value found below is therefore not empty.
    if (space == std::string_view::npos) continue;
    // ncftp reads its keys in any letter case.
    const std::string key = LowerAscii(std::string(line.substr(0, space)));
    std::string_view value = line.substr(space + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    if (key == "host" || key == "user" || key == "pass") {
      // FTP commands are lines of text, so a line break inside a value would end the command
      // early. The fault names the key and the character but not the value, which may be the
      // password.
      const std::string_view control = FirstControlCharacter(value);
      if (!control.empty()) {
        if (fault)
          *fault = "line " + std::to_string(number) + " (" + key +
                   ") holds the control character " + ShownText(control) +
                   "; nothing is sent with it";
        return std::nullopt;
      }
    }
    if (key == "host") host = true, login.host = value;
    if (key == "user") user = true, login.user = value;
    if (key == "pass") pass = true, login.password = value;
  }
  if (!host || !user || !pass) {
    if (fault)
      *fault = std::string("has no ") + (!host ? "host" : !user ? "user" : "pass") + " line";
    return std::nullopt;
  }
  return login;
}

// The server comes from `ftpHost`, not from the login's host line, which is only required to be
// there. Without a colon the port is 21.
std::optional<FtpAccount> AccountFor(const std::string& ftpHost, const LoginFile& login) {
  FtpAccount account{ftpHost, 21, login.user, login.password};
  if (const auto colon = ftpHost.rfind(':'); colon != std::string::npos) {
    const std::string_view port(ftpHost.data() + colon + 1, ftpHost.size() - colon - 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole rest after the last colon must be a number from 1 to 65535: "HOST:2121" passes,
    // while "HOST:", "HOST:21x" and "HOST:70000" give no account.
    if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
      return std::nullopt;
    account.host = ftpHost.substr(0, colon);
    account.port = static_cast<std::uint16_t>(value);
  }
  if (account.host.empty()) return std::nullopt;
  return account;
}

// A failure comes back as the fault text with no account, and an error in reading the file is
// caught. The login is kept in the result even when the host setting gives no account.
UploadAccount ReadUploadAccount(FileOpener& files, const std::filesystem::path& hostPath,
                                const std::string& ftpHost) {
  UploadAccount read;
  std::optional<std::string> text;
  try {
    text = ReadFileBytes(files, hostPath, kSmallFileLimit);
  } catch (const std::exception& error) {
    read.fault = std::string(kLoginFile) + " cannot be read: " + error.what();
    return read;
  }
  std::string fault;
  // No text without an exception means that the file is missing.
  read.login = text ? ParseLoginFile(*text, &fault) : std::nullopt;
  if (!read.login) {
    read.fault = std::string(kLoginFile) + (!text                          ? " is missing"
                                            : fault.starts_with("has no ") ? " " + fault
                                                                           : ": " + fault);
    return read;
  }
  read.account = AccountFor(ftpHost, *read.login);
  if (!read.account) read.fault = "no upload server is set";
  return read;
}

namespace {

// The server's words as the station may show and store them: no control
// byte, no password, even where the server repeats it.
UploadCheckOutcome Cleaned(UploadCheckOutcome outcome, const std::string& password) {
  outcome.reason = ShownText(WithoutSecret(outcome.reason, password));
  outcome.readRefused = ShownText(WithoutSecret(outcome.readRefused, password));
  return outcome;
}

UploadCheckOutcome LookOnServer(FtpConnection& connection, const UploadCheckRequest& request) {
  try {
    connection.LogIn();
    ServerLook look(connection, request);
    UploadCheckOutcome outcome;
    // Must come before Image, which uses the snippet's time when it is known.
    const FileFinding snippet = look.Snippet(outcome.readRefused);
    outcome.snippetTime = look.SnippetTime();
    const FileFinding image = look.Image();
    outcome.imageTime = look.ImageTime();
    outcome.imageSize = look.ImageSize();
    outcome.imageDigest = look.ImageDigestRead();
    // A wrong file outweighs an unseen one: with the snippet unseen and the image wrong, the
    // verdict is kNotOnServer with the image's reason. If both are wrong, the snippet's reason is
    // given. The times, size and digest set above go along with either verdict.
    for (const FileFinding* finding : {&snippet, &image}) {
      if (finding->state != FileFinding::kWrong) continue;
      outcome.verdict = Verdict::kNotOnServer;
      outcome.reason = finding->why;
      return outcome;
    }
    for (const FileFinding* finding : {&snippet, &image}) {
      if (finding->state != FileFinding::kUnseen) continue;
      outcome.verdict = Verdict::kNotChecked;
      outcome.reason = finding->why;
      return outcome;
    }
    outcome.verdict = Verdict::kOnServer;
    return outcome;
  } catch (const FtpFailure& failure) {
    // A connection lost halfway drops what was found so far, as FailureOutcome builds a new
    // outcome.
    return FailureOutcome(failure, request);
  }
}

}  // namespace

UploadCheckOutcome CheckUploadOnServer(FtpConnection& connection,
                                       const UploadCheckRequest& request) {
  return Cleaned(LookOnServer(connection, request), request.account.password);
}

// Both lambdas copy the request, so the run does not depend on the caller's.
UploadCheckRun::UploadCheckRun(BackgroundRunner* runner, FtpConnector& connector,
                               const UploadCheckRequest& request, std::function<void()> ended)
    : FtpRun(
          runner, connector, request.account, std::chrono::seconds(request.timeoutSeconds),
          [request](FtpConnection& connection) { return CheckUploadOnServer(connection, request); },
          [request](const std::exception& error) {
            if (const auto* failure = dynamic_cast<const FtpFailure*>(&error))
              return Cleaned(FailureOutcome(*failure, request), request.account.password);
            // An error that is not an FtpFailure tells nothing about the server, so the verdict is
            // kNotChecked and there is no failure word.
            return Cleaned({Verdict::kNotChecked, error.what(), CheckFailure::kNone, ""},
                           request.account.password);
          },
          std::move(ended)) {}

}  // namespace vantrel
