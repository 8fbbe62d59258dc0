#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/records/ledger_summary.h"
#include "console/records/publication_ledger.h"
#include "console/records/publication_retries.h"
#include "console/station_paths.h"
#include "meteorlog/meteor_record.h"
#include "publish/web_snippet.h"
#include "support/evening_station.h"
#include "support/message_facts.h"
#include "support/metrec_log.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::GoldenMessage;
using testing::SporadicEntry;
using testing::VirtualStation;

constexpr const char* kUploadScriptPath = "C:\\Vantrel\\FTP_Sidral.bat";

std::string RestartNote(const std::string& key,
                        const std::map<std::string, std::string>& blanks = {}) {
  return GoldenMessage("restart_notes", key, blanks);
}

std::string Resuming(const std::string& meteor) {
  return RestartNote("resuming", {{"meteor", meteor}});
}

std::string JournalNote(const std::string& key) {
  return GoldenMessage("journal_notes", key);
}

std::string TimeOf(int minute) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:00", 20 + minute / 60, minute % 60);
  return text;
}

// Meteors numbered from `from` to `to`, one a minute from 20:00 on (the
// restarted log's times are `shift` minutes later).
std::string Entries(int from, int to, int shift = 0) {
  std::string log = testing::LogHeader();
  for (int n = from; n <= to; ++n) log += SporadicEntry(n, TimeOf(n + shift));
  return log;
}

StationSettings AllOn() {
  StationSettings settings;
  settings.resume = settings.followLogRestart = settings.catchUp = settings.journal = true;
  return settings;
}

// Catching up would run every upload tick of a backlog at once on the virtual
// clock, where scripts end as soon as they start: it is on where it is tested.
StationSettings AllButCatchUp() {
  StationSettings settings = AllOn();
  settings.catchUp = false;
  return settings;
}

// The evening station with the settings for unattended running.
class UnattendedTest : public testing::EveningStation {
 protected:
  explicit UnattendedTest(StationSettings settings = AllButCatchUp()) : EveningStation(settings) {}

  // The program ends and starts again `hours` later, without a tick between.
  void RestartAfter(int hours) {
    station.clock.AdvanceTo(station.NowMs() + hours * 3600000LL);
    station.Restart();
    station.RunUntilTick(ControlId::Timer2);
  }
  std::string Journal(const std::string& night = "20261214") {
    return station.drive.Read("Vantrel/journal/" + night + ".txt");
  }
};

class PartsOnlyTest : public UnattendedTest {
 protected:
  PartsOnlyTest() : UnattendedTest(StationSettings{}) {}
};

class CatchUpTest : public UnattendedTest {
 protected:
  CatchUpTest() : UnattendedTest(AllOn()) {}
};

// --- Resume ---------------------------------------------------------------

TEST_F(UnattendedTest, ARestartGoesOnAfterTheSavedMeteor) {
  StartNight();
  WriteLog(Entries(1, 10));
  for (int i = 0; i < 5; ++i) UploadTick();
  ASSERT_EQ(look().Text(ControlId::Edit13), "5");
  RestartAfter(7);  // 03:00-ish of the same night
  EXPECT_EQ(look().Text(ControlId::Edit13), "5");
  ASSERT_GE(station.view.notes.size(), 2u);
  EXPECT_EQ(*(station.view.notes.end() - 2), Resuming("5"));
  // Its script ended unseen: the ledger holds its launch, not its end.
  EXPECT_EQ(station.view.notes.back(), RestartNote("a script ended while the station was stopped"));
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "6");
  // Told once: a later restart knows that script ended.
  const auto told = [&] {
    return std::count(station.view.notes.begin(), station.view.notes.end(),
                      RestartNote("a script ended while the station was stopped"));
  };
  ASSERT_EQ(told(), 1);
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_EQ(told(), 1);
}

TEST_F(PartsOnlyTest, WithoutTheSettingARestartStartsTheNightAgain) {
  StartNight();
  WriteLog(Entries(1, 10));
  for (int i = 0; i < 5; ++i) UploadTick();
  RestartAfter(7);
  EXPECT_EQ(look().Text(ControlId::Edit13), "0");
  EXPECT_FALSE(station.drive.Exists("Vantrel/Vantrel.state"));
  EXPECT_FALSE(station.drive.Exists("Vantrel/journal"));
}

// Without Resume the night starts from its first meteor and passes over
// those the ledger counts as sent, in one reading of the log copy however
// many they are.
TEST(WithoutResume, TheMeteorsSentArePassedOverInOneReading) {
  StationSettings settings;
  settings.journal = true;  // the ledger is kept
  testing::VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", settings);
  station.LayOutStation("HUBU1");
  station.drive.MakeDir("metrec/data/20261214");
  constexpr int kSent = 300;
  std::string log = testing::LogHeader(), ledger;
  for (int n = 1; n <= kSent + 1; ++n) {
    const int second = 20 * 3600 + 60 + n;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", second / 3600, second / 60 % 60,
                  second % 60);
    log += SporadicEntry(n, clock);
    if (n > kSent) continue;
    MeteorRecord meteor;
    meteor.number = std::to_string(n);
    meteor.timeDigits = std::string(clock).substr(0, 2) + std::string(clock).substr(3, 2) +
                        std::string(clock).substr(6, 2);
    ledger += LedgerLineText({"20:00:00", LedgerStep::kLaunched, meteor, "process 7"}) + "\r\n";
  }
  station.drive.WriteMetRecLog(log);
  station.drive.Write("Vantrel/journal/20261214.ledger", ledger);
  station.form().Start();
  station.RunUntilTick(ControlId::Timer2);
  station.fileSystem.opened.clear();
  station.RunUntilTick(ControlId::Timer1);
  EXPECT_EQ(station.look().Text(ControlId::Edit13), std::to_string(kSent + 1));
  EXPECT_LE(station.fileSystem.opened["metrec2.log"], 4);
}

