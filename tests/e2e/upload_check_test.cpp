#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/program_paths.h"
#include "platform/station_lock.h"
#include "support/loopback_ftp_server.h"
#include "support/message_facts.h"
#include "support/metrec_log.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::Lines;
using testing::LinesWith;
using testing::LoopbackFtpServer;
using testing::ReadBytes;
using testing::RunProcess;
using testing::TempDrive;

// The station's words for a server's fault; the server's own host stands as HOST.
std::string FtpWords(const std::string& key,
                     const std::map<std::string, std::string>& blanks = {}) {
  return testing::GoldenMessage("ftp_words", key, blanks);
}
const std::map<std::string, std::string> kRefusedLogin = {{"host", "HOST"},
                                                          {"reply", "530 Authentication failed."}};
const std::map<std::string, std::string> kOneSecond = {{"host", "HOST"}, {"seconds", "1"}};

// A login file written for 127.0.0.1, for `server`'s own address.
std::string ForServer(std::string login, const LoopbackFtpServer& server) {
  if (const auto at = login.find("127.0.0.1"); at != std::string::npos)
    login.replace(at, 9, server.host());
  return login;
}

// A station whose uploads are checked on `server`. The batch runner stands in
// for the upload script: it sends the snippet and an image with Python's
// ftplib, except at the runs that `skipRuns` names (1 is the first), which
// send nothing, as an upload that failed without a word.
struct CheckedStation {
  TempDrive drive;
  std::filesystem::path runner;

  CheckedStation(const LoopbackFtpServer& server, const std::string& login,
                 const std::string& skipRuns, int meteors, const std::string& image = "JPEG image",
                 const std::string& uploadSettings = "", bool eachInASecondOfItsOwn = false) {
    // MDTM tells whole seconds: the n-th upload's image (and snippet, when
    // asked) is dated n seconds on, as uploads 20 s apart at least are.
    const std::string dated =
        "import time\nt = int(time.time()) + n\nos.utime('" +
        (server.folder() / "HUBU150.jpg").string() + "', (t, t))\n" +
        (eachInASecondOfItsOwn
             ? "os.utime('" + (server.folder() / "HUBU150.txt").string() + "', (t, t))\n"
             : "");
    drive.LayOutStation("HUBU1", "20261214", server.host());
    drive.Write("Vantrel/Vantrel.ini", "[Upload]\r\nFtpHost=" + server.host() + "\r\nVerify=1\r\n" +
                                           uploadSettings + "[Station]\r\nReport=1\r\n");
    drive.Write("Vantrel/login.cfg", ForServer(login, server));
    drive.WriteQuietNight(meteors);
    const std::string upload = (drive.root() / "Vantrel" / "upload").string();
    const std::string count = (drive.root() / "runs").string();
    runner = drive.WriteExecutable("runner.py",
                                   "#!/usr/bin/python3\n"
                                   "import ftplib, io, os\n"
                                   "n = int(open('" +
                                       count + "').read()) + 1 if os.path.exists('" + count +
                                       "') else 1\n"
                                       "open('" +
                                       count +
                                       "', 'w').write(str(n))\n"
                                       "if str(n) in '" +
                                       skipRuns +
                                       "'.split(','): raise SystemExit(0)\n"
                                       "ftp = ftplib.FTP()\n"
                                       "ftp.connect('" +
                                       server.host() +
                                       "', 21)\n"
                                       "ftp.login('" +
                                       server.account().user + "', '" + server.account().password +
                                       "')\n"
                                       "ftp.storbinary('STOR HUBU150.txt', open('" +
                                       upload +
                                       "/HUBU150.txt', 'rb'))\n"
                                       "ftp.storbinary('STOR HUBU150.jpg', io.BytesIO(b'" +
                                       image + "'" + (image.empty() ? "" : " + str(n).encode()") +
                                       "))\n"
                                       "ftp.quit()\n" +
                                       dated);
  }

