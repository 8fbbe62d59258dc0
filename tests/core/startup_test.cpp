/*
 * Runs the station's window on a virtual drive and clock and checks what it shows, tells, waits
 * for and launches, from its start values to its close. A test that needs files lays them out
 * before Start, which takes the station name from the drive; it then lets time pass with RunFor or
 * RunDueTimers and reads the result back through look(), the view, the launcher and the clock's
 * waits. Time counts in milliseconds from the station's construction, so the wait in Start is part
 * of it.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "console/control_table.h"
#include "support/message_facts.h"
#include "support/metrec_log.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::VirtualStation;

// The bare text, compared with the health's publishingHeld; the errors in the view are compared
// with StartUpBox instead.
std::string StartUpMessage(const std::string& key) {
  return testing::GoldenMessage("startup_messages", key);
}

std::string StartUpBox(const std::string& key) {
  return testing::GoldenBox("startup_messages", key);
}

TEST(StartValues, AreTheWindowsBeforeAnyTask) {
  VirtualStation station;
  const FormInspector look = station.look();
  // Edit7, like Edit2, starts with its own name as its text; tests below take a change from it as
  // the sign that a tick has run.
  EXPECT_EQ(look.Text(ControlId::Edit7), "Edit7");
  EXPECT_EQ(look.Text(ControlId::Edit10), "");
  EXPECT_EQ(look.Text(ControlId::Edit9), "Edit9");
  EXPECT_FALSE(look.Checked(ControlId::CheckBox1));
  EXPECT_EQ(look.Text(ControlId::Edit13), "0");
  EXPECT_EQ(look.Text(ControlId::Edit11), "60");
  EXPECT_EQ(look.Text(ControlId::Edit12), "30");
  EXPECT_EQ(look.Text(ControlId::Edit1), "c:\\metrec\\data");
  EXPECT_EQ(look.Text(ControlId::Edit2), "Edit2");
  EXPECT_EQ(look.Text(ControlId::Edit3), "Edit3");
  EXPECT_EQ(look.Text(ControlId::Edit6), "Edit6");
  EXPECT_EQ(look.Text(ControlId::Edit5), "Edit5");
  EXPECT_EQ(look.Text(ControlId::Edit8), "c:\\Vantrel\\upload\\");
  EXPECT_TRUE(look.Lines(ControlId::ListBox2).empty());
  EXPECT_EQ(look.Timer(ControlId::Timer1).Period(), 120000u);
  EXPECT_EQ(look.Timer(ControlId::Timer2).Period(), 60000u);
  EXPECT_EQ(look.Timer(ControlId::Timer3).Period(), 5000u);
  // Text() refuses a list box with an exception, so a wrong control id cannot pass for an empty
  // field.
  EXPECT_THROW(look.Text(ControlId::ListBox2), std::invalid_argument);
  EXPECT_TRUE(station.view.events.empty());
}

TEST(ControlTable, NamesEveryControlOnceWithItsQuotedCaptions) {
  std::set<std::string_view> names;
  for (const ControlEntry& control : StationControls())
    EXPECT_TRUE(names.insert(control.name).second);
  EXPECT_EQ(names.size(), 35u);
  EXPECT_EQ(Control(ControlId::Label12).text, "IItt nézi végig a dátumos  könyvtárakat");
  EXPECT_EQ(Control(ControlId::Edit5).label, "Label13");
  EXPECT_EQ(StationWindowLayout().caption, "Vantrel");
}

TEST(StartUp, SetsBothViewsReadsTheStationNameAndWaits15s) {
  VirtualStation station;
  station.LayOutStation("HUBU1");
  station.form().Start();
  EXPECT_TRUE(station.view.errors.empty());
  EXPECT_EQ(station.look().Text(ControlId::Edit10), "HUBU1");
  EXPECT_EQ(station.look().Directory(ControlId::DirectoryListBox1), "C:\\metrec\\data");
  EXPECT_EQ(station.look().Directory(ControlId::DirectoryListBox2), "C:\\Vantrel\\upload");
  EXPECT_EQ(station.fileSystem.CurrentDirectory(), "C:\\Vantrel\\upload");
  EXPECT_EQ(station.clock.waits, std::vector<std::uint32_t>{15000});
}

// A missing folder is told in plain words, and the station name is still
// read and the wait kept; a missing start-up file ends start-up there.
TEST(StartUp, AMissingFolderIsToldAndTheStationNameStillRead) {
  struct Case {
    const char* name;
    bool base, upload, startupFile;
    std::vector<std::string> errors;
  };
  // The errors stand in the order they must be told, the data folder's before the upload folder's.
  // Each case starts from a drive that holds only what its flags create.
  const Case cases[] = {
      {"no base directory", false, true, true, {StartUpBox("no data folder")}},
      {"no upload directory", true, false, true, {StartUpBox("no upload folder")}},
      {"no folder at all",
       false,
       false,
       true,
       {StartUpBox("no data folder"), StartUpBox("no upload folder")}},
      {"no start-up file", true, true, false, {StartUpBox("no station set up")}},
  };
  for (const Case& c : cases) {
    VirtualStation station;
    if (c.base) station.drive.MakeDir("metrec/data");
    if (c.upload) station.drive.MakeDir("Vantrel/upload");
    if (c.startupFile) station.drive.Write("Vantrel/Vantrel_init.txt", "HUBU1\r\n");
    station.form().Start();
    EXPECT_EQ(station.view.errors, c.errors) << c.name;
    EXPECT_EQ(station.look().Text(ControlId::Edit10), c.startupFile ? "HUBU1" : "") << c.name;
    // The wait comes only once the start-up file has been read: without the file no wait is
    // recorded, though the second directory view is still set, as the next check shows.
    EXPECT_EQ(station.clock.waits,
              c.startupFile ? std::vector<std::uint32_t>{15000} : std::vector<std::uint32_t>{})
        << c.name;
    EXPECT_EQ(station.look().Directory(ControlId::DirectoryListBox2).empty(), !c.upload) << c.name;
  }
}

// A station started on a drive that no station was set up on says so first,
// publishes nothing (not even under an empty name) and holds publishing for
// all to see, also once the set-up is done while it runs: it takes the
// station at its next start.
TEST(StartUp, ADriveWithNoStationSetUpSaysSoFirstAndPublishesNothing) {
  VirtualStation station;
  station.LayOutStation();
  station.drive.Remove("Vantrel/Vantrel_init.txt");
  station.drive.RemoveAll("Vantrel/upload");
  // There is a meteor to publish, so the 0 and the absent upload scripts below come from the hold
  // and not from an empty log.
  station.drive.WriteMetRecLog(testing::SporadicEntry(1));
  station.form().Start();
  ASSERT_FALSE(station.view.errors.empty());
  EXPECT_EQ(station.view.errors.front(), StartUpBox("no station set up"));
  station.RunFor(10 * 60000);
  station.drive.Write("Vantrel/Vantrel_init.txt", "HUBU1\r\n");
  station.drive.MakeDir("Vantrel/upload");
  station.RunFor(10 * 60000);
  EXPECT_EQ(station.look().Text(ControlId::Edit13), "0");
  for (const std::string& path : station.launcher.Paths())
    EXPECT_EQ(path.find("FTP_"), std::string::npos) << path;  // no upload script
  // Counts over both ten-minute spans: the check of front() shows that this error came first, this
  // one that no later tick repeated it.
  const auto told = std::count_if(
      station.view.errors.begin(), station.view.errors.end(),
      [](const std::string& error) { return error == StartUpBox("no station set up"); });
  EXPECT_EQ(told, 1);
  EXPECT_EQ(station.form().Health().publishingHeld, StartUpMessage("no station set up"));
}

// Before MetRec has run, its data folder is missing: told once, not at every
// tick, until it appears; then the night is found and published.
TEST(StartUp, AMissingDataFolderIsToldOnceUntilItAppears) {
  VirtualStation station;
  station.LayOutStation();
  station.drive.RemoveAll("metrec/data");
  station.form().Start();
  station.RunFor(30 * 60000);
  EXPECT_EQ(station.view.errors, std::vector<std::string>{StartUpBox("no data folder")});

  station.drive.MakeDir("metrec/data/20261214");
  station.drive.WriteMetRecLog(testing::SporadicEntry(1));
  station.RunFor(10 * 60000);
  EXPECT_EQ(station.view.errors.size(), 1u);
  EXPECT_EQ(station.look().Text(ControlId::Edit13), "1");
  // Gone again: told again.
  station.drive.RemoveAll("metrec/data");
  station.RunFor(10 * 60000);
  // Ten minutes hold several ticks, yet the count goes only from 1 to 2: the folder's return let
  // the message be told again, and the new absence tells it once.
  EXPECT_EQ(station.view.errors.size(), 2u);
}

TEST(StartUp, AnEmptyFirstLineGivesAnEmptyStationName) {
  VirtualStation station;
  station.LayOutStation();
  // Only the first line counts: HUBU1 on the second is not taken in its place, and an empty name,
  // unlike a missing file, is no error.
  station.drive.Write("Vantrel/Vantrel_init.txt", "\r\nHUBU1\r\n");
  station.form().Start();
  EXPECT_EQ(station.look().Text(ControlId::Edit10), "");
  EXPECT_TRUE(station.view.errors.empty());
}

TEST(StartUp, TheWaitCountsAgainstEveryTimersFirstPeriod) {
  VirtualStation station;
  station.LayOutStation();
  station.form().Start();
  ASSERT_EQ(station.NowMs(), 15000);
  station.form().RunDueTimers();  // the clock tick that fell due during the wait
  EXPECT_NE(station.look().Text(ControlId::Edit7), "Edit7");
  // Periods are counted from 0, not from the end of the wait: 5000, 10000 and 15000 have passed,
  // so Timer3 is next due at 20000. Counted from the end of the wait, the other two would stand at
  // 75000 and 135000.
  EXPECT_EQ(station.look().Timer(ControlId::Timer3).NextDue(), 20000);
  EXPECT_EQ(station.look().Timer(ControlId::Timer2).NextDue(), 60000);
  EXPECT_EQ(station.look().Timer(ControlId::Timer1).NextDue(), 120000);
}

TEST(Close, LaunchesTheExitScriptEvenAfterAFailedStartUp) {
  VirtualStation station;
  // Nothing is laid out on the drive, so Start tells errors; the exit script must still be
  // launched, and nothing else.
  station.form().Start();
  ASSERT_FALSE(station.view.errors.empty());
  station.form().Close();
  EXPECT_EQ(station.launcher.Paths(), std::vector<std::string>{"c:\\Vantrel\\exit.bat"});
}

TEST(ClockTick, ShowsTheTimeAndEmptiesOnlyLogFileCopied) {
  // Five seconds before midnight, so the first tick falls on 00:00:00 exactly, where the text is
  // the date alone; the tick at 00:00:05 shows the time again.
  VirtualStation station(FromCivil(2026, 12, 14, 23, 59, 55));
  station.form().OperatorEdit(ControlId::Edit9, "log file copied ");
  station.RunFor(5000);
  EXPECT_EQ(station.look().Text(ControlId::Edit7), "2026-12-15");
  EXPECT_EQ(station.look().Text(ControlId::Edit9), "log file copied ");
  station.form().OperatorEdit(ControlId::Edit9, "log file copied");
  station.RunFor(5000);
  EXPECT_EQ(station.look().Text(ControlId::Edit7), "2026-12-15 00:00:05");
  EXPECT_EQ(station.look().Text(ControlId::Edit9), "");
}

TEST(Ticks, ATickDueDuringATaskRunsOnceAfterIt) {
  VirtualStation station;
  station.LayOutStation();
  station.form().Start();
  int clockTicks = 0;
  station.view.events.clear();
  station.RunFor(1);  // at 15 s: one clock tick for the three periods that passed
  // rfind from position 0 matches only at the start of the event, and each match adds 1.
  for (const auto& event : station.view.events) clockTicks += event.rfind("Edit7: ", 0) == 0;
  EXPECT_EQ(clockTicks, 1);
  EXPECT_EQ(station.look().Text(ControlId::Edit7), "2026-12-14 20:00:15");
  EXPECT_EQ(station.look().Timer(ControlId::Timer3).NextDue(), 20000);
}

// A close request waits for the task in hand only, however many ticks are due.
TEST(RunDueTimers, StopsBetweenTwoTasksWhenAsked) {
  VirtualStation station;
  station.LayOutStation();
  // The clock jumps without running a task, so 120 periods of Timer3, 10 of Timer2 and 5 of Timer1
  // have passed at once.
  station.clock.AdvanceTo(10 * 60 * 1000);  // every timer is due
  int asked = 0;
  // The first call compares 1 > 1, and the clock tick runs; the second compares 2 > 1 and ends the
  // run before the check tick.
  station.form().RunDueTimers([&] { return ++asked > 1; });
  EXPECT_EQ(asked, 2);
  EXPECT_NE(station.look().Text(ControlId::Edit7), "Edit7");  // the clock tick, due first, ran
  EXPECT_EQ(station.look().Text(ControlId::Edit2), "Edit2");  // the check tick did not
  EXPECT_TRUE(station.launcher.launches.empty());             // nor the upload tick
  station.form().RunDueTimers();
  EXPECT_EQ(station.look().Text(ControlId::Edit2), "20261214");
  // Five periods of Timer1 had passed, but the script is launched once: missed ticks collapse into
  // one.
  EXPECT_EQ(station.launcher.Paths(), std::vector<std::string>{"c:\\Vantrel\\Log_copy.bat"});
}

}  // namespace
}  // namespace vantrel