// Edit13 after a restart is what the night's ledger says it was: the number
// the operator typed last, or the last meteor published after it. A state
// file that an earlier version left, even a damaged one, says nothing.
TEST_F(UnattendedTest, EditThirteenAfterARestartIsWorkedOutFromTheLedger) {
  struct Case {
    const char* what;
    std::vector<std::string> typedAfter;  // typed into Edit13 after meteor 3 was published
    int publishedAfterTyping;
    const char* edit13;  // after the restart
    const char* next;    // Edit13 after the next upload tick
  };
  const Case cases[] = {
      {"nothing typed", {}, 0, "3", "4"},
      {"a number typed ahead", {"7"}, 0, "7", "8"},
      {"a number typed back", {"1"}, 0, "1", "2"},
      {"a meteor published after the number typed", {"7"}, 1, "8", "9"},
      {"the last of two numbers typed", {"9", "6"}, 0, "6", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualStation fresh(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", AllButCatchUp());
    fresh.LayOutStation("HUBU1");
    fresh.drive.MakeDir("metrec/data/20261214");
    fresh.drive.WriteMetRecLog(Entries(1, 12));
    fresh.form().Start();
    fresh.RunUntilTick(ControlId::Timer2);
    for (int i = 0; i < 3; ++i) fresh.RunUntilTick(ControlId::Timer1);
    for (const std::string& typed : c.typedAfter)
      fresh.form().OperatorEdit(ControlId::Edit13, typed);
    for (int i = 0; i < c.publishedAfterTyping; ++i) fresh.RunUntilTick(ControlId::Timer1);
    fresh.drive.Write("Vantrel/Vantrel.state", "Vantrel night state 2\nnight\t20261214\nla");
    fresh.Restart();
    fresh.RunUntilTick(ControlId::Timer2);
    EXPECT_EQ(fresh.look().Text(ControlId::Edit13), c.edit13);
    EXPECT_EQ(fresh.view.notes.front(), Resuming(c.edit13));
    fresh.RunUntilTick(ControlId::Timer1);
    EXPECT_EQ(fresh.look().Text(ControlId::Edit13), c.next);
  }
}

TEST_F(UnattendedTest, TheMeteorsWaitingToBePublishedAgainSurviveARestart) {
  StartNight();
  WriteLog(Entries(1, 3));
  station.drive.MakeDir("Vantrel/upload/HUBU150.txt");  // the snippet cannot be written
  UploadTick();
  ASSERT_EQ(form().Publishing().WaitingAgain(), 1u);
  RestartAfter(1);
  EXPECT_EQ(station.view.notes.back(), RestartNote("resuming, a meteor to publish again"));
  station.drive.Remove("Vantrel/upload/HUBU150.txt");
  UploadTick();
  EXPECT_EQ(look().Lines(ControlId::ListBox3), std::vector<std::string>{"200100  uploaded"});
  EXPECT_EQ(form().Publishing().WaitingAgain(), 0u);
}

// What was published after a number typed counts after a restart: the
// station resumes after the last of them, and counts them all.
TEST_F(UnattendedTest, MeteorsPublishedAfterANumberTypedCountAfterARestart) {
  StartNight();
  WriteLog(Entries(1, 6));
  UploadTick();
  UploadTick();
  ASSERT_EQ(look().Text(ControlId::Edit13), "2");
  form().OperatorEdit(ControlId::Edit13, "2");
  UploadTick();
  UploadTick();
  ASSERT_EQ(look().Text(ControlId::Edit13), "4");
  RestartAfter(0);
  EXPECT_EQ(look().Text(ControlId::Edit13), "4");
  EXPECT_EQ(form().Health().published, 4u);
  EXPECT_NE(std::find(station.view.notes.begin(), station.view.notes.end(),
                      "resuming night 20261214 after meteor 4"),
            station.view.notes.end())
      << ::testing::PrintToString(station.view.notes);
}

// From the first moment after a start, the lists and Edit13 are as the
// night's ledger left them; the other boxes show their names until the first
// check tick, which takes the night up without listing a meteor twice.
TEST_F(UnattendedTest, AStartShowsTheListsAsTheLedgerLeftThem) {
  StartNight();
  WriteLog(Entries(1, 3));
  UploadTick();
  UploadTick();
  const auto meteors = look().Lines(ControlId::ListBox2);
  const auto uploads = look().Lines(ControlId::ListBox3);
  ASSERT_EQ(uploads.size(), 2u);
  station.Restart();
  EXPECT_EQ(look().Text(ControlId::Edit2), "Edit2");
  EXPECT_EQ(look().Lines(ControlId::ListBox2), meteors);
  EXPECT_EQ(look().Lines(ControlId::ListBox3), uploads);
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_EQ(look().Lines(ControlId::ListBox2), meteors);
  EXPECT_EQ(look().Lines(ControlId::ListBox3), uploads);
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
}

TEST_F(UnattendedTest, TheOperatorsEditOfEdit13IsSavedAndWins) {
  StartNight();
  WriteLog(Entries(1, 10));
  UploadTick();
  form().OperatorEdit(ControlId::Edit13, "7");
  RestartAfter(1);
  EXPECT_EQ(look().Text(ControlId::Edit13), "7");
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "8");
}

// The ledger is outside input: a line whose value a scan of the log would
// refuse is damaged, told once and skipped, and never reaches the upload
// script; the night goes on from the lines that are whole.
TEST_F(UnattendedTest, ALedgerLineWithAValueTheLogWouldRefuseIsSkipped) {
  MeteorRecord hostile = ParseMeteorEntry("3", SporadicEntry(3, "20:03:00").substr(0, 40), "");
  hostile.timeDigits = "200300&mkdir INJ&";
  MeteorRecord second = ParseMeteorEntry("2", SporadicEntry(2, "20:02:00").substr(0, 40), "");
  second.timeDigits = "200200";
  const std::string cases[] = {
      LedgerLineText({"20:03:00", LedgerStep::kIntended, hostile, ""}),
      LedgerLineText({"20:03:00", LedgerStep::kFailed, hostile, "disk full"}),
      "20:03:00\ttyped\t5x\t\t",
      "20:03:00\ttyped\t99999999999\t\t",
      "20:03:00\ttyped\t5\t2005&0\t",
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line);
    VirtualStation fresh(FromCivil(2026, 12, 14, 20, 4, 0), "ftp.station.net", AllButCatchUp());
    fresh.LayOutStation("HUBU1");
    fresh.drive.MakeDir("metrec/data/20261214");
    fresh.drive.Write("Vantrel/journal/20261214.ledger",
                      LedgerLineText({"20:02:00", LedgerStep::kIntended, second, ""}) + "\r\n" +
                          LedgerLineText({"20:02:01", LedgerStep::kLaunched, second, "process 7"}) +
                          "\r\n" + line + "\r\n");
    fresh.drive.WriteMetRecLog(Entries(1, 3));
    fresh.form().Start();
    fresh.RunUntilTick(ControlId::Timer2);
    EXPECT_EQ(fresh.view.notes.front(), RestartNote("ledger lines that cannot be read"));
    EXPECT_EQ(fresh.look().Text(ControlId::Edit13), "2");
    fresh.RunUntilTick(ControlId::Timer1);
    EXPECT_TRUE(fresh.view.errors.empty()) << fresh.view.errors.front();
    EXPECT_EQ(fresh.look().Text(ControlId::Edit13), "3");
    EXPECT_EQ(fresh.drive.Read("Vantrel/FTP_Sidral.bat").find("INJ"), std::string::npos);
  }
}

