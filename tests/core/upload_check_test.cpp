#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "console/pipeline/upload_check.h"
#include "publish/image_digest.h"
#include "console/records/ledger_summary.h"
#include "console/records/publication_ledger.h"
#include "console/records/server_fault_words.h"
#include "console/station_paths.h"
#include "console/records/upload_misses.h"
#include "support/evening_station.h"
#include "support/message_facts.h"
#include "support/metrec_log.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::CheckVerdicts;
using testing::GoldenMessage;

std::string FtpWords(const std::string& key,
                     const std::map<std::string, std::string>& blanks = {}) {
  return GoldenMessage("ftp_words", key, blanks);
}
using testing::SporadicEntry;
using testing::VirtualStation;

constexpr const char* kUploadScriptPath = "C:\\Vantrel\\FTP_Sidral.bat";

StationSettings Checked(bool catchUp = false) {
  StationSettings settings;
  settings.verifyUpload = true;
  settings.journal = settings.report = true;
  settings.catchUp = catchUp;
  return settings;
}

// The evening station, started, whose uploads are checked on the fake
// server, which receives each upload unless told it is lost.
class UploadCheckTest : public testing::EveningStation {
 protected:
  explicit UploadCheckTest(StationSettings settings = Checked()) : EveningStation(settings) {
    station.drive.Write("Vantrel/login.cfg",
                        "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n");
    station.ftp.uploadFolder = station.fileSystem.HostPath("C:\\Vantrel\\upload");
    form().Start();
    station.RunUntilTick(ControlId::Timer2);
  }

  void WriteMeteors(int count) {
    std::string log = testing::LogHeader();
    for (int n = 1; n <= count; ++n) log += SporadicEntry(n, "20:0" + std::to_string(n) + ":00");
    station.drive.WriteMetRecLog(log);
  }
  std::vector<std::int64_t> UploadLaunches() {
    std::vector<std::int64_t> at;
    for (const auto& launch : station.launcher.launches)
      if (launch.path == kUploadScriptPath) at.push_back(launch.atMs);
    return at;
  }
  std::size_t ErrorsWith(const std::string& part) {
    return static_cast<std::size_t>(
        std::count_if(station.view.errors.begin(), station.view.errors.end(),
                      [&](const std::string& e) { return e.find(part) != std::string::npos; }));
  }
};

class CatchUpCheckTest : public UploadCheckTest {
 protected:
  CatchUpCheckTest() : UploadCheckTest(Checked(true)) {}
};

TEST_F(UploadCheckTest, EachUploadIsCheckedAndAStaleSnippetNamesItsMeteor) {
  station.ftp.lost = {2};
  station.clock.utcOffsetMinutes = 0;
  WriteMeteors(3);
  station.RunFor(10 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks),
            (std::vector<std::string>{"1 on", "2 missing", "2 on", "3 on"}));
  EXPECT_EQ(station.view.checks[1],
            GoldenMessage("upload_check_lines", "snippet of another meteor"));
  // Published again without a second line in the upload list.
  EXPECT_EQ(look().Lines(ControlId::ListBox3).size(), 3u);
  EXPECT_EQ(station.ftp.accounts.front().user, "hubu");
  EXPECT_EQ(station.ftp.accounts.front().password, "s3cret");
  const std::string journal = station.drive.Read("Vantrel/journal/20261214.txt");
  EXPECT_NE(journal.find("upload check: meteor 3 on the server"), std::string::npos);
  EXPECT_EQ(journal.find("s3cret"), std::string::npos);
  EXPECT_NE(station.view.status.find("meteor 3 of 20:03:00 is on the server ("), std::string::npos)
      << station.view.status;
  // The report counts meteors, not uploads.
  const std::string report = station.drive.Read("Vantrel/journal/20261214.html");
  EXPECT_NE(report.find("id=\"published\"><b>3</b>"), std::string::npos);
  EXPECT_NE(report.find("id=\"on-server\"><b>3 of 3</b>"), std::string::npos);
  EXPECT_NE(report.find("on the server at the 2nd upload"), std::string::npos);
  EXPECT_NE(report.find("id=\"delays\">From MetRec's log to the upload: median "),
            std::string::npos);
}

// The counts of the status stay counts whatever the operator types.
TEST_F(UploadCheckTest, TheMeteorsNotCheckedAreNeverMoreThanThosePublished) {
  WriteMeteors(2);
  station.RunFor(6 * 60000);
  ASSERT_EQ(form().Health().onServer, 2u);
  form().OperatorEdit(ControlId::Edit13, "1");
  const StationHealth health = form().Health();
  EXPECT_LE(health.notChecked, health.published);
}

// A station stopped after a meteor's upload, before its check, checks it
// after the restart, from what the ledger holds of the meteor.
TEST_F(UploadCheckTest, ACheckThatARestartCutShortIsDoneAfterIt) {
  station.launcher.keepRunning.insert(kUploadScriptPath);
  WriteMeteors(2);
  UploadTick();
  ASSERT_TRUE(form().Publishing().CheckPending());
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  station.launcher.FinishAll();
  station.launcher.keepRunning.clear();
  station.RunFor(10 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks), (std::vector<std::string>{"1 on", "2 on"}));
  EXPECT_EQ(UploadLaunches().size(), 2u);
}