  // Runs until stdout holds `until`, for 60 s of real time at most.
  testing::ProcessResult Run(const std::string& until) {
    // At 600 times real speed one second is ten of the station's minutes, so the 60 s limit spans
    // 20:00 to 06:00.
    return RunProcess({testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(),
                       "--batch-runner", runner.string(), "--time-scale", "600", "--start-time",
                       "2026-12-14 20:00:00"},
                      "", 60000, {}, {SIGTERM}, 300, "drive C: is",
                      testing::Stdin::kClosedAfterInput, until);
  }
};

// The address is a marker that ForServer swaps for the server's own host.
constexpr const char* kLogin = "host 127.0.0.1\r\nuser station\r\npass secret\r\n";

// Follows one lost upload to its repair. Run 1 sends meteor 1; run 2 should send meteor 2 but
// sends nothing, so the server still holds meteor 1's snippet and the check names it; run 3 sends
// meteor 2 again and run 4 sends meteor 3.
TEST(UploadCheck, AMeteorThatDidNotArriveIsPublishedAgainAndThenIsOnTheServer) {
  TempDrive serverDrive;
  LoopbackFtpServer server(serverDrive.MakeDir("ftp"));
  // ncftpput would go to the login file's host; the check goes to FtpHost's, and says so.
  CheckedStation station(server, "host localhost\r\nuser station\r\npass secret\r\n", "2", 3);
  // Meteor 3's check is the last of the four expected, so stopping at it leaves them all in
  // stdout.
  const auto result = station.Run("upload check: meteor 3 ");
  EXPECT_EQ(result.exitCode, 0);
  // The mismatch lies in the settings, not in a meteor, so four checks must still give one note.
  EXPECT_EQ(LinesWith(Lines(result.out),
                      "note: C:\\Vantrel\\login.cfg names the host localhost, and FtpHost in "
                      "C:\\Vantrel\\Vantrel.ini names " +
                          server.host() + ": the upload check looks on " + server.host())
                .size(),
            1u)
      << result.out;
  const auto checks = LinesWith(Lines(result.out), "upload check: ");
  // Comparing the whole list pins the order and the number of checks as well as their words: a
  // repeated check or a meteor 3 taken before meteor 2 has arrived fails here.
  EXPECT_EQ(checks, (std::vector<std::string>{
                        "upload check: meteor 1 on the server",
                        "upload check: meteor 2 not on the server: HUBU150.txt on " +
                            server.host() + " holds meteor 1",
                        "upload check: meteor 2 on the server",
                        "upload check: meteor 3 on the server",
                    }))
      << result.out;
  // This runner does not empty the upload folder, so the last meteor's snippet is still there to
  // compare.
  EXPECT_EQ(ReadBytes(server.folder() / "HUBU150.txt"),
            station.drive.Read("Vantrel/upload/HUBU150.txt"));
  EXPECT_NE(result.out.find("01:03:00"), std::string::npos);
  const std::string report = station.drive.Read("Vantrel/journal/20261214.html");
  // The report counts meteors, not uploads: four runs for three meteors give 3 of 3. The failed
  // check must stay readable in it although the repeat succeeded.
  EXPECT_NE(report.find("<b>3 of 3</b>on the server"), std::string::npos);
  EXPECT_NE(report.find("not on the server: HUBU150.txt on " + server.host() + " holds meteor 1"),
            std::string::npos);
  EXPECT_EQ(result.out.find("secret"), std::string::npos);
  EXPECT_EQ(result.err.find("secret"), std::string::npos);
}