// Only so many meteors wait to be published again: those the ledger owes
// beyond them are named, never dropped without a word. A waiting meteor's
// field that holds a line break or an escape reaches the snippet and the
// journal as visible text.
TEST_F(UnattendedTest, ALedgerOwingMoreMeteorsThanWaitSaysWhichAreLeftOut) {
  std::string ledger;
  const int owed = static_cast<int>(PublicationRetries::kCapacity) + 2;
  for (int n = 1; n <= owed; ++n) {
    const int second = 20 * 3600 + n;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", second / 3600 % 24, second / 60 % 60,
                  second % 60);
    const std::string entry = SporadicEntry(n, clock);
    const auto lineEnd = entry.find("\r\n");
    MeteorRecord meteor = ParseMeteorEntry(std::to_string(n), entry.substr(0, lineEnd),
                                           entry.substr(lineEnd + 2, entry.size() - lineEnd - 4));
    if (n == 3) meteor.shower = "SPO\r\ndocument.write('x');\x1b[2J";
    station.drive.Write("metrec/data/20261214/" + meteor.timeDigits + ".bmp", "BM snapshot");
    ledger += LedgerLineText({"20:00:00", LedgerStep::kIntended, meteor, ""}) + "\r\n";
    ledger +=
        LedgerLineText({"20:00:00", LedgerStep::kFailed, meteor, "disk full\x1b]0;owned\x07"}) +
        "\r\n";
  }
  station.drive.Write("Vantrel/journal/20261214.ledger", ledger);
  StartNight();
  EXPECT_EQ(station.view.notes.front(), RestartNote("more owed than may wait"));
  EXPECT_EQ(form().Publishing().WaitingAgain(), PublicationRetries::kCapacity);
  UploadTick();
  const std::string snippet = station.drive.Read("Vantrel/upload/HUBU150.txt");
  EXPECT_NE(
      snippet.find("'Shower = SPO\\\\x0d\\\\x0adocument.write(&#39;x&#39;);\\\\x1b[2J<br>');"),
      std::string::npos)
      << snippet;
  EXPECT_EQ(Journal().find('\x1b'), std::string::npos) << Journal();
}

TEST(MeteorInSnippet, ALineBreakFromTheStateFileCannotBreakThePagesScript) {
  MeteorRecord meteor;
  meteor.number = "1";
  meteor.shower = "SPO\r\ndocument.write('x');";
  for (const std::string& line : WebSnippetLines(meteor, "2026-12-14/15")) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("');")) << line;
  }
}

// The intent is on disk before the upload script starts, so that a station
// killed at any moment after the launch never sends the meteor again.
TEST_F(UnattendedTest, TheIntentIsKeptBeforeTheUploadScriptStarts) {
  StartNight();
  WriteLog(Entries(1, 3));
  station.drive.MakeDir("Vantrel/upload/HUBU150.txt");
  UploadTick();  // meteor 1 fails and waits
  station.drive.Remove("Vantrel/upload/HUBU150.txt");
  std::vector<std::string> savedAtLaunch;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path != kUploadScriptPath) return;
    const LedgerSummary ledger =
        SummarizeLedgerText(station.drive.Read("Vantrel/journal/20261214.ledger"));
    ASSERT_TRUE(ledger.unfinished);
    savedAtLaunch.push_back(ledger.lastNumber + " under way " + ledger.unfinished->number +
                            ", owed " + std::to_string(ledger.owed.size()));
  };
  UploadTick();  // meteor 1 again
  UploadTick();  // meteor 2
  EXPECT_EQ(savedAtLaunch,
            (std::vector<std::string>{"1 under way 1, owed 0", "2 under way 2, owed 0"}));
}