// A restart before tonight's data folder is there (MetRec not started yet,
// a network drive late): the window does not show the night's span yet, and
// the check compares with the snippet as it was written.
TEST_F(UploadCheckTest, ACheckAfterARestartBeforeTheNightFolderIsThereComparesWithWhatWasWritten) {
  station.launcher.keepRunning.insert(kUploadScriptPath);
  WriteMeteors(1);
  UploadTick();
  ASSERT_TRUE(form().Publishing().CheckPending());
  station.drive.RemoveAll("metrec/data/20261214");
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  ASSERT_FALSE(form().NightDirectoryFound);
  station.launcher.FinishAll();
  station.launcher.keepRunning.clear();
  station.RunFor(5 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks), (std::vector<std::string>{"1 on"}));
  EXPECT_EQ(UploadLaunches().size(), 1u);
}

// The image that a check found on the server outlasts a restart in the
// ledger: the next meteor's upload, whose image did not arrive, does not pass
// on the last one's, though the server dates both alike.
TEST_F(UploadCheckTest, AnEarlierMeteorsImageIsKnownForItAfterARestart) {
  station.clock.utcOffsetMinutes = 0;
  station.ftp.uploadTime = "20261214200500";
  station.ftp.snippetTimeTold = true;
  station.ftp.imageLost = {2};
  WriteMeteors(1);
  station.RunFor(3 * 60000);
  ASSERT_EQ(CheckVerdicts(station.view.checks), (std::vector<std::string>{"1 on"}));
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  station.ftp.uploadTime = "20261214200530";
  WriteMeteors(2);
  station.RunFor(10 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks),
            (std::vector<std::string>{"1 on", "2 missing", "2 on"}));
  EXPECT_NE(station.view.checks[1].find("the image that the check before found"),
            std::string::npos)
      << station.view.checks[1];
}

// A script that ended while the station was stopped: its upload check tells
// whether the meteor is on the server, not a word that it counts as sent.
TEST_F(UploadCheckTest, AScriptThatEndedWhileTheStationWasStoppedIsCheckedNotCountedAsSent) {
  station.launcher.keepRunning.insert(kUploadScriptPath);
  station.ftp.lost = {1};
  WriteMeteors(1);
  UploadTick();
  station.Stop();
  station.launcher.FinishAll();
  station.launcher.keepRunning.clear();
  station.StartAgain();
  station.RunFor(10 * 60000);
  for (const std::string& note : station.view.notes)
    EXPECT_EQ(note.find("counts as sent"), std::string::npos) << note;
  EXPECT_EQ(CheckVerdicts(station.view.checks), (std::vector<std::string>{"1 missing", "1 on"}));
}

// A step taken while the ledger is held open (a backup) is kept once it can
// be written, in its order: a restart then knows the meteor is on the server.
TEST_F(UploadCheckTest, AStepTakenWhileTheLedgerIsHeldOpenIsKeptLater) {
  WriteMeteors(2);
  station.launcher.keepRunning.insert(kUploadScriptPath);
  UploadTick();
  station.fileSystem.failOpen["20261214.ledger"] = kSharingViolation;
  station.launcher.FinishAll();
  station.launcher.keepRunning.clear();
  while (station.view.checks.empty()) station.RunFor(1000);
  station.fileSystem.failOpen.clear();
  station.RunFor(5 * 60000);
  const std::string ledger = station.drive.Read("Vantrel/journal/20261214.ledger");
  const auto checked = ledger.find("\tchecked\t1\t200100\ton the server");
  const auto next = ledger.find("\tintended\t2\t");
  ASSERT_NE(checked, std::string::npos) << ledger;
  EXPECT_LT(checked, next);
  EXPECT_EQ(SummarizeLedgerText(ledger).onServer.size(), 2u);
}

// A restart whose ledger is held open at first goes on from it once it can be
// read: the check it left pending is made before the next meteor goes up.
TEST_F(UploadCheckTest, ACheckPendingInALedgerReadLateIsMadeBeforeTheNextMeteor) {
  station.launcher.keepRunning.insert(kUploadScriptPath);
  WriteMeteors(2);
  UploadTick();
  station.Stop();
  station.launcher.FinishAll();
  station.launcher.keepRunning.clear();
  station.fileSystem.failOpen["20261214.ledger"] = kSharingViolation;
  station.StartAgain();
  station.RunUntilTick(ControlId::Timer2);
  station.fileSystem.failOpen.clear();
  station.RunFor(10 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks), (std::vector<std::string>{"1 on", "2 on"}));
  EXPECT_EQ(UploadLaunches().size(), 2u);
}

// An account that may write and list but not read: a snippet of the size of
// the one before counts only when the server's time says it was written since.
TEST_F(UploadCheckTest, AStaleSnippetOfTheSameSizeIsNotTakenForTheUpload) {
  station.ftp.readable = false;
  station.ftp.lost = {2};
  WriteMeteors(2);
  station.RunFor(10 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks),
            (std::vector<std::string>{"1 on", "2 missing", "2 on"}));
  EXPECT_EQ(station.view.checks[1],
            GoldenMessage("upload_check_lines", "stale snippet of the same size"));
}

