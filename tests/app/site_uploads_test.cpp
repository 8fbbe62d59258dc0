#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/status_file.h"
#include "console/station_paths.h"
#include "platform/text/text_encoding.h"
#include "support/evening_station.h"
#include "support/message_facts.h"
#include "support/metrec_log.h"
#include "support/snapshot_bmp.h"

namespace vantrel {
namespace {

using testing::GoldenMessage;

std::string Failure(const std::string& key) {
  return GoldenMessage("site_upload_failures", key);
}

constexpr const char* kStatusName = "HUBU1_status.json";
constexpr const char* kUploadScriptPath = "C:\\Vantrel\\FTP_Sidral.bat";
const std::string kStore = "STOR HUBU1_status.json.tmp";
const std::string kRename = "RNFR HUBU1_status.json.tmp RNTO HUBU1_status.json";

std::size_t CountIn(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

StationSettings StatusUp() {
  StationSettings settings;
  settings.statusUpload = true;
  return settings;
}

// The evening station with the status going up to the fake server.
class SiteUploadsTest : public testing::EveningStation {
 public:
  using EveningStation::station;
  explicit SiteUploadsTest(StationSettings settings = StatusUp()) : EveningStation(settings) {
    station.drive.Write("Vantrel/login.cfg",
                        "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n");
  }
  testing::FakeFtpConnector::Writes& server() { return *station.ftp.writes; }
  std::size_t Count(const std::string& request) {
    const auto requests = server().Requests();
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), request));
  }
  std::optional<StationHealth> StatusOnServer() {
    const auto bytes = server().File(kStatusName);
    return bytes ? ParseStatusJson(*bytes) : std::nullopt;
  }
  std::size_t Notes(const std::string& note) {
    return static_cast<std::size_t>(
        std::count(station.view.notes.begin(), station.view.notes.end(), note));
  }
  std::size_t NotesWith(const std::string& part) {
    return static_cast<std::size_t>(
        std::count_if(station.view.notes.begin(), station.view.notes.end(),
                      [&](const std::string& n) { return n.find(part) != std::string::npos; }));
  }
  void WriteMeteors(int count) {
    std::string log = testing::LogHeader();
    for (int n = 1; n <= count; ++n)
      log += testing::SporadicEntry(n, "20:0" + std::to_string(n) + ":00");
    WriteLog(log);
  }
  std::size_t UploadLaunches() {
    const auto paths = Launches();
    return static_cast<std::size_t>(std::count(paths.begin(), paths.end(), kUploadScriptPath));
  }
};

TEST_F(SiteUploadsTest, TheStatusGoesUpAtStartEachPeriodAndAtCloseNeverHalfWritten) {
  StartNight();
  EXPECT_EQ(server().Requests(), (std::vector<std::string>{kStore, kRename}));
  ASSERT_TRUE(StatusOnServer());
  EXPECT_EQ(StatusOnServer()->station, "HUBU1");
  EXPECT_EQ(StatusOnServer()->state, "running");

  station.RunFor(30 * 60000);
  // At start, then at 10, 20 and 30 minutes, each stored whole and renamed.
  EXPECT_EQ(Count(kRename), 4u);
  const auto requests = server().Requests();
  for (std::size_t i = 0; i < requests.size(); ++i)
    EXPECT_EQ(requests[i], i % 2 ? kRename : kStore) << i;
  EXPECT_EQ(StatusOnServer()->night, "20261214");
  EXPECT_FALSE(server().File(std::string(kStatusName) + ".tmp"));

  // At close, after the exit script has been launched.
  std::size_t requestsAtExit = 0;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path == kExitScript) requestsAtExit = server().Requests().size();
  };
  station.loop().Close();
  EXPECT_EQ(requestsAtExit, 8u);
  EXPECT_EQ(Count(kRename), 5u);
  EXPECT_EQ(StatusOnServer()->state, "closing");
  EXPECT_EQ(station.ftp.accounts.front().user, "hubu");
}

// When the session ends there is time for the exit script only.
TEST_F(SiteUploadsTest, AClosingSessionHasNoTimeForTheStatus) {
  StartNight();
  station.loop().CloseAtOnce();
  EXPECT_EQ(Count(kRename), 1u) << "only the one at start";
  EXPECT_EQ(station.launcher.Paths().back(), kExitScript);
}

// A server that will not rename onto a file: the status is written over in
// place, and the one there is never deleted first (a failure would leave none).
TEST_F(SiteUploadsTest, AServerThatWillNotRenameOntoAFileHasItWrittenOverInPlace) {
  server().renameOntoFileRefused = true;
  StartNight();
  station.RunFor(10 * 60000);
  EXPECT_EQ(server().Requests(),
            (std::vector<std::string>{kStore, kRename, kStore, kRename, "STOR HUBU1_status.json",
                                      "DELE HUBU1_status.json.tmp"}));
  EXPECT_TRUE(StatusOnServer());
  EXPECT_FALSE(server().File(std::string(kStatusName) + ".tmp"));
}