// A restart (an update, a Windows restart) shows tonight's meteors and
// uploads in the window's lists as they were, and the lists go on from there.
TEST_F(UnattendedTest, AStationStartedAgainListsTonightsMeteorsAndUploadsAsTheyWere) {
  StartNight();
  WriteLog(Entries(1, 4));
  UploadTick();
  UploadTick();
  UploadTick();
  const auto meteors = look().Lines(ControlId::ListBox2);
  const auto uploads = look().Lines(ControlId::ListBox3);
  ASSERT_EQ(uploads.size(), 3u);
  RestartAfter(0);
  EXPECT_EQ(look().Lines(ControlId::ListBox2), meteors);
  EXPECT_EQ(look().Lines(ControlId::ListBox3), uploads);
  UploadTick();
  EXPECT_EQ(look().Lines(ControlId::ListBox3).size(), 4u);
  EXPECT_EQ(look().Lines(ControlId::ListBox2).size(), 4u);
}

// An upload script that outlives the station: the station started again
// says that it still runs and waits for it before the next publication.
TEST_F(UnattendedTest, AStationStartedAgainWaitsForTheUploadScriptStillRunning) {
  StartNight();
  WriteLog(Entries(1, 3));
  station.launcher.keepRunning.insert(kUploadScriptPath);
  UploadTick();
  const auto ledger = ParseLedger(station.drive.Read("Vantrel/journal/20261214.ledger")).entries;
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].step, LedgerStep::kLaunched);
  const std::string& launched = ledger[1].detail;
  ASSERT_TRUE(launched.ends_with(", started 2026-12-14 20:02:10")) << launched;
  const std::string process = launched.substr(8, launched.find(',') - 8);
  station.clock.AdvanceTo(station.NowMs() + 60000);
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_EQ(station.view.notes.back(),
            RestartNote("a script still runs after the restart", {{"process", process}}));
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  station.launcher.FinishAll();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
}

// A station stopped at any moment of a publication: the restart finishes
// what the ledger says was under way, and each meteor is launched once.
enum class Stop { kBeforeTheLaunch, kWhileTheScriptRuns, kAfterTheScriptRan };
struct StopCase {
  const char* what;
  Stop stop;
  std::vector<std::string> launchedAfter;  // the meteors' time digits, in order
};

class StoppedMidPublication : public UnattendedTest,
                              public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedMidPublication, TheRestartFinishesWhatWasUnderWay) {
  const StopCase& c = GetParam();
  StartNight();
  WriteLog(Entries(1, 5));
  UploadTick();
  UploadTick();
  // What the disk holds when the station stops just as meteor 3's script starts.
  std::string ledger;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path != kUploadScriptPath || !ledger.empty()) return;
    ledger = station.drive.Read("Vantrel/journal/20261214.ledger");
  };
  if (c.stop == Stop::kWhileTheScriptRuns) station.launcher.keepRunning.insert(kUploadScriptPath);
  UploadTick();
  ASSERT_FALSE(ledger.empty());
  station.drive.Write("Vantrel/journal/20261214.ledger", ledger);
  if (c.stop == Stop::kAfterTheScriptRan) station.drive.Remove("Vantrel/upload/HUBU150.txt");

  std::vector<std::string> launched;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path != kUploadScriptPath) return;
    // Two upload scripts never run at once: the last would empty the
    // upload folder under the next.
    EXPECT_EQ(station.launcher.FindRunning(kUploadScriptPath), 0);
    const std::string script = station.drive.Read("Vantrel/FTP_Sidral.bat");
    launched.push_back(script.substr(script.find(".bmp") - 6, 6));
  };
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  UploadTick();
  station.launcher.keepRunning.clear();
  station.launcher.FinishAll();
  UploadTick();
  UploadTick();
  EXPECT_EQ(launched, c.launchedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    AtEachStep, StoppedMidPublication,
    ::testing::Values(
        StopCase{
            "BetweenTheIntentAndTheLaunch", Stop::kBeforeTheLaunch, {"200300", "200400", "200500"}},
        StopCase{
            "AfterTheLaunchTheScriptStillRunning", Stop::kWhileTheScriptRuns, {"200400", "200500"}},
        StopCase{"AfterTheLaunchTheScriptEnded", Stop::kAfterTheScriptRan, {"200400", "200500"}}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.what); });

// The date typed into Edit2, the same night's or another's, starts a fresh
// night in the window; the ledger keeps the meteors sent from being sent again.
TEST_F(UnattendedTest, ADateTypedIntoEdit2NeverPublishesTheNightAgain) {
  StartNight();
  WriteLog(Entries(1, 5));
  for (int i = 0; i < 3; ++i) UploadTick();
  for (const char* typed : {"20261214 ", "20261213"}) {
    SCOPED_TRACE(typed);
    form().OperatorEdit(ControlId::Edit2, typed);
    station.RunUntilTick(ControlId::Timer2);
    UploadTick();
  }
  EXPECT_EQ(look().Text(ControlId::Edit13), "5");
  const auto launches = Launches();
  EXPECT_EQ(std::count(launches.begin(), launches.end(), kUploadScriptPath), 5);
  EXPECT_EQ(station.view.notes.back(), Resuming("4"));
}

