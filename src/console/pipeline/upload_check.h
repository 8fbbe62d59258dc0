#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/pipeline/ftp_run.h"
#include "platform/file_opener.h"
#include "platform/ftp_connection.h"

namespace vantrel {

inline constexpr const char* kLoginFile = "C:\\Vantrel\\login.cfg";

// The host, user and password of an ncftp login file ("host NAME" lines);
// nothing when a line is missing, or when a value holds a control character
// (a carriage return inside the password would be sent inside PASS): then
// `fault`, when given, names the line, never the password. The password is
// kept only in memory.
struct LoginFile {
  std::string host, user, password;
};
std::optional<LoginFile> ParseLoginFile(std::string_view text, std::string* fault = nullptr);

// The upload server of FtpHost ("name" or "name:port").
std::optional<FtpAccount> AccountFor(const std::string& ftpHost, const LoginFile& login);

// The login file at `hostPath` and the account it gives on FtpHost's server;
// `fault` says why there is none ("C:\Vantrel\login.cfg is missing").
struct UploadAccount {
  std::optional<LoginFile> login;
  std::optional<FtpAccount> account;
  std::string fault;
};
UploadAccount ReadUploadAccount(FileOpener& files, const std::filesystem::path& hostPath,
                                const std::string& ftpHost);

// What to do when the server refuses the login: "mend user and pass in
// C:\Vantrel\login.cfg".
std::string MendLoginText();

// "host", or "host:port" when the port is not FTP's own.
std::string HostText(const FtpAccount& account);

// A failure of the whole connection in the operator's words: "cannot connect
// to HOST (…)", "login refused by HOST (530 …): mend user and pass in
// C:\Vantrel\login.cfg", "no answer from HOST in S s".
std::string FtpFailureText(const FtpFailure& failure, const FtpAccount& account,
                           int timeoutSeconds);

// Why a check saw nothing of the server: a failure of the whole connection
// (no connection, no login, no answer, another), or no check could be made
// (the settings). Told once a night, whichever meteor it befalls.
enum class CheckFailure { kNone, kConnect, kLogin, kTimeout, kOther, kSettings };
// "connect", "login", "timeout", "other", "settings"; "" for kNone.
std::string_view CheckFailureWord(CheckFailure failure);

// What the station knows of one meteor's upload after a look at the server.
struct UploadCheckOutcome {
  // kUnseen: the check could not see the server's files (no connection, no
  // login, no answer): it says nothing of the meteor, which is checked again.
  enum class Verdict { kOnServer, kNotOnServer, kNotChecked, kUnseen };
  Verdict verdict = Verdict::kNotChecked;
  std::string reason;  // why not on the server, not checked, or unseen
  CheckFailure failure = CheckFailure::kNone;
  // The server lets the account write but not read: told once a night.
  std::string readRefused;
  // When the snippet was written, as the server told it (UT, "YYYYMMDDhhmmss"),
  // when it was asked; the next check compares with it.
  std::string snippetTime{};
  // The same of the image, by the server's clock, and its size, when seen.
  std::string imageTime{};
  std::optional<std::uint64_t> imageSize{};
  // The digest of the image's bytes (ImageDigest), read back where the
  // server lets the account read.
  std::string imageDigest{};
};

// What to look for: the snippet written for the meteor, byte for byte, and
// the night's earlier snippets, to name the meteor that a stale one is of.
struct UploadCheckRequest {
  FtpAccount account;
  std::string station;  // the uploads are STATION50.txt and STATION50.jpg
  std::string snippet;
  std::map<std::string, std::string> earlierSnippets;  // bytes → meteor number
  int timeoutSeconds = 20;
  // When the upload began, in UT ("YYYYMMDDhhmmss"), when the station knows.
  std::string uploadBeganUtc;
  // When the snippet on the server was written at the check before (its
  // snippetTime), when known.
  std::string earlierSnippetTime;
  // The image's time and size at the check before, when known.
  std::string earlierImageTime;
  std::optional<std::uint64_t> earlierImageSize;
  // The digest of the image that the check before read back, when that
  // check was of another meteor: this meteor's image is another.
  std::string earlierImageDigest;
};

// Looks in the login folder: the snippet must hold exactly the bytes
// written, the image must be there, not empty, not the image of another
// meteor that the check before read back, and written by this upload:
// by the server's clock after the image of the check before, or, with none
// known, not long before the upload began; where the server tells no time, a
// size other than that of the check before (the same size is "not checked"). A server that does not
// let the account read falls back on the sizes, then on the listing; what
// it lets the account see of neither is "not checked". A size that an
// earlier snippet of the night had too counts only with the file's time
// (MDTM): written since the check before, or after the upload began; not
// rewritten since the check before, the meteor is not on the server;
// otherwise it is "not checked".
UploadCheckOutcome CheckUploadOnServer(FtpConnection& connection,
                                       const UploadCheckRequest& request);

// One check, run off the station's thread (see FtpRun).
class UploadCheckRun : public FtpRun<UploadCheckOutcome> {
 public:
  UploadCheckRun(BackgroundRunner* runner, FtpConnector& connector,
                 const UploadCheckRequest& request, std::function<void()> ended = {});
  const UploadCheckOutcome& Outcome() const { return Result(); }
};

}  // namespace vantrel