// The upload's start counts in UT as it was when the script started: the
// clock put back an hour (the end of daylight saving) before the check never
// makes the image, written just after the start, look older than the upload.
TEST_F(UploadCheckTest, AChangeOfTheClocksOffsetBeforeTheCheckMovesNotTheUploadsStart) {
  station.ftp.snippetTimeTold = false;
  station.ftp.uploadTime = "20261214180300";  // the upload of 20:02 local, at UT+2
  station.clock.utcOffsetMinutes = 120;
  WriteMeteors(1);
  station.launcher.keepRunning.insert(kUploadScriptPath);
  UploadTick();
  ASSERT_EQ(UploadLaunches().size(), 1u);
  station.clock.utcOffsetMinutes = 60;
  station.launcher.FinishAll();
  station.launcher.keepRunning.clear();
  station.RunFor(60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks), std::vector<std::string>{"1 on"});
  const std::string ledger = station.drive.Read("Vantrel/journal/20261214.ledger");
  EXPECT_NE(ledger.find(", UT 202612141"), std::string::npos) << ledger;
}

// An image that an earlier upload left (the converter missing): the snippet
// is this meteor's, the image is not, and the meteor is not on the server.
TEST_F(UploadCheckTest, AnImageThatTheUploadDidNotWriteIsNotTakenForIts) {
  station.clock.utcOffsetMinutes = 0;
  WriteMeteors(2);
  UploadTick();
  station.RunFor(30000);
  station.ftp.uploadTime = "20261214000001";  // the image stays meteor 1's
  station.ftp.snippetTimeTold = false;
  UploadTick();
  station.RunFor(30000);
  ASSERT_GE(station.view.checks.size(), 2u);
  EXPECT_EQ(CheckVerdicts(station.view.checks)[0], "1 on");
  EXPECT_EQ(station.view.checks[1], GoldenMessage("upload_check_lines", "image not written since"));
}

TEST(LedgerIntentDetail, HoldsTheWitnessAndTheSpanAndReadsAnEarlierVersionsWitness) {
  for (const IntentDetail& detail :
       {IntentDetail{"station process 12, 133", "2026-12-14/15"}, IntentDetail{"", "2026-12-14/15"},
        IntentDetail{"station process 12, 133", ""}}) {
    const IntentDetail read = ParseIntentDetail(IntentDetailText(detail));
    EXPECT_EQ(read.witness, detail.witness);
    EXPECT_EQ(read.span, detail.span);
  }
  EXPECT_EQ(ParseIntentDetail("station process 12, 133").witness, "station process 12, 133");
}

TEST(LedgerOnServerDetail, NamesTheImageFoundAndReadsAnEarlierVersionsPlainWords) {
  for (const ServerImage& image : {ServerImage{"0123456789abcdef", "20261214200500"},
                                   ServerImage{"", "20261214200500"},
                                   ServerImage{"0123456789abcdef", ""}}) {
    const auto read = ParseOnServerImage(OnServerDetailText(image));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->digest, image.digest);
    EXPECT_EQ(read->time, image.time);
  }
  EXPECT_EQ(OnServerDetailText({}), "on the server");
  ASSERT_TRUE(ParseOnServerImage("on the server"));
  EXPECT_EQ(ParseOnServerImage("on the server")->digest, "");
  EXPECT_FALSE(ParseOnServerImage("not on the server: HUBU150.txt is missing"));
}

TEST(LedgerLaunchDetail, GivesTheProcessAndTheStartInLocalTimeAndInUt) {
  const auto now =
      ParseLaunchDetail("process 1234, started 2026-12-14 21:00:05, UT 20261214200005");
  EXPECT_EQ(now.processId, 1234u);
  EXPECT_EQ(now.started, ParseLocalTime("2026-12-14 21:00:05"));
  EXPECT_EQ(now.startedUtc, "20261214200005");
  const auto earlier = ParseLaunchDetail("process 1234, started 2026-12-14 21:00:05");
  EXPECT_EQ(earlier.started, ParseLocalTime("2026-12-14 21:00:05"));
  EXPECT_EQ(earlier.startedUtc, "");
  EXPECT_EQ(ParseLaunchDetail("process 1, started 2026-12-14 21:00:05, UT 2026").startedUtc, "");
}

// A meteor whose snapshot is there is never given up: after its third miss
// it waits, longer after each miss, and is published again.
TEST_F(UploadCheckTest, AMeteorNeverOnTheServerIsNeverGivenUpAndWaitsLongerAfterEachMiss) {
  for (int open = 1; open <= 100; ++open) station.ftp.lost.insert(open);
  WriteMeteors(1);
  station.RunFor(60 * 60000);
  const auto launches = UploadLaunches();
  ASSERT_GE(launches.size(), 6u);
  EXPECT_LT(launches[2] - launches[0], 5 * 60000);
  EXPECT_GE(launches[3] - launches[2], 5 * 60000);
  EXPECT_GE(launches[4] - launches[3], 10 * 60000);
  EXPECT_GE(launches[5] - launches[4], 20 * 60000);
  EXPECT_EQ(ErrorsWith("meteor 1 of 20:01:00 is not on the server after 3 uploads "
                       "(HUBU150.txt is missing on ftp.station.net); the newer meteors go first, "
                       "and it is published again in 5 minutes"),
            1u);
  EXPECT_EQ(form().Health().givenUp, 0u);
  EXPECT_EQ(form().Publishing().WaitingAgain(), 1u);
  const auto uploads = look().Lines(ControlId::ListBox3);
  EXPECT_NE(std::find(uploads.begin(), uploads.end(),
                      "200100  waits: not on the server after 3 uploads"),
            uploads.end());
  EXPECT_EQ(station.view.status.find("given up"), std::string::npos) << station.view.status;
}