TEST(PublicationLedger, ADamagedLineIsSkippedAndTheRestIsRead) {
  MeteorRecord meteor = ParseMeteorEntry("7", SporadicEntry(7, "01:02:03").substr(0, 40), "");
  meteor.timeDigits = "010203";
  const std::string intent = LedgerLineText({"01:02:03", LedgerStep::kIntended, meteor, ""});
  const std::string failed =
      LedgerLineText({"01:02:04", LedgerStep::kFailed, meteor, "disk\tfull\r\n\x1b[2J"});
  const LedgerContents contents =
      ParseLedger(intent + "\r\n" + "01:02:03\tsent\t7\t010203\t\r\n" + failed + "\r\n" +
                  "01:02:05\tlaunched\t7\t01x203\t\r\n" + "01:02:06\tended\t7\t010203\t");
  EXPECT_EQ(contents.damagedLines, (std::vector<std::size_t>{2, 4, 5}));
  ASSERT_EQ(contents.entries.size(), 2u);
  EXPECT_EQ(contents.entries[0].meteor, meteor);
  EXPECT_EQ(contents.entries[1].detail, "disk\\x09full\\x0d\\x0a\\x1b[2J");
  const LedgerSummary summary = SummarizeLedger(contents.entries);
  EXPECT_FALSE(summary.unfinished);
  EXPECT_TRUE(summary.sent.empty());
}

// A ledger held open by another program is not taken for a missing one:
// it is told once, kept, and nothing is published until it can be read.
TEST_F(UnattendedTest, ALedgerThatCannotBeReadIsKeptAndHoldsPublishingUp) {
  StartNight();
  WriteLog(Entries(1, 7));
  for (int i = 0; i < 5; ++i) UploadTick();
  const std::string saved = station.drive.Read("Vantrel/journal/20261214.ledger");
  station.fileSystem.failOpen["20261214.ledger"] = 32;
  RestartAfter(1);
  UploadTick();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "0");
  ASSERT_EQ(station.view.errors.size(), 1u);
  EXPECT_EQ(station.view.errors[0], testing::GoldenBox("restart_notes", "the ledger held open"));
  EXPECT_EQ(station.drive.Read("Vantrel/journal/20261214.ledger"), saved);

  station.fileSystem.failOpen.clear();
  UploadTick();
  const auto& notes = station.view.notes;
  EXPECT_NE(std::find(notes.begin(), notes.end(), Resuming("5")), notes.end());
  EXPECT_EQ(look().Text(ControlId::Edit13), "6");
  const auto launches = Launches();
  EXPECT_EQ(std::count(launches.begin(), launches.end(), kUploadScriptPath), 6);
}

// --- A restarted log ------------------------------------------------------

// A station of its own that has published the log's three meteors.
void PublishThree(VirtualStation& fresh) {
  fresh.LayOutStation("HUBU1");
  fresh.drive.MakeDir("metrec/data/20261214");
  fresh.form().Start();
  fresh.RunUntilTick(ControlId::Timer2);
  fresh.drive.WriteMetRecLog(Entries(1, 3));
  for (int i = 0; i < 3; ++i) fresh.RunUntilTick(ControlId::Timer1);
}

// Only a copy that cannot be the old log is taken for a restarted one: whole
// (its script has ended), without the last meteor published, and holding a
// meteor published tonight under its number at another time.
TEST_F(UnattendedTest, ARestartedLogIsFollowedFromItsFirstMeteor) {
  struct Case {
    const char* what;
    std::string copy;
    std::string edit13;
    bool copyStillRunning = false;
  };
  const std::string first2 = Entries(1, 2);
  const std::vector<Case> cases = {
      {"restarted", Entries(1, 2, 90), "1"},
      {"not refreshed", Entries(1, 3), "3"},
      {"still holding the last meteor", Entries(1, 4), "4"},
      {"cut inside an entry", first2.substr(0, first2.size() - 30), "3"},
      {"header only", testing::LogHeader(), "3"},
      {"empty", "", "3"},
      {"restarted, but its copy still being written", Entries(1, 2, 90), "3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualStation fresh(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", AllButCatchUp());
    PublishThree(fresh);
    ASSERT_EQ(fresh.look().Text(ControlId::Edit13), "3");
    fresh.drive.WriteMetRecLog(c.copy);
    if (c.copyStillRunning) fresh.launcher.keepRunning.insert("c:\\Vantrel\\Log_copy.bat");
    fresh.RunUntilTick(ControlId::Timer1);
    EXPECT_EQ(fresh.look().Text(ControlId::Edit13), c.edit13);
    const bool told = std::count(fresh.view.notes.begin(), fresh.view.notes.end(),
                                 RestartNote("the meteor log restarted")) == 1;
    EXPECT_EQ(told, std::string(c.what) == "restarted");
  }
}

// The station stopped between a launch and its record, and MetRec began a
// new log meanwhile: the launch the restart finishes counts under its number
// too, so that the new log's meteor of that number tells the restart.
TEST_F(UnattendedTest, ARestartedLogIsFollowedAfterALaunchTheRestartFinished) {
  StartNight();
  WriteLog(Entries(1, 1));
  station.launcher.keepRunning.insert("C:\\Vantrel\\FTP_Sidral.bat");
  UploadTick();
  // Stopped before the launch was recorded: the ledger ends at the intent.
  std::string ledger = station.drive.Read("Vantrel/journal/20261214.ledger");
  ASSERT_NE(ledger.find("\tlaunched\t1\t"), std::string::npos);
  ledger.erase(ledger.rfind('\n', ledger.size() - 2) + 1);
  station.Stop();
  station.drive.Write("Vantrel/journal/20261214.ledger", ledger);
  WriteLog(Entries(1, 2, 90));  // MetRec's new log: its meteor 1 is another
  station.StartAgain();  // the script still runs: the restart follows it
  station.RunUntilTick(ControlId::Timer2);
  station.launcher.FinishAll();
  station.launcher.keepRunning.clear();
  for (int tick = 0; tick < 4; ++tick) UploadTick();
  const std::string kept = station.drive.Read("Vantrel/journal/20261214.ledger");
  EXPECT_NE(kept.find("\tlaunched\t1\t213100\t"), std::string::npos) << kept;
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
}