// Never while an upload script runs: the status waits for its end.
TEST_F(SiteUploadsTest, TheStatusWaitsWhileAnUploadScriptRuns) {
  station.launcher.keepRunning.insert(kUploadScriptPath);
  StartNight();
  WriteMeteors(1);
  station.RunFor(15 * 60000);
  EXPECT_EQ(UploadLaunches(), 1u);
  EXPECT_EQ(Count(kRename), 1u) << "only the one at start";
  station.launcher.FinishAll();
  station.RunFor(10000);
  EXPECT_EQ(Count(kRename), 2u);
}

// An upload tick that comes while the status is in flight goes first: the
// status gives way, and goes up in a turn to come.
TEST_F(SiteUploadsTest, AnUploadTickTakesPrecedenceOverTheStatusInFlight) {
  station.uploadWorkInline = false;
  server().Hold(true);
  StartNight();
  ASSERT_TRUE(form().SiteUploading().Running());
  WriteMeteors(1);
  UploadTick();
  EXPECT_EQ(UploadLaunches(), 1u);
  server().Hold(false);
  station.uploadWorkInline = true;
  station.RunFor(1000);
  EXPECT_EQ(server().Requests(), (std::vector<std::string>{kStore, kRename}));
}

// A server so slow that each status upload is still in flight when the next
// upload tick comes, which took precedence: past two periods without a
// status, that is told once, and the status goes up before the next meteor.
TEST_F(SiteUploadsTest, AStatusThatUploadTicksKeepOutIsToldAndGoesUpFirst) {
  station.uploadWorkInline = false;
  server().Hold(true);
  StartNight();
  WriteMeteors(2);
  station.RunFor(25 * 60000);  // two periods of 10 minutes and more
  EXPECT_EQ(NotesWith("the status has not gone up for "), 1u);
  EXPECT_NE(station.view.status.find("the status has not gone up for"), std::string::npos)
      << station.view.status;
  server().Hold(false);
  station.uploadWorkInline = true;
  station.RunFor(10 * 60000);
  EXPECT_TRUE(StatusOnServer());
  EXPECT_EQ(UploadLaunches(), 2u) << "publishing goes on after it";
  EXPECT_EQ(NotesWith("the status has not gone up for "), 1u);
  EXPECT_EQ(station.view.status.find("the status has not gone up for"), std::string::npos);
}

StationSettings StatusUpCatchingUp() {
  StationSettings settings = StatusUp();
  settings.catchUp = true;
  return settings;
}

class CatchUpSiteUploadsTest : public SiteUploadsTest {
 protected:
  CatchUpSiteUploadsTest() : SiteUploadsTest(StatusUpCatchingUp()) {}
};

// A catch-up tick, which comes early, waits for the status in flight.
TEST_F(CatchUpSiteUploadsTest, AnEarlyTickWaitsForTheStatusInFlight) {
  station.uploadWorkInline = false;
  server().Hold(true);
  StartNight();
  WriteMeteors(3);
  UploadTick();  // meteor 1 goes first; the status goes up again after it, and is held
  ASSERT_EQ(UploadLaunches(), 1u);
  ASSERT_TRUE(form().SiteUploading().Running());
  station.RunFor(60000);
  EXPECT_EQ(UploadLaunches(), 1u) << "the early tick waits";
  const std::int64_t released = station.NowMs();
  server().Hold(false);
  station.uploadWorkInline = true;
  station.RunFor(30000);
  EXPECT_EQ(UploadLaunches(), 3u);
  std::vector<std::int64_t> at;
  for (const auto& launch : station.launcher.launches)
    if (launch.path == kUploadScriptPath) at.push_back(launch.atMs);
  ASSERT_GE(at.size(), 2u);
  EXPECT_GE(at[1], released);
  EXPECT_LE(at[1], released + 15000) << "at once, after the log copy's wait";
  EXPECT_EQ(Count(kRename), 1u);
}

// A failure is told once until it works again, on the status line while it
// lasts, and costs no meteor anything.
struct FailureCase {
  const char* name;
  std::function<void(SiteUploadsTest&)> fault, mend;
  std::function<std::string()> why;
};