// Once its tries are spent, a missing meteor gives the newer ones their turn.
TEST_F(UploadCheckTest, AMeteorMissedThreeTimesWaitsBehindTheNewerMeteors) {
  station.ftp.lost = {1, 2, 3};
  WriteMeteors(3);
  station.RunFor(20 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks),
            (std::vector<std::string>{"1 missing", "1 missing", "1 missing", "2 on", "3 on",
                                      "1 on"}));
  EXPECT_EQ(form().Publishing().WaitingAgain(), 0u);
}

// The station stopped right after a check found a meteor missing, before
// anything else was kept (and without Resume): the ledger owes the meteor a
// publication, and the restart pays it; the tries count across restarts.
TEST_F(UploadCheckTest, AMeteorThatACheckFoundMissingJustBeforeARestartIsPublishedAgain) {
  station.ftp.lost = {1};
  WriteMeteors(2);
  while (station.view.checks.empty()) station.RunFor(1000);
  ASSERT_EQ(CheckVerdicts(station.view.checks).front(), "1 missing");
  // Found missing, it is not counted as a meteor no check has looked at.
  EXPECT_EQ(form().Health().notOnServer, 1u);
  EXPECT_EQ(form().Health().notChecked, 0u);
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  station.RunFor(10 * 60000);
  const std::string ledger = station.drive.Read("Vantrel/journal/20261214.ledger");
  EXPECT_EQ(UploadLaunches().size(), 3u) << ledger;
  const auto verdicts = CheckVerdicts(station.view.checks);
  EXPECT_NE(std::find(verdicts.begin(), verdicts.end(), "1 on"), verdicts.end());
}

TEST_F(UploadCheckTest, AMeteorMissingAfterThreeUploadsIsPublishedAgainAfterARestart) {
  for (int open = 1; open <= 6; ++open) station.ftp.lost.insert(open);
  WriteMeteors(1);
  station.RunFor(8 * 60000);
  ASSERT_EQ(UploadLaunches().size(), 3u);
  const auto uploads = look().Lines(ControlId::ListBox3);
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_EQ(look().Lines(ControlId::ListBox3), uploads);
  station.RunFor(10 * 60000);
  EXPECT_GT(UploadLaunches().size(), 3u);
  EXPECT_EQ(form().Health().givenUp, 0u);
}

// The counts that a look from outside reads, and the window's lists, are
// after a restart what they were before it: the ledger holds which meteors
// were found on the server and which were given up.
TEST_F(UploadCheckTest, TheStatusCountsAndListsOutlastARestart) {
  station.ftp.lost = {1, 2, 3};
  WriteMeteors(2);
  station.RunFor(30 * 60000);
  ASSERT_EQ(UploadLaunches().size(), 5u);
  const auto counts = [&] {
    const StationHealth health = form().Health();
    return std::vector<std::size_t>{health.published, health.onServer, health.givenUp,
                                    health.notChecked, health.waiting};
  };
  const std::vector<std::size_t> before = counts();
  ASSERT_EQ(before, (std::vector<std::size_t>{2, 2, 0, 0, 0}));
  const auto meteors = look().Lines(ControlId::ListBox2);
  const auto uploads = look().Lines(ControlId::ListBox3);
  const StationHealth lastBefore = form().Health();
  ASSERT_FALSE(lastBefore.lastCheckAt.empty());
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_EQ(counts(), before);
  // And the last upload and check, as --status tells them.
  const StationHealth after = form().Health();
  EXPECT_EQ(after.lastUploadMeteor, lastBefore.lastUploadMeteor);
  EXPECT_EQ(after.lastUploadAt, lastBefore.lastUploadAt);
  EXPECT_EQ(after.lastCheckMeteor, lastBefore.lastCheckMeteor);
  EXPECT_EQ(after.lastCheckOutcome, lastBefore.lastCheckOutcome);
  EXPECT_EQ(after.lastCheckAt, lastBefore.lastCheckAt);
  EXPECT_EQ(look().Lines(ControlId::ListBox2), meteors);
  EXPECT_EQ(look().Lines(ControlId::ListBox3), uploads);
}

// Uploads that reach the server for no meteor (a full quota, a converter
// missing): the miss that the next meteor meets as well is the station's.
// Publishing holds at those meteors, told once, no try spent, and goes on by
// itself once an upload arrives: no meteor is given up for it.
TEST_F(UploadCheckTest, UploadsThatFailForEveryMeteorHoldPublishingAndCostNoMeteor) {
  station.ftp.lost = {1, 2, 3, 4, 5, 6, 7, 8};
  WriteMeteors(3);
  station.RunFor(40 * 60000);
  const auto verdicts = CheckVerdicts(station.view.checks);
  for (const char* meteor : {"1", "2", "3"})
    EXPECT_NE(std::find(verdicts.begin(), verdicts.end(), std::string(meteor) + " on"),
              verdicts.end())
        << meteor;
  EXPECT_EQ(ErrorsWith("did not reach the server"), 1u);
  EXPECT_EQ(form().Publishing().WaitingAgain(), 0u);
  EXPECT_EQ(form().Health().publishingHeld, "");
}