// The operator's number names the log copy's entry under it: a new log of
// MetRec's after it is told from this one, in this run and after a restart.
TEST_F(UnattendedTest, ARestartedLogIsFollowedAfterANumberTyped) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "with a restart between" : "in one run");
    VirtualStation fresh(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", AllButCatchUp());
    PublishThree(fresh);
    ASSERT_TRUE(fresh.form().OperatorEdit(ControlId::Edit13, "3"));
    if (restart) fresh.Restart();
    fresh.drive.WriteMetRecLog(Entries(1, 2, 90));  // MetRec's new log
    for (int i = 0; i < 3; ++i) fresh.RunUntilTick(ControlId::Timer1);
    EXPECT_EQ(fresh.look().Text(ControlId::Edit13), "2");
    EXPECT_EQ(std::count(fresh.view.notes.begin(), fresh.view.notes.end(),
                         RestartNote("the meteor log restarted")),
              1);
  }
}

TEST_F(PartsOnlyTest, WithoutTheSettingARestartedLogIsNotFollowed) {
  StartNight();
  WriteLog(Entries(1, 3));
  for (int i = 0; i < 3; ++i) UploadTick();
  WriteLog(Entries(1, 2, 90));
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "3");
}

// --- Catch-up and the backlog ---------------------------------------------

// The first publication's tick starts at 20:02:00 (the first upload tick);
// returns when meteor `last` was published, in seconds after that.
double SecondsToPublish(VirtualStation& station, int last, std::int64_t limitMs) {
  const std::int64_t start = 120000;
  station.RunUntilTick(ControlId::Timer1);
  while (station.look().Text(ControlId::Edit13) != std::to_string(last) &&
         station.NowMs() < limitMs) {
    const auto due = station.form().NextDueMs();
    if (!due) break;
    station.clock.AdvanceTo(*due);
    station.form().RunDueTimers();
  }
  return static_cast<double>(station.NowMs() - start) / 1000.0;
}

TEST_F(CatchUpTest, ABacklogIsCaughtUpAsSoonAsEachUploadEnds) {
  StartNight();
  WriteLog(Entries(1, 5));
  station.launcher.runsForMs[kUploadScriptPath] = 15000;
  const double seconds = SecondsToPublish(station, 5, 3600000);
  EXPECT_EQ(look().Text(ControlId::Edit13), "5");
  // Each tick: the log copy's 10 s, the script's 10 s, then the script's last 5 s.
  EXPECT_LE(seconds, 5 * 30.0);
  EXPECT_EQ(station.view.status, "");
  // Ticks that would come early with nothing waiting do not come.
  const auto copies = station.launcher.launches.size();
  station.RunFor(90000);  // the regular tick is due 120 s after the last one began
  EXPECT_EQ(station.launcher.launches.size(), copies);
}

// When each upload script was started, on the station's clock.
std::vector<std::int64_t> UploadsAt(const VirtualStation& station) {
  std::vector<std::int64_t> at;
  for (const auto& launch : station.launcher.launches)
    if (launch.path == kUploadScriptPath) at.push_back(launch.atMs);
  return at;
}

// The next tick's log copy and wait run while the last upload script ends:
// publications follow each other every 20 s, not after the script's end plus
// the copy's 10 s.
TEST_F(CatchUpTest, TheNextCopyOverlapsTheLastPublicationsEnd) {
  StartNight();
  WriteLog(Entries(1, 5));
  station.launcher.runsForMs[kUploadScriptPath] = 15000;
  SecondsToPublish(station, 5, 3600000);
  const auto uploads = UploadsAt(station);
  ASSERT_EQ(uploads.size(), 5u);
  for (std::size_t i = 1; i < uploads.size(); ++i)
    EXPECT_EQ(uploads[i] - uploads[i - 1], kCatchUpGapMs) << "upload " << i + 1;
  for (std::size_t i = 1; i < uploads.size(); ++i) {
    const auto copies = std::count_if(
        station.launcher.launches.begin(), station.launcher.launches.end(), [&](const auto& l) {
          return l.path == "c:\\Vantrel\\Log_copy.bat" && l.atMs > uploads[i - 1] &&
                 l.atMs < uploads[i - 1] + 15000;
        });
    EXPECT_EQ(copies, 1) << "one copy while script " << i << " runs";
  }
}

// Whatever the scripts take and whichever tick comes, two publications are
// never sooner than 20 s apart, and each tick publishes one meteor at most.
TEST_F(CatchUpTest, PublicationsAreNeverSoonerThanTheGapApart) {
  StartNight();
  form().OperatorEdit(ControlId::Edit11, "30");
  WriteLog(Entries(1, 8));
  const std::int64_t scriptMs[] = {45000, 5000, 30000, 8000, 19000, 2000, 41000, 12000};
  std::size_t scripts = 0;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path == kUploadScriptPath)
      station.launcher.runsForMs[path] = scriptMs[scripts++ % std::size(scriptMs)];
  };
  station.RunFor(20 * 60000);
  EXPECT_EQ(look().Text(ControlId::Edit13), "8");
  const auto uploads = UploadsAt(station);
  ASSERT_EQ(uploads.size(), 8u);
  for (std::size_t i = 1; i < uploads.size(); ++i)
    EXPECT_GE(uploads[i] - uploads[i - 1], kCatchUpGapMs) << "uploads " << i << " and " << i + 1;
}