// An account that may write and list but not read: meteor 2's snippet has
// the size of meteor 1's, and only the file's time (MDTM) tells that the
// first upload of meteor 2 never came.
TEST(UploadCheck, AStaleSnippetOfTheSameSizeIsNotTakenForTheUploadOfAnother) {
  // The permissions leave out the letter r, so the check cannot fetch the snippet and read the
  // meteor's number in it.
  TempDrive serverDrive;
  LoopbackFtpServer server(serverDrive.MakeDir("ftp"), {"station", "secret", "elw"});
  // The final `true` dates the snippet as well as the image. At this time scale the runs can fall
  // within one real second, which MDTM could not tell apart; run 1's files are dated one second on
  // and run 3's three seconds on.
  CheckedStation station(server, kLogin, "2", 2, "JPEG image", "", true);
  // The full verdict is needed as the stop: "meteor 2" alone would already match the failed check
  // before it.
  const auto result = station.Run("upload check: meteor 2 on the server");
  const auto checks = LinesWith(Lines(result.out), "upload check: ");
  // Ends the test here on a wrong count, since the indexes below would otherwise run past the end.
  ASSERT_EQ(checks.size(), 3u) << result.out;
  EXPECT_EQ(checks[0], "upload check: meteor 1 on the server");
  // A search from the end limited to position 0 is a test for a prefix; what follows the bracket
  // is a time that differs from run to run.
  EXPECT_EQ(
      checks[1].rfind("upload check: meteor 2 not on the server: HUBU150.txt on " + server.host() +
                          " has the size of meteor 1's and was not written "
                          "since (",
                      0),
      0u)
      << checks[1];
  EXPECT_EQ(checks[2], "upload check: meteor 2 on the server");
}

TEST(UploadCheck, TheStationTellsWhyWhenTheServerCannotBeCheckedAndHoldsOnlyForTheServer) {
  struct Case {
    std::string what;
    LoopbackFtpServer::Account account;
    bool mute;
    bool down;
    std::string login;
    std::string image;
    std::string firstCheck;    // what the first meteor's check says, after "meteor 1 "
    std::string note;          // told once, when not empty
    bool serverFault = false;  // publishing holds at the meteor, which loses no try
    int replyDelayMs = 0;      // each of the server's replies that late
  };
  const LoopbackFtpServer::Account normal;
  const std::vector<Case> cases = {
      {"a wrong password", normal, false, false, "host 127.0.0.1\nuser station\npass wrong\n",
       "JPEG", "cannot be checked: " + FtpWords("login refused", kRefusedLogin), "", true},
      {"a server that is down", normal, false, true, kLogin, "JPEG",
       "cannot be checked: cannot connect to HOST (", "", true},
      {"a server that accepts and never answers", normal, true, false, kLogin, "JPEG",
       "cannot be checked: " + FtpWords("no answer", kOneSecond), "", true},
      {"an empty image", normal, false, false, kLogin, "",
       "not on the server: HUBU150.jpg is missing or empty on HOST", ""},
      {"an account that may write but not read",
       {"station", "secret", "elw"},
       false,
       false,
       kLogin,
       "JPEG",
       "on the server",
       "note: HOST does not let station read HUBU150.txt: 550 Not enough privileges."},
      {"an account that may only write",
       {"station", "secret", "ew"},
       false,
       false,
       kLogin,
       "JPEG",
       "not checked: HOST does not let station see HUBU150.txt",
       ""},
      // VerifyTimeout bounds each reply, not the whole check, which takes
      // longer than that here.
      {"a server slow at each reply within VerifyTimeout", normal, false, false, kLogin, "JPEG",
       "on the server", "", false, 450},
  };
  const auto withHost = [](std::string text, const std::string& host) {
    for (auto at = text.find("HOST"); at != std::string::npos; at = text.find("HOST"))
      text.replace(at, 4, host);
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDrive serverDrive;
    auto server = std::make_unique<LoopbackFtpServer>(serverDrive.MakeDir("ftp"), c.account,
                                                      c.mute, c.replyDelayMs);
    // Against a mute server the upload itself would hang: nothing is sent.
    CheckedStation station(*server, c.login, c.mute ? "1,2,3" : "", 2, c.image,
                           c.mute                ? "VerifyTimeout=1\r\n"
                           : c.replyDelayMs != 0 ? "VerifyTimeout=2\r\n"
                                                 : "");
    const std::string host = server->host();
    if (c.down) server.reset();
    // Until the next meteor is taken, or, with the server at fault, the held
    // check has been made again at ticks ten minutes on.
    const auto result = station.Run(c.serverFault ? "; it is checked again (20:1" : "Edit13: 2");
    EXPECT_EQ(result.exitCode, 0);
    const auto checks = LinesWith(Lines(result.out), "upload check: meteor 1 ");
    ASSERT_FALSE(checks.empty()) << result.out;
    EXPECT_EQ(checks.front().rfind(withHost("upload check: meteor 1 " + c.firstCheck, host), 0), 0u)
        << checks.front();
    if (!c.note.empty()) {
      EXPECT_EQ(LinesWith(Lines(result.out), withHost(c.note, host)).size(), 1u) << result.out;
    }
    // Publishing goes on, unless the server is at fault: then it holds at
    // meteor 1, whatever the number of ticks.
    EXPECT_EQ(LinesWith(Lines(result.out), "Edit13: 2").empty(), c.serverFault) << result.out;
    // A check that cannot see the server says nothing of the meteor: it is
    // not published again, and the check's line is told once.
    if (c.serverFault) {
      EXPECT_TRUE(LinesWith(Lines(result.out), "was published again").empty()) << result.out;
      EXPECT_EQ(checks.size(), 1u) << result.out;
    }
    EXPECT_EQ(result.out.find("pass wrong"), std::string::npos);
  }
}