// The same, with the station started again after each check: the ledger
// tells which misses cost no try.
TEST_F(UploadCheckTest, UploadsThatFailForEveryMeteorCostNoMeteorAcrossRestarts) {
  station.ftp.lost = {1, 2, 3, 4, 5, 6, 7, 8};
  WriteMeteors(3);
  std::size_t checks = 0;
  for (int second = 0; second < 40 * 60; ++second) {
    station.RunFor(1000);
    if (station.view.checks.size() == checks) continue;
    checks = station.view.checks.size();
    station.Restart();
    station.RunUntilTick(ControlId::Timer2);
  }
  const auto ledger = SummarizeLedgerText(station.drive.Read("Vantrel/journal/20261214.ledger"));
  EXPECT_EQ(ledger.onServer.size(), 3u);
  EXPECT_TRUE(ledger.misses.GivenUp().empty());
  EXPECT_TRUE(ledger.owed.empty());
  EXPECT_EQ(form().Health().givenUp, 0u);
}

// A check whose work fails in a way of its own (out of memory) ends as a
// check that could not tell, never as the end of the program.
TEST_F(UploadCheckTest, ACheckThatRunsOutOfMemoryIsNotCheckedAndTheStationGoesOn) {
  station.ftp.outOfMemory = true;
  WriteMeteors(2);
  station.RunFor(6 * 60000);
  ASSERT_GE(station.view.checks.size(), 2u);
  EXPECT_EQ(station.view.checks.front(), GoldenMessage("upload_check_lines", "work out of memory"));
  EXPECT_EQ(UploadLaunches().size(), 2u);
}

// A check that cannot see the server says nothing of the meteor: no meteor
// is published again for it, publishing holds at its check, made again at
// each upload tick, told once, and goes on once the server can be seen.
TEST_F(UploadCheckTest, ARefusedLoginHoldsPublishingAtTheCheckToldOnce) {
  station.ftp.loginFailure = FtpFailure(FtpFailure::Kind::kLogin, "530 Login incorrect.");
  WriteMeteors(3);
  station.RunFor(12 * 60000);
  EXPECT_EQ(
      station.view.checks,
      (std::vector<std::string>{GoldenMessage(
          "upload_check_lines", "refused at login",
          {{"why", FtpWords("login refused", {{"host", "ftp.station.net"},
                                              {"reply", "530 Login incorrect."}})}})}));
  EXPECT_EQ(ErrorsWith("login refused by ftp.station.net"), 1u);
  EXPECT_EQ(UploadLaunches().size(), 1u);
  EXPECT_GE(station.ftp.opens, 5);  // one check each upload tick
  EXPECT_NE(form().Health().publishingHeld, "");
  station.ftp.loginFailure.reset();
  station.RunFor(12 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks),
            (std::vector<std::string>{"1 unseen", "1 on", "2 on", "3 on"}));
  EXPECT_EQ(UploadLaunches().size(), 3u);
  EXPECT_EQ(form().Health().publishingHeld, "");
}

// A server down for an hour: the check of the meteor published last cannot
// see it, so nothing is published again, and the meteor that the server
// held all along is never sent twice. All arrive once it is back.
TEST_F(UploadCheckTest, AServerDownForAnHourSendsNoMeteorTwice) {
  station.ftp.loginFailure = FtpFailure(FtpFailure::Kind::kConnect, "no route to host");
  WriteMeteors(4);
  station.RunFor(60 * 60000);
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(UploadLaunches().size(), 1u);
  station.ftp.loginFailure.reset();
  station.RunFor(20 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks),
            (std::vector<std::string>{"1 unseen", "1 on", "2 on", "3 on", "4 on"}));
  EXPECT_EQ(UploadLaunches().size(), 4u);
  EXPECT_EQ(ErrorsWith("cannot connect to ftp.station.net"), 1u);
  EXPECT_EQ(std::count_if(station.view.notes.begin(), station.view.notes.end(),
                          [](const std::string& note) {
                            return note.starts_with("the upload check sees the upload server again");
                          }),
            1);
}

// A station that fell behind in the morning (its server back only at
// 11:55) finishes the night's meteors after noon, then begins the new night.
TEST_F(UploadCheckTest, ABacklogAtNoonIsPublishedBeforeTheNewNightBegins) {
  station.ftp.loginFailure = FtpFailure(FtpFailure::Kind::kConnect, "no route to host");
  std::string log = testing::LogHeader();
  for (int n = 1; n <= 30; ++n)
    log += SporadicEntry(n, "0" + std::to_string(n / 10) + ":" + std::to_string(n % 10) + "0:00");
  station.drive.WriteMetRecLog(log);
  station.RunFor((15 * 60 + 55) * 60000LL);  // 11:55 the next morning
  station.ftp.loginFailure.reset();
  station.RunFor(30 * 60000);  // 12:25
  EXPECT_EQ(look().Text(ControlId::Edit2), "20261214");
  EXPECT_EQ(look().Text(ControlId::Edit5), "c:\\metrec\\data\\20261214\\");
  station.RunFor(90 * 60000);
  const auto ledger = SummarizeLedgerText(station.drive.Read("Vantrel/journal/20261214.ledger"));
  EXPECT_EQ(ledger.sent.size(), 30u);
  EXPECT_EQ(ledger.onServer.size(), 30u);
  EXPECT_EQ(UploadLaunches().size(), 30u);
  EXPECT_EQ(look().Text(ControlId::Edit2), "20261215");
  EXPECT_EQ(std::count(station.view.notes.begin(), station.view.notes.end(),
                       "night 20261214 is finished: night 20261215 begins"),
            1);
}