// Meteor 2 comes while meteor 1's script runs through the next regular
// tick: when meteor 2's upload starts.
std::int64_t SecondUploadAt(VirtualStation& station) {
  station.drive.WriteMetRecLog(Entries(1, 1));
  station.launcher.runsForMs[kUploadScriptPath] = 150000;  // 20:02:10 to 20:04:40
  station.RunUntilTick(ControlId::Timer1);
  station.drive.WriteMetRecLog(Entries(1, 2));
  station.RunFor(10 * 60000);
  const auto uploads = UploadsAt(station);
  return uploads.size() < 2 ? -1 : uploads[1];
}

// A regular tick that falls due while a script runs publishes as soon as
// that script has ended, rather than nothing.
TEST_F(CatchUpTest, ARegularTickDuringAPublicationPublishesOnceItEnds) {
  StartNight();
  const std::int64_t at = SecondUploadAt(station);
  EXPECT_GE(at, 280000);
  EXPECT_LE(at, 280000 + kCatchUpLookMs) << "at the first look after the script's end";
}

TEST_F(PartsOnlyTest, ARegularTickDuringAPublicationPublishesNothing) {
  StartNight();
  EXPECT_EQ(SecondUploadAt(station), 370000) << "the tick after, copied and waited for";
}

TEST_F(PartsOnlyTest, WithoutCatchUpABacklogGoesOutOnePerPeriod) {
  StartNight();
  WriteLog(Entries(1, 5));
  station.launcher.runsForMs[kUploadScriptPath] = 15000;
  EXPECT_GE(SecondsToPublish(station, 5, 3600000), 4 * 120.0);
}

TEST_F(CatchUpTest, AnUploadScriptThatNeverEndsHoldsTheNextPublication) {
  StartNight();
  WriteLog(Entries(1, 5));
  station.launcher.keepRunning = {kUploadScriptPath};
  station.RunUntilTick(ControlId::Timer1);
  ASSERT_EQ(look().Text(ControlId::Edit13), "1");
  station.RunFor(600000);
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  const auto paths = station.launcher.Paths();
  // One early tick, whose publication waits, then the regular ticks at
  // 120-s intervals: six in the 10 minutes.
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "c:\\Vantrel\\Log_copy.bat"), 1 + 6);
}

TEST_F(UnattendedTest, TheBacklogIsShownAfterEachUploadTick) {
  StartNight();
  WriteLog(Entries(1, 4));
  UploadTick();
  EXPECT_EQ(station.view.status, GoldenMessage("status_lines", "meteors behind"));
  // While a backlog lasts, how late the night's uploads are.
  UploadTick();
  EXPECT_EQ(station.view.status, GoldenMessage("status_lines", "meteors behind, late"));
  // Meteor 2, at 20:02:00, went up at this tick: 2:10 after it.
  EXPECT_EQ(form().Health().delayMeteors, 2u);
  EXPECT_EQ(form().Health().delayMedianSeconds, 100u);
  EXPECT_EQ(form().Health().delayWorstSeconds, 130u);
  form().OperatorEdit(ControlId::Edit13, "3");
  UploadTick();
  EXPECT_EQ(station.view.status, "");
}

// The night's delays are the ledger's: a restart keeps them, each meteor
// counted at its first upload.
TEST_F(UnattendedTest, TonightsDelaysOutlastARestart) {
  StartNight();
  WriteLog(Entries(1, 4));
  UploadTick();
  UploadTick();
  const StationHealth before = form().Health();
  ASSERT_EQ(before.delayMeteors, 2u);
  RestartAfter(0);
  const StationHealth after = form().Health();
  EXPECT_EQ(after.delayMeteors, 2u);
  EXPECT_EQ(after.delayMedianSeconds, before.delayMedianSeconds);
  EXPECT_EQ(after.delayWorstSeconds, before.delayWorstSeconds);
  UploadTick();
  EXPECT_EQ(form().Health().delayMeteors, 3u);
}

// --- The journal ----------------------------------------------------------

TEST_F(UnattendedTest, TheJournalKeepsStartsPublicationsFailuresNotesAndCloses) {
  station.launcher.printedOutput = "Can't recognize 'i_view32'\n";
  StartNight();
  UploadTick();  // no log copy yet: a failure
  WriteLog(Entries(1, 2));
  UploadTick();
  UploadTick();
  form().Close();
  const std::string journal = Journal();
  const std::vector<std::string> expected = {
      "20:00:00 start\r\n",
      " failure: File not found: c:\\metrec\\metrec2.log.\r\n",
      " published meteor 1 of 20:01:00: c:\\Vantrel\\upload\\HUBU150.txt and "
      "C:\\Vantrel\\FTP_Sidral.bat written, the script started\r\n",
      " the upload script for meteor 1 of 20:01:00 ended and printed:\r\n"
      "         Can't recognize 'i_view32'\r\n",
      " published meteor 2 of 20:02:00",
      " close\r\n",
  };
  std::size_t at = 0;
  for (const std::string& line : expected) {
    const std::size_t found = journal.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\nin\n" << journal;
    if (found != std::string::npos) at = found;
  }
}

// A script's output that holds an escape sequence is kept as visible text:
// it neither drives a terminal reading the journal nor breaks its lines. A full disk is told as
// such, found when the journal is closed.
TEST_F(UnattendedTest, TheJournalKeepsOutsideTextVisibleAndTellsAFullDisk) {
  station.launcher.printedOutput = "ok\x1b]0;owned\x07\rgone\n";
  StartNight();
  WriteLog(Entries(1, 2));
  UploadTick();
  UploadTick();
  EXPECT_NE(Journal().find("         ok\\x1b]0;owned\\x07gone\r\n"), std::string::npos)
      << Journal();
  station.fileSystem.failOnName[{testing::FaultyFileSystem::Operation::kWrite, "20261214.txt"}] =
      kDiskFull;
  form().Note("one more line");
  EXPECT_EQ(station.view.notes.back(), JournalNote("the journal on a full disk"));
}