// vantrel --status from outside a station: once it has ended, 2 from the file
// it left; with the drive's lock held, as a running station holds it, 0 or 1
// (the server down with Verify on) from that file.
TEST(StationStatus, TellsWhetherTheStationRunsAndHowItDoes) {
  for (const bool serverDown : {false, true}) {
    SCOPED_TRACE(serverDown ? "the server down" : "the server up");
    TempDrive serverDrive;
    auto server = std::make_unique<LoopbackFtpServer>(serverDrive.MakeDir("ftp"));
    CheckedStation station(*server, kLogin, "", 2);
    if (serverDown) server.reset();
    const std::string root = station.drive.root().string();
    const auto result = station.Run(serverDown ? "; it is checked again (20:1" : "Edit13: 2");
    EXPECT_EQ(result.exitCode, 0);
    // The file the station left: every field there, its state at the close.
    const std::string json = station.drive.Read("Vantrel/Vantrel.status.json");
    for (const char* field : {"\"version\"",
                              "\"station\": \"HUBU1\"",
                              "\"drive\"",
                              "\"started\"",
                              "\"state\": \"closing\"",
                              "\"stationTime\"",
                              "\"utcNow\"",
                              "\"night\": \"20261214\"",
                              "\"nightSpan\": \"2026-12-14/15\"",
                              "\"published\"",
                              "\"onServer\"",
                              "\"notChecked\"",
                              "\"waiting\"",
                              "\"oldestWaiting\"",
                              "\"oldestWaitingMeteor\"",
                              "\"delayMedianSeconds\"",
                              "\"lastLogCopy\"",
                              "\"lastUpload\"",
                              "\"lastCheck\"",
                              "\"lastFailure\"",
                              "\"publishingHeld\"",
                              "\"freeBytesOnC\""})
      EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
    const auto ended =
        RunProcess({testing::VantrelBinary(), "--status", "--drive-c", root}, "", 20000, {}, {});
    EXPECT_EQ(ended.exitCode, 2) << ended.out;
    EXPECT_NE(ended.out.find("No station runs on drive C: " + root + " (not running since "),
              std::string::npos)
        << ended.out;
    const auto asItIs = RunProcess(
        {testing::VantrelBinary(), "--status", "--json", "--drive-c", root}, "", 20000, {}, {});
    EXPECT_EQ(asItIs.out, json);
    // The drive's lock held, as by a station that runs with this status.
    auto lock = StationLock::Take(station.drive.root());
    ASSERT_TRUE(lock);
    const auto running =
        RunProcess({testing::VantrelBinary(), "--status", "--drive-c", root}, "", 20000, {}, {});
    EXPECT_EQ(running.exitCode, serverDown ? 1 : 0) << running.out;
    EXPECT_EQ(running.out.find("Publishing is held: the upload server: cannot connect to ") !=
                  std::string::npos,
              serverDown)
        << running.out;
    if (serverDown) continue;
    // A status that the running station has not written (it cannot, or not
    // yet): one of an earlier run, one of another drive, one too large.
    const auto statusFile = station.drive.root() / "Vantrel/Vantrel.status.json";
    const auto written = std::filesystem::last_write_time(statusFile);
    std::filesystem::last_write_time(statusFile, written - std::chrono::minutes(5));
    const auto old =
        RunProcess({testing::VantrelBinary(), "--status", "--drive-c", root}, "", 20000, {}, {});
    EXPECT_EQ(old.exitCode, 1) << old.out;
    EXPECT_NE(old.out.find("is not its status (it was last written 5 minutes ago, by a station "
                           "that started "),
              std::string::npos)
        << old.out;
    EXPECT_EQ(old.out.find("Nothing holds publishing"), std::string::npos) << old.out;
    std::string other = json;
    other.replace(other.find("\"drive\": \"") + 10, 1, "/elsewhere");
    station.drive.Write("Vantrel/Vantrel.status.json", other);
    const auto another =
        RunProcess({testing::VantrelBinary(), "--status", "--drive-c", root}, "", 20000, {}, {});
    EXPECT_EQ(another.exitCode, 1) << another.out;
    EXPECT_NE(another.out.find("is not its status (it names drive C: /elsewhere"),
              std::string::npos)
        << another.out;
    std::filesystem::resize_file(statusFile, std::uintmax_t{3} << 30);  // sparse: 3 GB
    const auto huge = RunProcess(
        {testing::VantrelBinary(), "--status", "--json", "--drive-c", root}, "", 20000, {}, {});
    EXPECT_EQ(huge.exitCode, 1);
    EXPECT_EQ(huge.out, "");
    EXPECT_NE(huge.err.find("holds more than 1 MB"), std::string::npos) << huge.err;
    // With no station running, another drive's file gives no time of this one's.
    station.drive.Write("Vantrel/Vantrel.status.json", other);
    lock.reset();
    const auto borrowed =
        RunProcess({testing::VantrelBinary(), "--status", "--drive-c", root}, "", 20000, {}, {});
    EXPECT_EQ(borrowed.exitCode, 2);
    EXPECT_NE(borrowed.out.find("No station runs on drive C: " + root +
                                " (its status file names drive C: /elsewhere"),
              std::string::npos)
        << borrowed.out;
    EXPECT_EQ(borrowed.out.find("not running since"), std::string::npos) << borrowed.out;
  }
}

