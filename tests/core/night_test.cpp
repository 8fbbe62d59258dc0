/*
 * Runs a virtual station's check tick (Timer2) and upload tick (Timer1) on a simulated clock and
 * drive, and compares what the window shows afterwards. The night date goes from the clock through
 * ComputeNightDates into Edit2; whether a folder of that name is listed under MetRec's data
 * directory then decides NightDirectoryFound, Edit3 and Edit5. The station tests keep one order:
 * lay out the drive, start, run until a tick, look. When a folder is made matters, because a check
 * tick works on the directory list as last read, and the upload tick re-reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "night/night_dates.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::VirtualStation;

TEST(NightDates, NoonStartsTheNextNight) {
  FixedDateTimeText text;
  struct Case {
    LocalTime now;
    const char* nightDate;
    const char* evening;
    const char* morningDay;
  };
  // Before noon the evening is the same clock time one day earlier, so 11:59:59 on the 14th
  // belongs to night 13, while 12:00:00 exactly already opens night 14. The last two rows cross a
  // month and a year end. At midnight the evening text has no time part, only the date.
  const Case cases[] = {
      {FromCivil(2026, 12, 14, 11, 59, 59), "20261213", "2026-12-13 11:59:59", "14"},
      {FromCivil(2026, 12, 14, 12, 0, 0), "20261214", "2026-12-14 12:00:00", "15"},
      {FromCivil(2026, 12, 31, 23, 0, 0), "20261231", "2026-12-31 23:00:00", "01"},
      {FromCivil(2027, 1, 1, 0, 0, 0), "20261231", "2026-12-31", "01"},
  };
  for (const Case& c : cases) {
    const NightDates night = ComputeNightDates(c.now, text);
    EXPECT_EQ(night.nightDate, c.nightDate);
    EXPECT_EQ(night.eveningText, c.evening);
    EXPECT_EQ(night.morningDay, c.morningDay);
  }
}

TEST(NightDates, ComeFromTheDateWhateverTheRegionalFormat) {
  // Day-first formats change eveningText alone; nightDate and morningDay must not be cut out of
  // the formatted text.
  FixedDateTimeText text({"%d/%m/%Y", "%H:%M:%S"});
  const NightDates night = ComputeNightDates(FromCivil(2026, 12, 14, 20, 0, 0), text);
  EXPECT_EQ(night.nightDate, "20261214");
  EXPECT_EQ(night.morningDay, "15");
  EXPECT_EQ(night.eveningText, "14/12/2026 20:00:00");
}

// The night span reaches the public snippet: it reads the same in every region.
TEST(CheckTick, ShowsTheNightSpanInOneFormWhateverTheRegionalFormat) {
  for (const DateTimeFormats& formats :
       {DateTimeFormats{"%d/%m/%y", "%H:%M:%S"}, DateTimeFormats{"%m/%d/%Y", "%I:%M:%S %p"},
        DateTimeFormats{"%Y-%m-%d", "%H:%M:%S"}, DateTimeFormats{"%d.%m.%Y", "%H:%M:%S"}}) {
    // At 03:00 on the 15th the night is still that of the 14th, so the span must join two
    // different days. Its folder has to exist, as Edit3 is not filled in for a night without one.
    VirtualStation station(FromCivil(2026, 12, 15, 3, 0, 0));
    station.dateTimeText = FixedDateTimeText(formats);
    station.LayOutStation();
    station.drive.MakeDir("metrec/data/20261214");
    station.form().Start();
    station.RunUntilTick(ControlId::Timer2);
    EXPECT_EQ(station.look().Text(ControlId::Edit3), "2026-12-14/15") << formats.shortDate;
    EXPECT_EQ(station.look().Text(ControlId::Edit2), "20261214") << formats.shortDate;
  }
}

class CheckTickTest : public ::testing::Test {
 protected:
  // Only lays the station out; starting is left to StartUp, so that a test can still add folders
  // or type into boxes before the station starts.
  explicit CheckTickTest(LocalTime start = FromCivil(2026, 12, 14, 20, 0, 0)) : station(start) {
    station.LayOutStation();
  }
  void StartUp() {
    station.form().Start();
    // The message reads front() only when the assertion fails, that is, when there is an error to
    // show. A fatal failure here leaves StartUp, not the test that called it.
    ASSERT_TRUE(station.view.errors.empty()) << station.view.errors.front();
  }
  TForm1& form() { return station.form(); }
  FormInspector look() const { return station.look(); }

  VirtualStation station;
};

class NoonTest : public CheckTickTest {
 protected:
  // With a check tick every 60 s, the first two fall at 11:59:00 and 12:00:00, one on each side of
  // noon.
  NoonTest() : CheckTickTest(FromCivil(2026, 12, 14, 11, 58, 0)) {}
};

TEST_F(NoonTest, TheFirstTickStartsANightAndNoonStartsTheNext) {
  station.drive.MakeDir("metrec/data/20261214");
  StartUp();
  // A number other than 0 makes the reset at the first tick visible; the edits before the later
  // ticks serve the same end.
  form().OperatorEdit(ControlId::Edit13, "7");
  station.RunUntilTick(ControlId::Timer2);  // 11:59:00
  EXPECT_EQ(look().Text(ControlId::Edit2), "20261213");
  EXPECT_EQ(look().Text(ControlId::Edit13), "0");
  const auto& events = station.view.events;
  EXPECT_NE(std::find(events.begin(), events.end(), "ListBox2 cleared"), events.end());
  EXPECT_EQ(look().Text(ControlId::Edit5), "Directory does not exists");
  // Without a night folder Edit3 keeps its initial text.
  EXPECT_EQ(look().Text(ControlId::Edit3), "Edit3");
  EXPECT_FALSE(form().NightDirectoryFound);
  // The brackets mark a directory: a plain file of the same name is shown without them.
  EXPECT_EQ(look().Text(ControlId::Edit6), "[20261214]");

  form().OperatorEdit(ControlId::Edit13, "4");
  station.RunUntilTick(ControlId::Timer2);  // 12:00:00
  EXPECT_EQ(look().Text(ControlId::Edit2), "20261214");
  EXPECT_EQ(look().Text(ControlId::Edit13), "0");
  EXPECT_TRUE(form().NightDirectoryFound);
  EXPECT_EQ(look().Text(ControlId::Edit5), "c:\\metrec\\data\\20261214\\");
  EXPECT_EQ(look().Text(ControlId::Edit3), "2026-12-14/15");
  EXPECT_EQ(look().Directory(ControlId::DirectoryListBox1), "C:\\metrec\\data\\20261214");
  // The upload tick, due at the same moment, ran first and waited 10 s.
  EXPECT_EQ(form().NightDateTimeText, "2026-12-14 12:00:10");

  // The night has not changed since 12:00:00, so this number must survive the tick.
  form().OperatorEdit(ControlId::Edit13, "5");
  station.RunUntilTick(ControlId::Timer2);  // 12:01:00, same night
  EXPECT_EQ(look().Text(ControlId::Edit13), "5");
  EXPECT_TRUE(form().NightDirectoryFound);
}

TEST_F(CheckTickTest, AFileNamedLikeTheNightIsNotItsDirectory) {
  station.drive.Write("metrec/data/20261214", "a file, not a directory");
  StartUp();
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_FALSE(form().NightDirectoryFound);
  EXPECT_EQ(look().Text(ControlId::Edit6), "20261214");
}

TEST(CheckTick, MatchesTheNightDirectoryInAnyLetterCase) {
  VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0));
  // Laid out by hand instead of by LayOutStation, so that the folders and the init file differ in
  // case from the paths the station uses. The list box shows the names as the drive spells them.
  station.drive.MakeDir("METREC/Data/20261214");
  station.drive.MakeDir("VANTREL/UPLOAD");
  station.drive.Write("VANTREL/vantrel_INIT.TXT", "HUBU1");
  station.form().Start();
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_TRUE(station.view.errors.empty());
  EXPECT_TRUE(station.form().NightDirectoryFound);
  EXPECT_EQ(station.look().Directory(ControlId::DirectoryListBox1), "C:\\METREC\\Data\\20261214");
}

TEST_F(CheckTickTest, ADirectoryCreatedLaterIsSeenOnlyAfterAListReRead) {
  // At the default 120 s, the upload tick would fall due together with the second check tick and
  // run before it, re-reading the lists too early for this test. 300 s keeps it out of the first
  // two check ticks.
  form().OperatorEdit(ControlId::Edit11, "300");
  StartUp();
  station.RunUntilTick(ControlId::Timer2);
  station.drive.MakeDir("metrec/data/20261214");
  station.RunUntilTick(ControlId::Timer2);  // the list was not re-read
  EXPECT_FALSE(form().NightDirectoryFound);
  station.RunUntilTick(ControlId::Timer1);  // the upload tick re-reads the lists
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_TRUE(form().NightDirectoryFound);
}

TEST_F(CheckTickTest, AnOperatorsNightDateStartsANewNight) {
  StartUp();
  station.RunUntilTick(ControlId::Timer2);
  form().OperatorEdit(ControlId::Edit13, "3");
  // The tick compares the computed night with the text in Edit2, so any other text there counts as
  // a change of night: the meteor number returns to 0 and Edit2 to the computed date.
  form().OperatorEdit(ControlId::Edit2, "20260101");
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_EQ(look().Text(ControlId::Edit13), "0");
  EXPECT_EQ(look().Text(ControlId::Edit2), "20261214");
}

TEST_F(CheckTickTest, AMissingBaseDirectoryKeepsThePreviousNightDirectory) {
  station.drive.MakeDir("metrec/data/20261214");
  StartUp();
  station.RunUntilTick(ControlId::Timer2);
  ASSERT_TRUE(form().NightDirectoryFound);
  form().OperatorEdit(ControlId::Edit1, "c:\\nowhere");
  // Cleared after the edit, so that the error looked at below comes from the tick. That tick fails
  // before it touches the previous night's result, which is why the flag and Edit5 stay as they
  // were.
  station.view.errors.clear();
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_EQ(station.view.errors.back(),
            "Vantrel: MetRec's data folder c:\\nowhere does not exist: no night is found until "
            "MetRec has made it.");
  EXPECT_TRUE(form().NightDirectoryFound);
  EXPECT_EQ(look().Text(ControlId::Edit5), "c:\\metrec\\data\\20261214\\");
}

using UploadTickTest = CheckTickTest;

TEST_F(UploadTickTest, ReReadsLaunchesTheLogCopyAndWaitsEvenWithoutANightDirectory) {
  StartUp();
  // Stops at 100 s, past start-up and the first check tick but 20 s short of the upload tick, so
  // that the waits recorded after the clear are the upload tick's own.
  station.RunFor(100000);
  station.clock.waits.clear();
  station.RunUntilTick(ControlId::Timer1);
  // Fatal, because the lines below index the first launch.
  ASSERT_EQ(station.launcher.launches.size(), 1u);
  EXPECT_EQ(station.launcher.launches[0].path, "c:\\Vantrel\\Log_copy.bat");
  EXPECT_EQ(station.launcher.launches[0].currentDirectory, "C:\\Vantrel\\upload");
  EXPECT_EQ(station.clock.waits, std::vector<std::uint32_t>{10000});
}

TEST_F(UploadTickTest, AVanishedDirectoryEndsTheTickBeforeTheLaunch) {
  StartUp();
  // The tick re-reads the directory lists before it launches anything, so the missing folder ends
  // it there and no script starts.
  station.drive.RemoveAll("metrec/data");
  station.RunUntilTick(ControlId::Timer1);
  EXPECT_EQ(station.view.errors,
            std::vector<std::string>{"Vantrel: Invalid filename: C:\\metrec\\data."});
  EXPECT_TRUE(station.launcher.launches.empty());
  // The failure rule leaves the station running: the next tick fails again.
  station.RunUntilTick(ControlId::Timer1);
  // The same failure is reported again at each tick, not just once.
  EXPECT_EQ(station.view.errors.size(), 2u);
}

}  // namespace
}  // namespace vantrel