// The same station stopped in the morning and started only after noon:
// last night's meteors left are published before the new night begins.
TEST_F(UploadCheckTest, AStationStartedAfterNoonFinishesLastNightFirst) {
  std::string log = testing::LogHeader();
  for (int n = 1; n <= 5; ++n) log += SporadicEntry(n, "0" + std::to_string(n) + ":00:00");
  station.drive.WriteMetRecLog(log);
  station.RunFor((9 * 60 + 2) * 60000LL);  // 05:02: meteors 1 to 5 are out
  station.Stop();
  // Meteor 6, logged at 06:00 while the station was stopped until 14:02.
  station.drive.WriteMetRecLog(log + SporadicEntry(6, "06:00:00"));
  station.clock.AdvanceTo(station.clock.ElapsedMs() + 9 * 3600000LL);
  station.StartAgain();
  station.RunFor(30 * 60000);
  const auto ledger = SummarizeLedgerText(station.drive.Read("Vantrel/journal/20261214.ledger"));
  EXPECT_EQ(ledger.onServer.size(), 6u);
  EXPECT_EQ(look().Text(ControlId::Edit2), "20261215");
  EXPECT_EQ(std::count(station.view.notes.begin(), station.view.notes.end(),
                       "night 20261214 is finished: night 20261215 begins"),
            1);
}

// A check of the last night that ends after noon is kept in that night's
// ledger; its meteor is never published in the new night.
TEST_F(UploadCheckTest, ACheckPendingAtNoonStaysInItsNight) {
  station.drive.MakeDir("metrec/data/20261215");
  station.RunFor((15 * 60 + 56) * 60000LL);  // 11:56 the next morning
  station.launcher.keepRunning.insert(kUploadScriptPath);
  station.ftp.lost = {1};
  WriteMeteors(1);
  station.RunFor(3 * 60000);
  ASSERT_EQ(UploadLaunches().size(), 1u);
  station.drive.WriteMetRecLog(testing::LogHeader());  // the new night's log
  station.RunFor(4 * 60000);                                        // past noon: the new night
  station.launcher.keepRunning.clear();
  station.launcher.FinishAll();
  station.RunFor(10 * 60000);
  EXPECT_EQ(UploadLaunches().size(), 1u);
  EXPECT_EQ(form().Publishing().WaitingAgain(), 0u);
  const std::string ledger = station.drive.Read("Vantrel/journal/20261214.ledger");
  EXPECT_NE(ledger.find("\tchecked\t1\t200100\tnot on the server"), std::string::npos) << ledger;
}

TEST_F(UploadCheckTest, WithoutAUsableLoginFileTheUploadIsNotCheckedAndNotPublishedAgain) {
  station.drive.Write("Vantrel/login.cfg", "host ftp.station.net\r\n");
  WriteMeteors(2);
  station.RunFor(6 * 60000);
  ASSERT_GE(station.view.checks.size(), 2u);
  EXPECT_EQ(station.view.checks.front(),
            GoldenMessage("upload_check_lines", "login file without user"));
  EXPECT_EQ(UploadLaunches().size(), 2u);
  EXPECT_EQ(form().Publishing().WaitingAgain(), 0u);
}

// With catch-up the upload tick waits for the publication under way: a
// check that could not see the server is made again all the same.
TEST_F(CatchUpCheckTest, ACheckThatCouldNotSeeTheServerIsMadeAgainAtTheNextTicks) {
  station.ftp.loginFailure = FtpFailure(FtpFailure::Kind::kConnect, "no route to host");
  WriteMeteors(2);
  station.RunFor(10 * 60000);
  station.ftp.loginFailure.reset();
  station.RunFor(10 * 60000);
  EXPECT_EQ(CheckVerdicts(station.view.checks),
            (std::vector<std::string>{"1 unseen", "1 on", "2 on"}));
  EXPECT_EQ(UploadLaunches().size(), 2u);
}

TEST_F(CatchUpCheckTest, AFailedCheckDoesNotHurryTheNextTick) {
  station.ftp.lost = {1};
  WriteMeteors(3);
  station.RunFor(12 * 60000);
  const auto launches = UploadLaunches();
  ASSERT_GE(launches.size(), 3u);
  // Meteor 1 is lost: its second upload waits for the regular tick. Then the
  // backlog catches up.
  EXPECT_GE(launches[1] - launches[0], 120000);
  EXPECT_LT(launches[2] - launches[1], 120000);
}

TEST(LoginFile, TakesHostUserAndPassAndRefusesAFileWithoutOne) {
  const auto login = ParseLoginFile("host ftp.net\r\nuser  hubu \r\npass p w\r\n");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->host, "ftp.net");
  EXPECT_EQ(login->user, "hubu");
  EXPECT_EQ(login->password, "p w");
  // ncftp's keys in any letter case; the missing line is named.
  const auto capitals = ParseLoginFile("Host ftp.net\nUSER hubu\nPass pw\n");
  ASSERT_TRUE(capitals);
  EXPECT_EQ(capitals->user, "hubu");
  EXPECT_EQ(capitals->password, "pw");
  for (const auto& [file, fault] : std::vector<std::pair<std::string, std::string>>{
           {"host ftp.net\nuser hubu\n", "has no pass line"},
           {"host ftp.net\npass pw\n", "has no user line"},
           {"user hubu\npass pw\n", "has no host line"}}) {
    std::string said;
    EXPECT_FALSE(ParseLoginFile(file, &said)) << file;
    EXPECT_EQ(said, fault);
  }
  EXPECT_FALSE(AccountFor("ftp.net:0", *login));
  EXPECT_EQ(AccountFor("ftp.net:2121", *login)->port, 2121);
  EXPECT_EQ(AccountFor("ftp.net", *login)->port, 21);
}