// --check-upload writes a file, reads it back and deletes it, as an upload
// and its check would, and says what each step gave and what to mend.
TEST(CheckUpload, ProvesWhatTheUploadsNeedAndSaysWhatToMend) {
  struct Case {
    std::string what = "";
    std::string perm = "elradfmwMT";
    bool mute = false;
    bool filled = true;  // the login folder holds two files
    std::string login = kLogin;
    std::string settings = "";  // more of [Upload]
    std::string ftpHost = "";   // FtpHost, for the server's own host when empty
    std::optional<std::string> ftpScript = "station\r\nsecret\r\nbinary\r\n";  // none: missing
    std::vector<std::string> arguments = {};
    int exitCode = 0;
    std::vector<std::string> says = {};
  };
  const std::string kDelete = "Deleted it.";
  const std::vector<Case> cases = {
      {.what = "an account that may do everything",
       .says = {"Connected to HOST and logged in as station.",
                "Wrote the test file Vantrel_check.tmp (46 bytes) into the login folder.",
                "The server tells when it was written (MDTM 2",
                "Read it back whole.", kDelete, "The login folder holds 2 files: ",
                "x\\x1b]0;owned\\x07\\x1b[2J.txt", "The upload settings work."}},
      {.what = "an empty login folder",
       .filled = false,
       .says = {"The login folder holds 0 files.", "The upload settings work."}},
      {.what = "an account that may read and list only",
       .perm = "elr",
       .exitCode = 1,
       .says = {"HOST does not let station write into the login folder (550 ",
                "the uploads will fail. Give the account the right to upload, or mend user and "
                "pass in C:\\Vantrel\\login.cfg with an account that has it.",
                "Uploads to HOST will fail.", "The upload settings do not work yet."}},
      {.what = "an account that may only write",
       .perm = "ew",
       .says = {"Wrote the test file", "HOST does not let station read it back (550 ",
                "Could not delete it (550 ",
                "remove Vantrel_check.tmp from the login folder by hand",
                "HOST does not let station list the login folder (550 ",
                "The upload settings work."}},
      {.what = "a wrong password",
       .login = "host 127.0.0.1\nuser station\npass wrong\n",
       .ftpScript = "station\r\nwrong\r\nbinary\r\n",
       .exitCode = 1,
       .says = {FtpWords("login refused", kRefusedLogin) + "."}},
      {.what = "a server that never answers",
       .mute = true,
       .settings = "VerifyTimeout=1\r\n",
       .exitCode = 1,
       .says = {FtpWords("no answer", kOneSecond) +
                ": check that FtpHost in section [Upload] of "
                "C:\\Vantrel\\Vantrel.ini names the upload server, and that it runs."}},
      {.what = "a login file without a password",
       .login = "host 127.0.0.1\nuser station\n",
       .exitCode = 1,
       .says = {"C:\\Vantrel\\login.cfg has no pass line."}},
      {.what = "a control character in the password",
       .login = "host 127.0.0.1\nuser station\npass wrong\rsecret\n",
       .exitCode = 1,
       .says = {"C:\\Vantrel\\login.cfg: " +
                FtpWords("a control character",
                         {{"line", "3"}, {"key", "pass"}, {"character", "\\x0d"}}) +
                "."}},
      {.what = "the kit's login file",
       .login = "host 127.0.0.1\nuser STATION_USER\npass CHANGE_ME\n",
       .exitCode = 1,
       .says = {"C:\\Vantrel\\login.cfg still holds the station kit's placeholders "
                "(user STATION_USER, the kit's pass): mend user and pass in "
                "C:\\Vantrel\\login.cfg with the upload account."}},
      {.what = "the kit's host, given on the command line",
       .arguments = {"--ftp-host", "ftp.example.org"},
       .exitCode = 1,
       .says = {"The upload server is still the station kit's placeholder ftp.example.org "
                "(--ftp-host): set it to the network's upload server."}},
      // Refused in the station's own words, and never looked at.
      // The kit's placeholders, wherever the upload script's tools read them.
      {.what = "the kit's host in the login file",
       .login = "host ftp.example.org\r\nuser station\r\npass secret\r\n",
       .exitCode = 1,
       .says = {"C:\\Vantrel\\login.cfg: its host line still names the station kit's "
                "placeholder ftp.example.org, where ncftpput would send the uploads: set it to "
                "HOST."}},
      {.what = "the kit's user in the ftp script",
       .ftpScript = "STATION_USER\r\nsecret\r\nbinary\r\n",
       .exitCode = 1,
       .says = {"C:\\Vantrel\\Script_HUBU1.txt: line 1 still holds the station kit's "
                "placeholder user STATION_USER: put the upload account's user there."}},
      {.what = "the kit's password in the ftp script",
       .ftpScript = "station\r\nCHANGE_ME\r\nbinary\r\n",
       .exitCode = 1,
       .says = {"C:\\Vantrel\\Script_HUBU1.txt: line 2 still holds the station kit's "
                "placeholder password: put the upload account's password there."}},
      // What the upload script's two clients read must name one account on one server.
      {.what = "another password in the ftp script than in the login file",
       .ftpScript = "station\r\nsecret2\r\nbinary\r\n",
       .exitCode = 1,
       .says = {"C:\\Vantrel\\Script_HUBU1.txt: line 2 holds another password than "
                "C:\\Vantrel\\login.cfg: the upload script's ftp would log in with it and be "
                "refused."}},
      {.what = "another user in the ftp script",
       .ftpScript = "hubu\r\nsecret\r\nbinary\r\n",
       .exitCode = 1,
       .says = {"C:\\Vantrel\\Script_HUBU1.txt: line 1 holds another user (hubu) than "
                "C:\\Vantrel\\login.cfg"}},
      {.what = "another host in the login file than FtpHost",
       .login = "host other.example.net\r\nuser station\r\npass secret\r\n",
       .exitCode = 1,
       .says = {"C:\\Vantrel\\login.cfg names the host other.example.net, and FtpHost in "
                "section [Upload] of C:\\Vantrel\\Vantrel.ini names HOST: ncftpput would upload "
                "to the one, and the upload check look on the other."}},
      {.what = "the kit as it comes: every placeholder told in one run",
       .login = "host ftp.example.org\r\nuser STATION_USER\r\npass CHANGE_ME\r\n",
       .ftpHost = "ftp.example.org",
       .ftpScript = "STATION_USER\r\nCHANGE_ME\r\nbinary\r\n",
       .exitCode = 1,
       .says = {"The upload server is still the station kit's placeholder ftp.example.org",
                "C:\\Vantrel\\login.cfg still holds the station kit's placeholders",
                "C:\\Vantrel\\login.cfg: its host line still names the station kit's",
                "C:\\Vantrel\\Script_HUBU1.txt: line 1 still holds the station kit's",
                "C:\\Vantrel\\Script_HUBU1.txt: line 2 still holds the station kit's",
                "The upload settings do not work yet."}},
      {.what = "no ftp script",
       .ftpScript = std::nullopt,
       .exitCode = 1,
       .says = {"C:\\Vantrel\\Script_HUBU1.txt is missing: the upload script's ftp has no "
                "commands to send the meteor"}},
      {.what = "a host with a port",
       .ftpHost = "HOST:2121",
       .exitCode = 1,
       .says = {"The upload server \"HOST:2121\" (FtpHost in section [Upload] of "
                "C:\\Vantrel\\Vantrel.ini, or --ftp-host) is not a host name: it names a port "
                "(:2121), which the upload script cannot follow"}},
      {.what = "a host that would reach into the FTP client's address",
       .ftpHost = "HOST/evil?x",
       .exitCode = 1,
       .says = {"is not a host name: it has the character '/'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDrive serverDrive;
    const auto folder = serverDrive.MakeDir("ftp");
    if (c.filled) {
      serverDrive.Write("ftp/HUBU150.txt", "old");
      // A name in the listing that would retitle and clear the terminal.
      serverDrive.Write("ftp/x\x1b]0;owned\x07\x1b[2J.txt", "");
    }
    LoopbackFtpServer server(folder, {"station", "secret", c.perm}, c.mute);
    const auto withHost = [&](std::string text) {
      for (auto at = text.find("HOST"); at != std::string::npos; at = text.find("HOST", at + 1))
        text.replace(at, 4, server.host());
      return text;
    };
    TempDrive drive;
    const std::string ftpHost = c.ftpHost.empty() ? server.host() : withHost(c.ftpHost);
    drive.LayOutStation("HUBU1", "20261214", ftpHost);
    drive.Write("Vantrel/Vantrel.ini", "[Upload]\r\nFtpHost=" + ftpHost + "\r\n" + c.settings);
    drive.Write("Vantrel/login.cfg", ForServer(c.login, server));
    if (c.ftpScript)
      drive.Write("Vantrel/Script_HUBU1.txt", *c.ftpScript);
    else
      std::filesystem::remove(drive.root() / "Vantrel/Script_HUBU1.txt");
    std::vector<std::string> command = {testing::VantrelBinary(), "--check-upload", "--drive-c",
                                        drive.root().string()};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const auto result = RunProcess(command, "", 20000, {}, {});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
    for (const std::string& says : c.says)
      EXPECT_NE(result.out.find(withHost(says)), std::string::npos) << says << "\n" << result.out;
    EXPECT_EQ(result.out.find("wrong"), std::string::npos);
    EXPECT_EQ(result.out.find("secret"), std::string::npos);
    for (const char byte : result.out)
      EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20) << result.out;
    // What the check wrote is gone again wherever the account may delete.
    if (c.perm.find('d') != std::string::npos) {
      EXPECT_FALSE(std::filesystem::exists(folder / "Vantrel_check.tmp"));
    }
  }
}

}  // namespace
}  // namespace vantrel