// A server that echoes the login puts the passwords into what the script
// prints: the journal keeps neither login.cfg's nor the ftp script's.
TEST_F(UnattendedTest, TheJournalKeepsNoPasswordThatTheScriptPrinted) {
  station.drive.Write("Vantrel/login.cfg", "host 127.0.0.1\r\nuser hubu\r\npass s3cret-ncftp\r\n");
  station.drive.Write("Vantrel/Script_HUBU1.txt", "hubu\r\ns3cret-ftp\r\nbinary\r\n");
  station.launcher.printedOutput =
      "331 Password required\n230 User hubu logged in, pass s3cret-ftp\nPASS s3cret-ncftp\n";
  StartNight();
  WriteLog(Entries(1, 2));
  UploadTick();
  UploadTick();
  const std::string journal = Journal();
  EXPECT_NE(journal.find("230 User hubu logged in, pass ********\r\n"), std::string::npos)
      << journal;
  EXPECT_EQ(journal.find("s3cret"), std::string::npos) << journal;
}

TEST_F(UnattendedTest, AFreshNightRemovesJournalsOlderThanTheNightsKept) {
  station.drive.Write("Vantrel/journal/20261015.html", "old\r\n");  // the 61st night back
  station.drive.Write("Vantrel/journal/20261016.txt", "kept\r\n");  // the 60th
  station.drive.Write("Vantrel/journal/readme.txt", "the operator's own\r\n");
  StartNight();
  EXPECT_FALSE(station.drive.Exists("Vantrel/journal/20261015.html"));
  EXPECT_TRUE(station.drive.Exists("Vantrel/journal/20261016.txt"));
  EXPECT_TRUE(station.drive.Exists("Vantrel/journal/readme.txt"));
}

// --- A failing disk ---------------------------------------------------------

TEST(FailingDisk, AFolderOperationThatFailsIsToldOnceAndTheStationGoesOn) {
  using Operation = testing::FaultyFileSystem::Operation;
  struct Case {
    const char* what;
    Operation operation;
    const char* name;
    std::string told;  // told once
  };
  const std::vector<Case> cases = {
      {"the journal folder cannot be listed", Operation::kList, "journal",
       JournalNote("the old journals cannot be removed")},
      {"the journal cannot be examined for the report", Operation::kExamine, "20261214.txt",
       JournalNote("the night report cannot be written")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StationSettings settings = AllButCatchUp();
    settings.report = true;
    VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", settings);
    station.LayOutStation("HUBU1");
    station.drive.MakeDir("metrec/data/20261214");
    station.drive.Write("Vantrel/journal/20261001.txt", "old\r\n");
    station.fileSystem.failOnName[{c.operation, c.name}] = kAccessDenied;
    station.drive.WriteMetRecLog(Entries(1, 3));
    station.form().Start();
    station.RunUntilTick(ControlId::Timer2);
    for (int i = 0; i < 3; ++i) station.RunUntilTick(ControlId::Timer1);
    EXPECT_EQ(station.look().Text(ControlId::Edit13), "3");
    const auto& notes = station.view.notes;
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [&](const std::string& note) { return note == c.told; }),
              1)
        << ::testing::PrintToString(notes);
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A night of 200 meteors, one every 2 min 42 s from 20:00 to 04:58, which MetRec
// writes as they come; the program is restarted at 03:00. Returns how long
// after its time the newest meteor was published, in minutes.
double NewestMeteorDelayMinutes(const StationSettings& settings) {
  const int meteors = 200;
  const auto timeOf = [](int n) { return (n - 1) * 162; };  // seconds after 20:00
  VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", settings);
  station.LayOutStation("HUBU1");
  station.drive.MakeDir("metrec/data/20261214");
  station.launcher.runsForMs[kUploadScriptPath] = 15000;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path != "c:\\Vantrel\\Log_copy.bat") return;
    std::string log = testing::LogHeader();
    for (int n = 1; n <= meteors && timeOf(n) * 1000LL <= station.NowMs(); ++n) {
      const int s = timeOf(n);
      char time[48];
      std::snprintf(time, sizeof time, "%02d:%02d:%02d", (20 + s / 3600) % 24, s / 60 % 60, s % 60);
      log += SporadicEntry(n, time);
    }
    station.drive.WriteMetRecLog(log);
  };
  station.form().Start();
  const std::int64_t restartAt = 7LL * 3600000;  // 03:00
  const std::int64_t noon = 16LL * 3600000;
  bool restarted = false;
  while (station.look().Text(ControlId::Edit13) != std::to_string(meteors) &&
         station.NowMs() < noon) {
    const auto due = station.form().NextDueMs();
    if (!due) break;
    if (!restarted && *due >= restartAt) {
      station.clock.AdvanceTo(restartAt);
      station.Restart();
      restarted = true;
      continue;
    }
    station.clock.AdvanceTo(*due);
    station.form().RunDueTimers();
  }
  return static_cast<double>(station.NowMs() - timeOf(meteors) * 1000LL) / 60000.0;
}

TEST(ANightWithARestart, TheNewestMeteorIsLateByMinutesWithTheSettingsAndHoursWithout) {
  const double with = NewestMeteorDelayMinutes(AllOn());
  const double without = NewestMeteorDelayMinutes(StationSettings{});
  std::printf(
      "newest meteor's delay, 200 meteors, restart at 03:00: %.1f min with the settings, "
      "%.1f min without\n",
      with, without);
  EXPECT_LT(with, 5.0);
  EXPECT_GT(without, 60.0);
}

}  // namespace
}  // namespace vantrel