// A control character in a value would be sent inside USER or PASS, or be
// written raw: the file is refused, naming the line but never the password.
TEST(LoginFile, RefusesAValueWithAControlCharacter) {
  const struct {
    const char* file;
    const char *line, *key, *character;
  } cases[] = {
      {"host ftp.net\nuser hubu\npass se\rcret\n", "3", "pass", "\\x0d"},
      {"host ftp.net\nuser hu\x1b[2Jbu\npass s\n", "2", "user", "\\x1b"},
      {"host ftp\x07.net\nuser hubu\npass s\n", "1", "host", "\\x07"},
      {"host ftp.net\nuser hubu\npass se\xc2\x85" "cret\n", "3", "pass", "\\x85"},  // C1 as UTF-8
      {"host ftp.net\nuser hubu\npass se\x9b" "cret\n", "3", "pass", "\\x9b"},
  };
  for (const auto& c : cases) {
    std::string fault;
    EXPECT_FALSE(ParseLoginFile(c.file, &fault)) << c.file;
    EXPECT_EQ(fault, FtpWords("a control character",
                              {{"line", c.line}, {"key", c.key}, {"character", c.character}}));
    EXPECT_EQ(fault.find("cret"), std::string::npos);
  }
}

// A connection whose every reply is the server's hostile text.
class HostileServer : public FtpConnection {
 public:
  explicit HostileServer(std::string reply) : reply_(std::move(reply)) {}
  void LogIn() override {}
  FtpAnswer Retrieve(const std::string&, std::size_t, std::string&) override {
    return {false, reply_};
  }
  FtpAnswer Size(const std::string&, std::uint64_t&) override { return {false, reply_}; }
  FtpAnswer ModifiedTime(const std::string&, std::string&) override { return {false, reply_}; }
  FtpAnswer List(std::vector<std::string>&) override { return {false, reply_}; }
  FtpAnswer Store(const std::string&, const std::string&) override { return {false, reply_}; }
  FtpAnswer Delete(const std::string&) override { return {false, reply_}; }
  FtpAnswer Rename(const std::string&, const std::string&) override { return {false, reply_}; }
  void Cancel() override {}

 private:
  std::string reply_;
};

// A server that lets the account see the snippet's size and time, not its bytes.
class WriteAndListServer : public FtpConnection {
 public:
  WriteAndListServer(std::uint64_t size, std::string time) : size_(size), time_(std::move(time)) {}
  void LogIn() override {}
  FtpAnswer Retrieve(const std::string&, std::size_t, std::string&) override {
    return {false, "550 Not enough privileges."};
  }
  FtpAnswer Size(const std::string&, std::uint64_t& size) override {
    size = size_;
    return {true, "213"};
  }
  FtpAnswer ModifiedTime(const std::string&, std::string& digits) override {
    digits = time_;
    return {!time_.empty(), time_.empty() ? "500 Unknown command." : "213 " + time_};
  }
  FtpAnswer List(std::vector<std::string>&) override { return {false, "550"}; }
  FtpAnswer Store(const std::string&, const std::string&) override { return {false, "550"}; }
  FtpAnswer Delete(const std::string&) override { return {false, "550"}; }
  FtpAnswer Rename(const std::string&, const std::string&) override { return {false, "550"}; }
  void Cancel() override {}

 private:
  std::uint64_t size_;
  std::string time_;
};

