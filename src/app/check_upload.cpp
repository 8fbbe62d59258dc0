/*
 * Tries out the station's upload settings and prints, line by line, what works and what to mend.
 * CheckUploadSettings first compares the settings, the login file and the station's ftp script
 * without touching the network, gathering the faults that do not stop it so that they are told
 * together. Only when none is found does it connect, log in, try a test file and list the folder.
 * One CheckReport carries the output and must get the password as soon as the login file is read,
 * before a server's reply can reach it. The result, 0 or 1, becomes the program's exit code.
 */
#include "app/check_upload.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/init_station_notes.h"
#include "app/settings_file.h"
#include "app/station_setup.h"
#include "console/pipeline/upload_check.h"
#include "console/station_paths.h"
#include "platform/file_system.h"
#include "platform/text/ascii_case.h"
#include "platform/text/shown_text.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"

namespace vantrel {
namespace {

// The file that the check writes into the login folder, reads back and
// deletes: no meteor's upload has its name.
constexpr const char* kTestFile = "Vantrel_check.tmp";
// 46 bytes with the closing CR LF. The line end matters: a server that translates line ends gives
// back other bytes, for example 45 when the CR is dropped, and TryUpload then reports the change.
constexpr const char* kTestBytes = "Vantrel checks that this account may upload.\r\n";

// What the check prints holds the server's words and names: never a control
// byte of theirs, nor the password, even where the server repeats it.
struct CheckReport {
  static constexpr std::size_t kReplyLimit = 300;
  static constexpr std::size_t kLineLimit = 2000;
  void Say(const std::string& line) const {
    std::fputs((ShownText(WithoutSecret(line, password), kLineLimit) + "\n").c_str(), stdout);
    // Flushed at once, so that a line is seen before the next step, which may wait for the server
    // until the timeout, even where stdout is a pipe or a file.
    std::fflush(stdout);
  }
  // A server's reply or name within a line: cut on its own, so that the
  // advice that follows it is always read.
  std::string Reply(const std::string& reply) const {
    // The password is taken out before the cut: the other way round, one lying across the limit
    // would leave a piece that no longer matches it.
    return ShownText(WithoutSecret(reply, password), kReplyLimit);
  }
  // Ends the check: returns the exit code 1, so that a caller can tell the reason and leave in one
  // return statement.
  int Fails(const std::string& line) const {
    Say(line);
    Say("The upload settings do not work yet.");
    return 1;
  }
  std::string password;
};

// The placeholders of the kit's login file still in `login`; a password is
// never shown, even the kit's.
std::string LoginPlaceholders(const LoginFile& login) {
  // Both fields are held against each placeholder, so one typed into the wrong field is found as
  // well. An empty result means that none is left, and the caller tests for just that.
  std::string found;
  for (const char* placeholder : kKitLoginPlaceholders) {
    if (login.user == placeholder) found += (found.empty() ? "user " : ", user ") + login.user;
    if (login.password == placeholder)
      found += found.empty() ? "the kit's pass" : ", the kit's pass";
  }
  return found;
}

// The station's name, as the station reads it; empty where no station is
// set up, or its name cannot stand in a file's name (the station tells that).
std::string StationNameOf(FileSystem& files) {
  // A start-up file that cannot be read gives the same empty name as an unusable one: the caller
  // then leaves out the ftp script, whose path needs the name, and the rest of the check goes on.
  try {
    const std::string name = ReadFirstLine(files, files.HostPath(kStartupFile));
    return StationNameFault(name) ? "" : name;
  } catch (const std::exception&) {
    return "";
  }
}

// What keeps the ftp script of the upload script from sending the meteor:
// missing, still holding the kit's placeholders, or logging in with another
// user or password than login.cfg's (a password is never shown, even the
// kit's); nothing when nothing does.
std::vector<std::string> FtpScriptFaults(FileSystem& files, const std::string& station,
                                         const LoginFile& login) {
  const std::string path = FtpScriptPath(station);
  // Three outcomes are kept apart: an exception means the script is there but unreadable or too
  // large, no value means it is missing, and bytes are compared below. The first two return alone,
  // since there are no lines to look at.
  std::optional<std::string> bytes;
  try {
    bytes = ReadFileBytes(files, files.HostPath(path), kSmallFileLimit);
  } catch (const std::exception& error) {
    return {path + " cannot be read: " + error.what() + "."};
  }
  if (!bytes)
    return {path + " is missing: the upload script's ftp has no commands to send the meteor (" +
            SetUpStationCommand() + " writes it)."};
  std::vector<std::string> faults;
  std::istringstream lines(*bytes);
  std::string line;
  for (int number = 1; number <= 2 && std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool user = number == 1;
    // The placeholder is tested before the comparison with login.cfg: where both files still hold
    // the kit's user, they agree with each other, and the comparison alone would find nothing.
    if (line == kKitLoginPlaceholders[number - 1]) {
      faults.push_back(path + ": line " + std::to_string(number) +
                       " still holds the station kit's " +
                       (user ? "placeholder user " + line : std::string("placeholder password")) +
                       ": put the upload account's " + (user ? "user" : "password") + " there.");
    } else if (line != (user ? login.user : login.password)) {
      faults.push_back(path + ": line " + std::to_string(number) + " holds another " +
                       (user ? "user (" + line + ")" : std::string("password")) + " than " +
                       kLoginFile + ": the upload script's ftp would log in " +
                       (user ? "as another account" : "with it and be refused") +
                       ". Put the upload account's " + (user ? "user" : "password") +
                       " there, as in " + kLoginFile + ".");
    }
  }
  return faults;
}

// Why a connection that failed as a whole failed, and what to mend.
std::string ConnectionFailure(const FtpFailure& failure, const FtpAccount& account,
                              int timeoutSeconds, const std::string& hostSource) {
  const std::string words = FtpFailureText(failure, account, timeoutSeconds);
  // Only these two kinds can come from a wrong host name, so only they point to where the host was
  // set; for others, such as a refused login, that advice would mislead.
  if (failure.kind() == FtpFailure::Kind::kConnect || failure.kind() == FtpFailure::Kind::kTimeout)
    return words + ": check that " + hostSource + " names the upload server, and that it runs.";
  return words + ".";
}

// Writes a small file, reads it back and deletes it: what every upload and
// its check need. Returns false when uploads cannot work.
bool TryUpload(FtpConnection& connection, const FtpAccount& account, const CheckReport& report,
               bool verify) {
  const std::string host = HostText(account);
  const std::string bytes = kTestBytes;
  const FtpAnswer stored = connection.Store(kTestFile, bytes);
  if (!stored.done) {
    report.Say(host + " does not let " + account.user + " write into the login folder" +
               InParentheses(report.Reply(stored.reply)) +
               ": the uploads will fail. Give the account the right to upload, "
               "or " +
               MendLoginText() + " with an account that has it.");
    return false;
  }
  report.Say("Wrote the test file " + std::string(kTestFile) + " (" + std::to_string(bytes.size()) +
             " bytes) into the login folder.");
  std::string written;
  // A refusal here is only told, not counted as a failure: uploads work without the time, and only
  // the later check of them has less to go by.
  if (connection.ModifiedTime(kTestFile, written).done)
    report.Say("The server tells when it was written (MDTM " + written +
               "): the upload check tells each upload's files from those before.");
  else
    report.Say("The server does not tell when it was written (MDTM): the upload check tells "
               "each upload's files from those before by their sizes and contents only.");
  std::string back;
  // The limit is 46 + 4096 = 4142 bytes, so a copy that the server has made somewhat longer still
  // fits and reaches the comparison below.
  const FtpAnswer read = connection.Retrieve(kTestFile, bytes.size() + 4096, back);
  // An account may write but not read. That does not stop uploads, so the test goes on to the
  // deletion; only bytes that came back different make it return false.
  if (!read.done) {
    report.Say(host + " does not let " + account.user + " read it back" +
               InParentheses(report.Reply(read.reply)) + ": uploads can work, but " +
               (verify ? "the station's upload check ([Upload] Verify=1) sees only sizes and "
                         "times, not what arrived."
                       : "an upload check ([Upload] Verify=1) would see only sizes and times."));
  } else if (back != bytes) {
    report.Say("Read it back, but the server gave " + std::to_string(back.size()) +
               " bytes that differ from the " + std::to_string(bytes.size()) +
               " written: the server changes the files uploaded to it.");
    return false;
  } else {
    report.Say("Read it back whole.");
  }
  // The answer does not change the result, as an upload needs no right to delete.
  const FtpAnswer deleted = connection.Delete(kTestFile);
  if (deleted.done)
    report.Say("Deleted it.");
  else
    report.Say("Could not delete it" + InParentheses(report.Reply(deleted.reply)) + ": remove " +
               kTestFile + " from the login folder by hand; it does no harm there.");
  return true;
}

void ListFolder(FtpConnection& connection, const FtpAccount& account, const CheckReport& report) {
  std::vector<std::string> names;
  const FtpAnswer listed = connection.List(names);
  // Told without a result for the caller: the test file has already shown that uploads work, and a
  // missing list only limits the upload check.
  if (!listed.done) {
    report.Say(HostText(account) + " does not let " + account.user + " list the login folder" +
               InParentheses(report.Reply(listed.reply)) +
               ": the station's upload check sees little.");
    return;
  }
  std::string shown;
  // Ten names at the most: with 12 files the line gives the count 12, the first ten names and ",
  // ...". Each name is cut on its own, as it is the server's text.
  for (std::size_t i = 0; i < names.size() && i < 10; ++i)
    shown += (i ? ", " : "") + report.Reply(names[i]);
  report.Say("The login folder holds " + std::to_string(names.size()) +
             (names.size() == 1 ? " file" : " files") +
             (names.empty() ? "." : ": " + shown + (names.size() > 10 ? ", ..." : "") + "."));
}

}  // namespace

int CheckUploadSettings(const Options& given) {
  CheckReport report;
  const Configuration config = Configure(given);
  const Options& options = config.options;
  for (const std::string& line : config.told) report.Say(line);
  HostFileSystem fileSystem{DriveC(DriveC::Locate(options.driveC))};
  const StationSettings& settings = config.settings.station;
  for (const std::string& problem : config.settings.problems)
    report.Say(std::string(kSettingsFile) + ": " + problem);

  // The host is refused exactly as the station refuses it.
  const std::string hostSource =
      options.ftpHost ? std::string("--ftp-host")
                      : std::string("FtpHost in section [Upload] of ") + kSettingsFile;
  // The option wins over the settings file, and hostSource follows the same choice, so that the
  // advice names the place where the host really came from.
  const std::string host =
      options.ftpHost ? *options.ftpHost : config.settings.ftpHost.value_or("");
  if (host.empty())
    return report.Fails(std::string("No upload server is set: FtpHost in section [Upload] of ") +
                        kSettingsFile + " is missing.");
  if (const auto fault = HostNameFault(host))
    return report.Fails("The " + HostRefusalText(host, *fault) + ".");
  // What will fail, all told at once.
  std::vector<std::string> faults;
  if (host == kKitHost)
    faults.push_back("The upload server is still the station kit's placeholder " + host + " (" +
                     hostSource + "): set it to the network's upload server.");
  const UploadAccount read = ReadUploadAccount(fileSystem, fileSystem.HostPath(kLoginFile), host);
  // Without a login there is nothing to compare or connect with, so the check ends here, after
  // telling what was gathered so far.
  if (!read.login) {
    for (const std::string& fault : faults) report.Say(fault);
    return report.Fails(read.fault + ".");
  }
  // References into `read`, which must live as long as they are used, down to the end of the
  // function.
  const auto& login = read.login;
  const auto& account = read.account;
  // From here on Say and Reply can take the password out; set later, a server that repeats it
  // would have it printed.
  report.password = login->password;
  if (!account) return report.Fails("The " + HostRefusalText(host, "it has no host name") + ".");
  if (const std::string placeholders = LoginPlaceholders(*login); !placeholders.empty())
    faults.push_back(std::string(kLoginFile) + " still holds the station kit's placeholders (" +
                     placeholders + "): " + MendLoginText() + " with the upload account.");
  // Host names are compared without regard to case, so FTP.Example.org and ftp.example.org agree.
  // The kit's host is tested first because its remedy is plain, while two differing real names
  // leave open which one is right.
  if (EqualsIgnoreCase(login->host, kKitHost))
    faults.push_back(std::string(kLoginFile) + ": its host line still names the station kit's " +
                     "placeholder " + kKitHost + ", where ncftpput would send the uploads: " +
                     "set it to " + account->host + ".");
  else if (!EqualsIgnoreCase(login->host, account->host))
    faults.push_back(std::string(kLoginFile) + " names the host " + login->host + ", and " +
                     hostSource + " names " + account->host +
                     ": ncftpput would upload to the one, and the upload check look on the "
                     "other. Name the upload server in both.");
  if (const std::string station = StationNameOf(fileSystem); !station.empty()) {
    for (std::string& fault : FtpScriptFaults(fileSystem, station, *login))
      faults.push_back(std::move(fault));
  }
  if (!faults.empty()) {
    // The last fault is left to Fails, which adds the closing line: of three, the first two are
    // said here and the third there. The list is not empty, so back() is valid.
    for (std::size_t i = 0; i + 1 < faults.size(); ++i) report.Say(faults[i]);
    return report.Fails(faults.back());
  }
  report.Say("Upload server: " + HostText(*account) + " (" + hostSource + ").");
  report.Say("Account: " + account->user + " (" + kLoginFile + ").");

  SystemFtpConnector connector;
  // A single refused command comes back as an FtpAnswer and is dealt with where it was sent;
  // FtpFailure stands for the connection as a whole and ends the check from whichever step it
  // struck. Other exceptions pass on to RunProgram, which prints them and returns 1.
  try {
    const auto connection =
        connector.Open(*account, std::chrono::seconds(settings.verifyTimeoutSeconds));
    connection->LogIn();
    report.Say("Connected to " + HostText(*account) + " and logged in as " + account->user + ".");
    // TryUpload has already told the reason, so only the conclusion is added. The folder is not
    // listed after that.
    if (!TryUpload(*connection, *account, report, settings.verifyUpload))
      return report.Fails("Uploads to " + HostText(*account) + " will fail.");
    ListFolder(*connection, *account, report);
  } catch (const FtpFailure& failure) {
    return report.Fails(
        ConnectionFailure(failure, *account, settings.verifyTimeoutSeconds, hostSource));
  }
  report.Say(
      settings.verifyUpload
          ? "The upload settings work; each upload is checked on the server ([Upload] Verify=1)."
          : std::string("The upload settings work. [Upload] Verify=1 in ") + kSettingsFile +
                " has each upload checked on the server.");
  return 0;
}

}  // namespace vantrel