class SiteUploadFailureTest : public SiteUploadsTest,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SiteUploadFailureTest, IsToldOnceAndCostsNoMeteor) {
  GetParam().fault(*this);
  StartNight();
  WriteMeteors(3);
  station.RunFor(30 * 60000);
  EXPECT_EQ(UploadLaunches(), 3u);
  EXPECT_EQ(NotesWith("the status upload failed: "), 1u);
  const std::string why = GetParam().why();
  const std::string told = GoldenMessage("site_upload_notes", "the status failed", {{"why", why}});
  EXPECT_EQ(Notes(told), 1u) << ::testing::PrintToString(station.view.notes);
  EXPECT_NE(station.view.status.find("status upload failed: " + why), std::string::npos)
      << station.view.status;
  GetParam().mend(*this);
  station.RunFor(10 * 60000);
  EXPECT_EQ(NotesWith("the status upload works again"), 1u);
  EXPECT_EQ(station.view.status.find("status upload"), std::string::npos) << station.view.status;
  EXPECT_TRUE(StatusOnServer());
  for (const std::string& note : station.view.notes)
    EXPECT_EQ(note.find("s3cret"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SiteUploadFailureTest,
    ::testing::Values(
        FailureCase{"WriteRefused",
                    [](SiteUploadsTest& s) { s.server().refusal = "553 Could not create file."; },
                    [](SiteUploadsTest& s) { s.server().refusal.reset(); },
                    [] { return Failure("a store refused"); }},
        FailureCase{"LoginRefused",
                    [](SiteUploadsTest& s) {
                      s.station.ftp.loginFailure =
                          FtpFailure(FtpFailure::Kind::kLogin, "530 Login incorrect.");
                    },
                    [](SiteUploadsTest& s) { s.station.ftp.loginFailure.reset(); },
                    [] {
                      return GoldenMessage(
                          "ftp_words", "login refused",
                          {{"host", "ftp.station.net"}, {"reply", "530 Login incorrect."}});
                    }},
        FailureCase{"NoLoginFile",
                    [](SiteUploadsTest& s) { s.station.drive.Remove("Vantrel/login.cfg"); },
                    [](SiteUploadsTest& s) {
                      s.station.drive.Write("Vantrel/login.cfg",
                                            "host ftp.station.net\nuser hubu\npass s\n");
                    },
                    [] { return Failure("no login file"); }},
        FailureCase{"OutOfMemory", [](SiteUploadsTest& s) { s.station.ftp.outOfMemory = true; },
                    [](SiteUploadsTest& s) { s.station.ftp.outOfMemory = false; },
                    [] { return Failure("out of memory"); }}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

StationSettings ReportUp() {
  StationSettings settings;
  settings.reportUpload = settings.journal = true;
  return settings;
}

class ReportUploadTest : public SiteUploadsTest {
 protected:
  ReportUploadTest() : SiteUploadsTest(ReportUp()) {}
};

// The night report goes up after a publication, at most every ten minutes,
// standing alone: its snapshots embedded, nothing linked to the station.
TEST_F(ReportUploadTest, GoesUpAfterAPublicationAtMostEveryTenMinutes) {
  const std::string rename = "RNFR HUBU1_report.html.tmp RNTO HUBU1_report.html";
  StartNight();
  for (const char* snapshot : {"200100", "200200", "200300"})
    station.drive.Write(std::string("metrec/data/20261214/") + snapshot + ".bmp",
                        testing::GreySnapshotBmp(768, 576));
  station.RunFor(60000);
  EXPECT_EQ(Count(rename), 0u) << "nothing published yet";
  WriteMeteors(3);
  station.RunFor(6 * 60000);  // the three published, one each upload tick
  EXPECT_EQ(UploadLaunches(), 3u);
  EXPECT_EQ(Count(rename), 1u);
  station.RunFor(10 * 60000);
  EXPECT_EQ(Count(rename), 2u);
  const std::string page = server().File("HUBU1_report.html").value_or("");
  EXPECT_EQ(CountIn(page, "<tr class=\"meteor\">"), 3u);
  EXPECT_EQ(CountIn(page, "src=\"data:image/jpeg;base64,"), 3u);
  EXPECT_EQ(CountIn(page, "href="), 0u);
  EXPECT_EQ(Count("STOR HUBU1_status.json.tmp"), 0u) << "the status is a setting of its own";
}

// The site's copies name no folder of this machine: not the one that stands
// for drive C:, in the status's fields or the report's events.
class BothSiteFilesTest : public SiteUploadsTest {
 protected:
  BothSiteFilesTest() : SiteUploadsTest([] {
    StationSettings settings = ReportUp();
    settings.statusUpload = true;
    return settings;
  }()) {}
};

// A busy night with the kit's pace (an upload tick every 30 s, a check of
// up to 20 s, scripts of 22 s): each tick gives the site uploads a turn of
// their own, so the status goes up every period within one upload tick, and
// the report within ten minutes of a publication, and nothing is overdue.
class BusyNightTest : public SiteUploadsTest, public ::testing::WithParamInterface<bool> {
 protected:
  BusyNightTest() : SiteUploadsTest([] {
    StationSettings settings = ReportUp();
    settings.statusUpload = true;
    settings.verifyUpload = GetParam();
    return settings;
  }()) {}
};

TEST_P(BusyNightTest, TheSiteFilesGoUpInTheirTime) {
  station.drive.Write("Vantrel/login.cfg", "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n");
  station.ftp.uploadFolder = station.fileSystem.HostPath("C:\\Vantrel\\upload");
  station.launcher.runsForMs[kUploadScriptPath] = 22000;
  StartNight();
  ASSERT_TRUE(form().OperatorEdit(ControlId::Edit11, "30"));
  std::string log = testing::LogHeader();
  for (int n = 1; n <= 120; ++n)
    log += testing::SporadicEntry(n, "20:" + std::string(n / 2 < 10 ? "0" : "") +
                                         std::to_string(n / 2) + (n % 2 ? ":00" : ":30"));
  WriteLog(log);
  const std::string statusUp = "RNFR HUBU1_status.json.tmp RNTO HUBU1_status.json";
  const std::string reportUp = "RNFR HUBU1_report.html.tmp RNTO HUBU1_report.html";
  std::vector<std::int64_t> statusAt, reportAt;
  std::optional<std::int64_t> firstPublished;
  for (int second = 0; second < 60 * 60; ++second) {
    station.RunFor(1000);
    if (!firstPublished && UploadLaunches() > 0) firstPublished = station.NowMs();
    if (Count(statusUp) > statusAt.size()) statusAt.push_back(station.NowMs());
    if (Count(reportUp) > reportAt.size()) reportAt.push_back(station.NowMs());
  }
  ASSERT_GE(UploadLaunches(), 40u) << "a busy night";
  ASSERT_GE(statusAt.size(), 6u);
  for (std::size_t i = 1; i < statusAt.size(); ++i)
    EXPECT_LE(statusAt[i] - statusAt[i - 1], (600 + 30) * 1000) << "status upload " << i;
  ASSERT_TRUE(firstPublished);
  ASSERT_FALSE(reportAt.empty());
  EXPECT_LE(reportAt.front() - *firstPublished, (600 + 30) * 1000);
  for (std::size_t i = 1; i < reportAt.size(); ++i)
    EXPECT_LE(reportAt[i] - reportAt[i - 1], (600 + 30) * 1000) << "report upload " << i;
  EXPECT_EQ(NotesWith("the status has not gone up for "), 0u);
}

INSTANTIATE_TEST_SUITE_P(CheckedOrNot, BusyNightTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Checked" : "NotChecked"; });

TEST_F(BothSiteFilesTest, NameNoFolderOfThisMachine) {
  StartNight();
  const std::string root = Utf8FromPath(station.fileSystem.HostPath("C:\\"));
  ASSERT_GT(root.size(), 3u);
  form().ReportFailure("cannot read " + root + "/Vantrel/held.txt: denied");
  WriteMeteors(1);
  station.RunFor(11 * 60000);
  const std::string status = server().File(kStatusName).value_or("");
  const std::string page = server().File("HUBU1_report.html").value_or("");
  ASSERT_NE(status.find("held.txt"), std::string::npos) << status;
  ASSERT_NE(page.find("held.txt"), std::string::npos) << page;
  for (const std::string* copy : {&status, &page}) {
    EXPECT_EQ(copy->find(root), std::string::npos) << *copy;
    EXPECT_NE(copy->find("cannot read C:/Vantrel/held.txt"), std::string::npos) << *copy;
  }
  EXPECT_EQ(StatusOnServer()->drive, "");
}

// A report that cannot be made is a failure of its upload, never of the station.
TEST_F(ReportUploadTest, AReportThatCannotBeMadeIsToldOnce) {
  StartNight();
  WriteMeteors(1);
  station.fileSystem.failOpen["20261214.txt"] = kAccessDenied;  // the journal
  station.RunFor(3 * 60000);
  EXPECT_EQ(UploadLaunches(), 1u);
  EXPECT_EQ(Notes(GoldenMessage("site_upload_notes", "the report failed",
                                {{"why", Failure("a report that cannot be made")}})),
            1u)
      << (station.view.notes.empty() ? "" : station.view.notes.back());
  EXPECT_FALSE(server().File("HUBU1_report.html"));
}

TEST(SiteUploadsOff, NothingOfThemRunsWithoutTheSetting) {
  testing::VirtualStation station;
  station.LayOutStation("HUBU1");
  station.drive.MakeDir("metrec/data/20261214");
  station.drive.Write("Vantrel/login.cfg", "host ftp.station.net\nuser hubu\npass s\n");
  station.form().Start();
  station.RunFor(30 * 60000);
  station.loop().Close();
  EXPECT_EQ(station.ftp.opens, 0);
  EXPECT_TRUE(station.ftp.writes->Requests().empty());
}

}  // namespace
}  // namespace vantrel