TEST(UploadCheckOnServer, ASizeThatAnEarlierSnippetHadCountsOnlyWithTheFilesTime) {
  using Verdict = UploadCheckOutcome::Verdict;
  const std::string snippet = "document.write('Meteor 2');\r\n";
  const std::string sameSize = "document.write('Meteor 1');\r\n";
  const struct {
    const char* what;
    std::string earlier;     // an earlier snippet of the night
    std::string serverTime;  // MDTM's digits; empty: not told
    std::string beforeTime;  // at the check before
    std::string beganUtc;    // when the upload began
    Verdict verdict;
  } cases[] = {
      {"no earlier snippet of its size", "document.write('x');", "", "", "", Verdict::kOnServer},
      {"written since the check before", sameSize, "20261214200510", "20261214200300", "",
       Verdict::kOnServer},
      {"written after the upload began", sameSize, "20261214200510", "", "20261214200505",
       Verdict::kOnServer},
      {"not written since the check before", sameSize, "20261214200300", "20261214200300",
       "20261214200200", Verdict::kNotOnServer},
      {"written before the upload began", sameSize, "20261214200300", "", "20261214200505",
       Verdict::kNotChecked},
      {"the server tells no time", sameSize, "", "20261214200300", "20261214200505",
       Verdict::kNotChecked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UploadCheckRequest request;
    request.account = {"ftp.net", 21, "hubu", "pw"};
    request.station = "HUBU1";
    request.snippet = snippet;
    request.earlierSnippets = {{c.earlier, "1"}};
    request.earlierSnippetTime = c.beforeTime;
    request.uploadBeganUtc = c.beganUtc;
    WriteAndListServer server(snippet.size(), c.serverTime);
    const UploadCheckOutcome outcome = CheckUploadOnServer(server, request);
    EXPECT_EQ(outcome.verdict, c.verdict) << outcome.reason;
    EXPECT_EQ(outcome.snippetTime, c.serverTime);
  }
}

// What the server says reaches the station's words without a control byte
// and without the password, even when the server repeats it.
// A fresh time is not enough: the image that the check before found, of
// another meteor, sent again, is not this meteor's.
TEST(UploadCheckOnServer, AnEarlierMeteorsImageWithAFreshTimeIsNotThisMeteors) {
  testing::FakeFtpConnector server;
  server.files = {{"HUBU150.txt", "snippet of 2"}, {"HUBU150.jpg", "JPEG of 1"}};
  server.times = {{"HUBU150.txt", "20261214200130"}, {"HUBU150.jpg", "20261214200125"}};
  UploadCheckRequest request;
  request.account = {"ftp.station.net", 21, "hubu", "s3cret"};
  request.station = "HUBU1";
  request.snippet = "snippet of 2";
  request.uploadBeganUtc = "20261214200100";
  request.earlierImageTime = "20261214200005";
  const auto check = [&] {
    return CheckUploadOnServer(*server.Open(request.account, std::chrono::seconds(20)), request);
  };
  EXPECT_EQ(check().verdict, UploadCheckOutcome::Verdict::kOnServer);
  EXPECT_EQ(check().imageDigest, ImageDigest("JPEG of 1"));
  request.earlierImageDigest = ImageDigest("JPEG of 1");
  const UploadCheckOutcome again = check();
  EXPECT_EQ(again.verdict, UploadCheckOutcome::Verdict::kNotOnServer);
  EXPECT_EQ(again.reason,
            "HUBU150.jpg on ftp.station.net is the image that the check before found, of another "
            "meteor: it is an earlier meteor's image");
}

TEST(UploadCheckOnServer, KeepsNoControlByteAndNoPasswordOfTheServersWords) {
  UploadCheckRequest request;
  request.account = {"ftp.net", 21, "hubu", "s3cret"};
  request.station = "HUBU1";
  request.snippet = "document.write('x');\r\n";
  HostileServer server("550 s3cret \x1b]0;owned\x07\rdenied");
  const UploadCheckOutcome outcome = CheckUploadOnServer(server, request);
  for (const std::string& text : {outcome.reason, outcome.readRefused}) {
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    for (const char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << text;
  }
  EXPECT_EQ(
      outcome.readRefused,
      "ftp.net does not let hubu read HUBU150.txt: 550 ******** \\x1b]0;owned\\x07\\x0ddenied");

  const FtpFailure login(FtpFailure::Kind::kLogin, "530 user hubu pass s3cret\x1b[2J");
  const std::string text = FtpFailureText(login, request.account, 20);
  EXPECT_EQ(text, FtpWords("login refused", {{"host", "ftp.net"},
                                             {"reply", "530 user hubu pass ********\\x1b[2J"}}));
  // A reply of any length is cut on its own: what to mend is always read, and
  // no cut leaves a part of the password.
  const FtpFailure longer(FtpFailure::Kind::kLogin,
                          "530 " + std::string(296, '.') + "s3cret" + std::string(3000, 'x'));
  const std::string cut = FtpFailureText(longer, request.account, 20);
  EXPECT_TRUE(cut.ends_with("): mend user and pass in C:\\Vantrel\\login.cfg")) << cut;
  EXPECT_EQ(cut.find("s3c"), std::string::npos) << cut;
  EXPECT_LT(cut.size(), 500u);
}

TEST(UploadCheckWords, AFailedConnectionIsToldInWordsAndTheKitsHostAsAPlaceholder) {
  const struct {
    std::string host;
    FtpFailure failure;
    std::string text;
  } cases[] = {
      {"ftp.net",
       {FtpFailure::Kind::kConnect, "Connection refused"},
       FtpWords("cannot connect", {{"host", "ftp.net"}, {"why", "Connection refused"}})},
      {"ftp.net",
       {FtpFailure::Kind::kTimeout, "the server did not answer in time"},
       FtpWords("no answer", {{"host", "ftp.net"}, {"seconds", "20"}})},
      {"ftp.example.org",
       {FtpFailure::Kind::kConnect, "Could not resolve host"},
       FtpWords("the kit's host")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FtpFailureText(c.failure, {c.host, 21, "hubu", "s3cret"}, 20), c.text);
}

// The ledger keeps a failure of the whole connection in the station's words;
// read back, they give the kind that was written.
TEST(ServerFaultWords, AConnectionsFailureReadsBackAsItsKind) {
  using Kind = FtpFailure::Kind;
  const FtpAccount server{"ftp.station.net", 21, "hubu", "s3cret"};
  const FtpAccount placeholder{kKitHost, 21, "hubu", "s3cret"};
  for (const auto& [account, kind, readBack] :
       std::vector<std::tuple<FtpAccount, Kind, std::optional<Kind>>>{
           {server, Kind::kConnect, Kind::kConnect},
           {server, Kind::kLogin, Kind::kLogin},
           {server, Kind::kTimeout, Kind::kTimeout},
           {placeholder, Kind::kTimeout, Kind::kConnect},
           {server, Kind::kOther, std::nullopt}}) {
    const std::string text =
        FtpFailureText(FtpFailure(kind, "421 Service not available"), account, 20);
    EXPECT_EQ(ServerFaultOf(text), readBack) << text;
  }
  EXPECT_FALSE(ServerFaultOf("HUBU150.jpg is not there"));
}

}  // namespace
}  // namespace vantrel
