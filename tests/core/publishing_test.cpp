#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <map>
#include <vector>

#include "console/records/publication_retries.h"
#include "platform/program_search.h"
#include "platform/station_error.h"
#include "publish/upload_script.h"
#include "publish/web_snippet.h"
#include "support/evening_station.h"
#include "support/message_facts.h"
#include "support/metrec_log.h"
#include "support/temp_drive.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::Golden;
using testing::GoldenMessage;
using testing::ShowerEntry;
using testing::SporadicEntry;
using testing::VirtualStation;

std::string PublishingNote(const std::string& key,
                           const std::map<std::string, std::string>& blanks = {}) {
  return GoldenMessage("publishing_notes", key, blanks);
}

std::string StatusLine(const std::string& key) {
  return GoldenMessage("status_lines", key);
}

// The evening station, started and past its first check tick, with what
// start-up showed and launched forgotten.
class PublishingTest : public testing::EveningStation {
 protected:
  explicit PublishingTest(StationSettings settings = {}) : EveningStation(settings) {}
  void StartNight() {
    EveningStation::StartNight();
    station.view.events.clear();
    station.launcher.launches.clear();
  }
};

TEST_F(PublishingTest, PublishesOneMeteorPerTickInLogOrder) {
  StartNight();
  WriteLog(testing::LogHeader() + SporadicEntry(1, "20:01:02") + ShowerEntry(2, "20:05:09") +
           SporadicEntry(3, "21:00:00"));
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(Launches(),
            (std::vector<std::string>{"c:\\Vantrel\\Log_copy.bat", "C:\\Vantrel\\FTP_Sidral.bat"}));
  EXPECT_EQ(station.clock.waits.back(), 10000u);
  UploadTick();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "3");
  ASSERT_EQ(look().Lines(ControlId::ListBox2).size(), 3u);
  EXPECT_EQ(look().Lines(ControlId::ListBox2)[1].substr(0, 20), "2     20:05:09      ");
  EXPECT_EQ(look().Lines(ControlId::ListBox3),
            (std::vector<std::string>{"200102  uploaded", "200509  uploaded", "210000  uploaded"}));
  const auto before = station.launcher.launches.size();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "3");
  EXPECT_EQ(station.launcher.launches.size(), before + 1);  // the log copy only
  EXPECT_TRUE(station.view.errors.empty());
}

TEST_F(PublishingTest, WritesTheSnippetAndTheScriptByteForByte) {
  StartNight();
  WriteLog(SporadicEntry(25) + ShowerEntry(26));
  UploadTick();
  EXPECT_EQ(station.drive.Read("Vantrel/upload/HUBU150.txt"), Golden("snippet_sporadic.txt"));
  EXPECT_EQ(station.drive.Read("Vantrel/FTP_Sidral.bat"), Golden("upload_script.bat"));
  form().OperatorEdit(ControlId::CheckBox1, "1");
  UploadTick();
  EXPECT_EQ(station.drive.Read("Vantrel/upload/HUBU150.txt"), Golden("snippet_shower.txt"));
  EXPECT_TRUE(station.drive.Read("Vantrel/FTP_Sidral.bat").ends_with("/Q\r\npause\r\n"));
}

// The golden script with some lines replaced (a line one past the end is added).
std::string GoldenScriptWith(const std::map<std::size_t, std::string>& lines) {
  std::vector<std::string> script;
  const std::string golden = Golden("upload_script.bat");
  for (std::size_t at = 0, end; (end = golden.find("\r\n", at)) != std::string::npos; at = end + 2)
    script.push_back(golden.substr(at, end - at));
  for (const auto& [number, text] : lines) {
    if (number == script.size() + 1) script.emplace_back();
    script.at(number - 1) = text;
  }
  std::string bytes;
  for (const std::string& line : script) bytes += line + "\r\n";
  return bytes;
}

TEST_F(PublishingTest, UploadScriptForEveryVariant) {
  struct Case {
    const char* name;
    std::string uploadDirectory, station;
    bool pause;
    std::map<std::size_t, std::string> changedLines;
  };
  const Case cases[] = {
      {"as the golden file", "c:\\Vantrel\\upload\\", "HUBU1", false, {}},
      {"paused", "c:\\Vantrel\\upload\\", "HUBU1", true, {{16, "pause"}}},
      {"no station name",
       "c:\\Vantrel\\upload\\",
       "",
       false,
       {{1, "copy c:\\metrec\\data\\20261214\\010937.bmp c:\\Vantrel\\upload\\50.bmp"},
        {8,
         "i_view32 c:\\vantrel\\upload\\50.bmp /resize=(384,288) /resample "
         "/convert=c:\\vantrel\\upload\\50.jpg /jpgq=90 /silent"},
        {12, "ftp -s:C:\\Vantrel\\Script_.txt ftp.station.net"},
        {13, "ncftpput -f c:\\Vantrel\\login.cfg -F \\\\ c:\\Vantrel\\upload\\50.jpg"},
        {14, "ncftpput -f c:\\Vantrel\\login.cfg -F \\\\ c:\\Vantrel\\upload\\50.txt"}}},
  };
  for (const Case& c : cases) {
    VirtualStation other;
    other.LayOutStation(c.station);
    other.drive.MakeDir("metrec/data/20261214");
    other.drive.WriteMetRecLog(SporadicEntry(25));
    other.form().OperatorEdit(ControlId::Edit8, c.uploadDirectory);
    other.form().OperatorEdit(ControlId::CheckBox1, c.pause ? "1" : "0");
    other.form().Start();
    other.RunUntilTick(ControlId::Timer2);
    other.RunUntilTick(ControlId::Timer1);
    EXPECT_TRUE(other.view.errors.empty()) << c.name;
    EXPECT_EQ(other.drive.Read("Vantrel/FTP_Sidral.bat"), GoldenScriptWith(c.changedLines))
        << c.name;
    const std::string snippet = c.uploadDirectory.back() == '\\'
                                    ? "Vantrel/upload/" + c.station + "50.txt"
                                    : "Vantrel/upload" + c.station + "50.txt";
    EXPECT_TRUE(other.drive.Exists(snippet)) << snippet;
  }
}

TEST_F(PublishingTest, TypingANumberIntoEdit13PublishesTheNextOne) {
  StartNight();
  WriteLog(SporadicEntry(1) + SporadicEntry(2) + SporadicEntry(3));
  form().OperatorEdit(ControlId::Edit13, "2");
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "3");
  EXPECT_EQ(look().Lines(ControlId::ListBox2).size(), 1u);
}

// A copy taken while MetRec writes an entry ends inside it: the entry waits
// one tick for the next copy, and is published as it stands only when the
// next copy ends at the same place.
TEST_F(PublishingTest, AnEntryCutShortAtTheEndWaitsOneTickThenIsPublished) {
  StartNight();
  const std::string firstLine =
      "20:01:02 Meteor #1 at (0.1,0.2)->(0.3,0.4) frames=4 dur=0.2s pixel=5 vel=9.5\xF8/s";
  WriteLog(firstLine);
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "0");
  EXPECT_TRUE(look().Lines(ControlId::ListBox2).empty());
  EXPECT_FALSE(station.drive.Exists("Vantrel/upload/HUBU150.txt"));
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  const std::string snippet = station.drive.Read("Vantrel/upload/HUBU150.txt");
  EXPECT_NE(snippet.find("'Shower = <br>');\r\n"), std::string::npos);
  EXPECT_NE(snippet.find("'Brightness = mag<br>');\r\n"), std::string::npos);
  EXPECT_NE(snippet.find("'Velocity = 9.5deg/sec<br>');\r\n"), std::string::npos);
  EXPECT_TRUE(snippet.ends_with("document.write(   '<br>');\r\n"));
  EXPECT_EQ(station.view.notes,
            std::vector<std::string>{PublishingNote("an entry cut short is published")});
}

TEST_F(PublishingTest, WhereTheCopyEndsDecidesWhetherAnEntryWaits) {
  const std::string whole = SporadicEntry(1, "20:01:02");
  const std::size_t firstEnd = whole.find('\n') + 1;
  struct Case {
    const char* what;
    std::string log;
    bool waits;
  };
  const std::vector<Case> cases = {
      {"inside the first line", whole.substr(0, 40), true},
      {"right after the first line", whole.substr(0, firstEnd), true},
      {"inside the second line", whole.substr(0, firstEnd + 30), true},
      {"after the second line", whole, false},
      {"at another entry's first line", whole.substr(0, firstEnd) + SporadicEntry(2), false},
      {"at another entry's cut first line", whole.substr(0, firstEnd) + "20:02:00 Meteor #2 at",
       false},
  };
  StartNight();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form().OperatorEdit(ControlId::Edit13, "0");
    WriteLog(c.log);
    UploadTick();
    EXPECT_EQ(look().Text(ControlId::Edit13), c.waits ? "0" : "1");
    if (!c.waits) continue;
    // The next copy holds the entry whole: published with every field.
    WriteLog(whole);
    UploadTick();
    EXPECT_EQ(look().Text(ControlId::Edit13), "1");
    EXPECT_NE(look()
                  .Lines(ControlId::ListBox2)
                  .back()
                  .find("SPO      3.7       (6.567h,27.78deg) -> (6.639h,26.00deg)       3"),
              std::string::npos)
        << look().Lines(ControlId::ListBox2).back();
  }
}

TEST_F(PublishingTest, SkipsMeteorMarkersAnywhereButCharacterTen) {
  StartNight();
  WriteLog("note: Meteor #7 at the edge\r\n 20:01:02 Meteor #8 at frames=2 d\r\n" +
           SporadicEntry(9));
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "9");
}

// An entry whose number cannot be read (not a number, beyond 32 bits) is
// skipped with one failure that names it; the meteors after it are published.
TEST_F(PublishingTest, AnEntryNumberThatCannotBeReadIsSkippedAndTheNightGoesOn) {
  StartNight();
  WriteLog(SporadicEntry(1) + "01:10:00 Meteor #2x at frames=1 d\r\n\r\n" +
           "01:11:00 Meteor #1099511627776 at frames=1 d\r\n\r\n" + SporadicEntry(3) +
           SporadicEntry(4));
  for (int tick = 0; tick < 4; ++tick) UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "4");
  EXPECT_EQ(look().Lines(ControlId::ListBox2).size(), 3u);
  EXPECT_EQ(station.view.errors,
            (std::vector<std::string>{
                testing::GoldenBox("publishing_notes", "an entry's number is not a number"),
                testing::GoldenBox("publishing_notes", "an entry's number is beyond 32 bits")}));
}

TEST_F(PublishingTest, TimeDigitsThatAreNotDigitsPublishNothing) {
  StartNight();
  WriteLog(
      "01:09:3x Meteor #1 at frames=3 dur=0.1s pixel=1 vel=2.0\xF8/s\r\n         shower=SPO "
      "bright=1mag acc\r\n");
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(look().Lines(ControlId::ListBox2).size(), 1u);
  EXPECT_TRUE(look().Lines(ControlId::ListBox3).empty());
  EXPECT_FALSE(station.drive.Exists("Vantrel/FTP_Sidral.bat"));
  EXPECT_FALSE(station.drive.Exists("Vantrel/upload/HUBU150.txt"));
}

// A meteor whose snippet could not be written has already left the log scan:
// it is kept and published again, before any new meteor, once writing works.
TEST_F(PublishingTest, AFailedPublicationIsPublishedAgainBeforeTheNextMeteor) {
  StartNight();
  WriteLog(SporadicEntry(1) + SporadicEntry(2, "01:20:00"));
  station.drive.MakeDir("Vantrel/upload/HUBU150.txt");  // a folder in the snippet's place
  UploadTick();
  EXPECT_EQ(
      station.view.errors,
      std::vector<std::string>{"Vantrel: File access denied: c:\\Vantrel\\upload\\HUBU150.txt."});
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_FALSE(station.drive.Exists("Vantrel/FTP_Sidral.bat"));
  EXPECT_TRUE(look().Lines(ControlId::ListBox3).empty());
  const std::string waits = StatusLine("a snippet that cannot be written, a meteor behind");
  EXPECT_EQ(station.view.status, waits);
  // The one to publish again is the oldest that waits, as told from outside.
  EXPECT_EQ(form().Health().oldestWaitingMeteor, "1");
  EXPECT_EQ(form().Health().oldestWaiting, "01:09:37");
  UploadTick();  // still failing: told once, nothing new published
  EXPECT_EQ(station.view.errors.size(), 1u);
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(station.view.status, waits);

  station.drive.Remove("Vantrel/upload/HUBU150.txt");
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(look().Lines(ControlId::ListBox3), std::vector<std::string>{"010937  uploaded"});
  EXPECT_EQ(look().Lines(ControlId::ListBox2).size(), 1u);
  EXPECT_EQ(station.view.status, StatusLine("a meteor behind"));
  EXPECT_EQ(station.view.notes.back(), PublishingNote("published again"));
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
  EXPECT_EQ(look().Lines(ControlId::ListBox3).back(), "012000  uploaded");
  EXPECT_EQ(station.view.status, "");
}

TEST_F(PublishingTest, AnUploadScriptThatCouldNotStartIsPublishedAgain) {
  StartNight();
  WriteLog(SporadicEntry(1) + SporadicEntry(2, "01:20:00"));
  bool failing = true;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (failing && path == "C:\\Vantrel\\FTP_Sidral.bat")
      throw StationError("cannot launch C:\\Vantrel\\FTP_Sidral.bat: no batch runner");
  };
  // A station that cannot start scripts at all: more ticks than a meteor has
  // tries, and every meteor keeps waiting, told once, listed once.
  for (int tick = 0; tick < 5; ++tick) UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(station.view.status, StatusLine("a script that could not start, a meteor behind"));
  EXPECT_EQ(station.view.errors.size(), 1u);
  EXPECT_EQ(look().Lines(ControlId::ListBox3), std::vector<std::string>{"010937  uploaded"});
  failing = false;
  UploadTick();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
  EXPECT_EQ(look().Lines(ControlId::ListBox3),
            (std::vector<std::string>{"010937  uploaded", "012000  uploaded"}));
  EXPECT_EQ(Launches().back(), "C:\\Vantrel\\FTP_Sidral.bat");
  const auto launches = Launches();
  EXPECT_EQ(std::count(launches.begin(), launches.end(), "C:\\Vantrel\\FTP_Sidral.bat"), 7);
}

// A snippet that cannot be written is a fault of the station, not of the
// meteor: publishing holds at that meteor for as long as it lasts, told once,
// and goes on by itself when it is mended; no meteor is dropped.
struct StationFault {
  const char* what;
  std::function<void(testing::VirtualStation&)> fault, mend;
  std::string told;  // once, whatever the number of ticks
};

void PrintTo(const StationFault& fault, std::ostream* out) {
  *out << fault.what;
}

class StationFaults : public PublishingTest, public ::testing::WithParamInterface<StationFault> {};

TEST_P(StationFaults, HoldPublishingAndCostNoMeteorATry) {
  const StationFault& c = GetParam();
  StartNight();
  WriteLog(SporadicEntry(1) + SporadicEntry(2, "01:20:00"));
  c.fault(station);
  for (int tick = 0; tick < 6; ++tick) UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(station.view.errors, std::vector<std::string>{c.told});
  const auto launched = Launches();
  EXPECT_EQ(std::count(launched.begin(), launched.end(), "C:\\Vantrel\\FTP_Sidral.bat"), 0);
  c.mend(station);
  for (int tick = 0; tick < 3; ++tick) UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
  EXPECT_EQ(look().Lines(ControlId::ListBox3),
            (std::vector<std::string>{"010937  uploaded", "012000  uploaded"}));
}

INSTANTIATE_TEST_SUITE_P(
    OfEachKind, StationFaults,
    ::testing::Values(
        StationFault{
            "AnUploadFolderThatCannotBeWritten",
            [](testing::VirtualStation& s) { s.drive.MakeDir("Vantrel/upload/HUBU150.txt"); },
            [](testing::VirtualStation& s) { s.drive.Remove("Vantrel/upload/HUBU150.txt"); },
            "Vantrel: File access denied: c:\\Vantrel\\upload\\HUBU150.txt."},
        StationFault{"AFullDisk",
                     [](testing::VirtualStation& s) {
                       s.fileSystem.failOnName[{testing::FaultyFileSystem::Operation::kWrite,
                                                "FTP_Sidral.bat"}] = kDiskFull;
                     },
                     [](testing::VirtualStation& s) { s.fileSystem.failOnName.clear(); },
                     "Vantrel: Disk full: C:\\Vantrel\\FTP_Sidral.bat."}),
    [](const ::testing::TestParamInfo<StationFault>& param) {
      return std::string(param.param.what);
    });

// An upload script cut short (killed, a power cut) leaves its meteor's
// snapshot and image in the upload folder: the next meteor's script starts
// without them, so that it never sends the earlier meteor's image as its own.
TEST_F(PublishingTest, AnUploadStartsWithoutTheImageOfAnEarlierMeteor) {
  StartNight();
  station.drive.Write("Vantrel/upload/HUBU150.bmp", "meteor 1's snapshot");
  station.drive.Write("Vantrel/upload/HUBU150.jpg", "meteor 1's image");
  std::vector<std::string> atLaunch;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path != "C:\\Vantrel\\FTP_Sidral.bat") return;
    for (const char* name : {"HUBU150.bmp", "HUBU150.jpg", "HUBU150.txt"})
      if (station.drive.Exists("Vantrel/upload/" + std::string(name))) atLaunch.push_back(name);
  };
  WriteLog(SporadicEntry(2, "01:20:00"));
  UploadTick();
  EXPECT_EQ(atLaunch, std::vector<std::string>{"HUBU150.txt"});
}

// A snapshot not there yet is waited for, a minute at a time, while the
// next meteors go up; one that never comes gives its meteor up, the only
// cause that does, and a restart does not take it back.
class JournalledPublishingTest : public PublishingTest {
 protected:
  JournalledPublishingTest() : PublishingTest(Journalled()) {}
  static StationSettings Journalled() {
    StationSettings settings;
    settings.journal = settings.resume = true;
    return settings;
  }
};

// The wait for a snapshot is kept in the night's ledger: a restart, which
// goes on after the newer meteor published meanwhile, still waits for it.
TEST_F(JournalledPublishingTest, AMeteorWaitingForItsSnapshotOutlastsARestart) {
  StartNight();
  WriteLog(SporadicEntry(1) + SporadicEntry(2, "01:20:00"));
  station.drive.Remove("metrec/data/20261214/010937.bmp");
  UploadTick();
  UploadTick();
  ASSERT_EQ(look().Text(ControlId::Edit13), "2");
  ASSERT_EQ(form().Publishing().WaitingAgain(), 1u);
  station.Restart();
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_EQ(form().Publishing().WaitingAgain(), 1u);
  EXPECT_EQ(look().Lines(ControlId::ListBox3), std::vector<std::string>{"012000  uploaded"});
  station.drive.Write("metrec/data/20261214/010937.bmp", "BM late");
  station.RunFor(5 * 60000);
  const auto launched = Launches();
  EXPECT_EQ(std::count(launched.begin(), launched.end(), "C:\\Vantrel\\FTP_Sidral.bat"), 2);
  EXPECT_EQ(form().Publishing().WaitingAgain(), 0u);
}

TEST_F(JournalledPublishingTest, AMeteorWaitsForItsSnapshotAndIsGivenUpOnlyIfItNeverComes) {
  StartNight();
  WriteLog(SporadicEntry(1) + SporadicEntry(2, "01:20:00") + SporadicEntry(3, "01:30:00"));
  station.drive.Remove("metrec/data/20261214/010937.bmp");
  station.drive.Remove("metrec/data/20261214/013000.bmp");
  const auto uploads = [&] {
    const auto launched = Launches();
    return std::count(launched.begin(), launched.end(), "C:\\Vantrel\\FTP_Sidral.bat");
  };
  station.RunFor(3 * 60000);
  EXPECT_EQ(uploads(), 1);  // meteor 2, whose snapshot is there
  station.drive.Write("metrec/data/20261214/013000.bmp", "BM late");
  station.RunFor(10 * 60000);
  EXPECT_EQ(uploads(), 2);  // and meteor 3, once its snapshot came
  EXPECT_EQ(form().Health().givenUp, 1u);
  const auto listed = look().Lines(ControlId::ListBox3);
  EXPECT_NE(std::find(listed.begin(), listed.end(), "010937  given up: no snapshot"),
            listed.end());
  EXPECT_EQ(form().Publishing().WaitingAgain(), 0u);
  station.Restart();
  station.RunFor(10 * 60000);
  EXPECT_EQ(uploads(), 2);
  EXPECT_EQ(form().Health().givenUp, 1u);
}

// Whatever holds publishing, what waits in the log copy is counted.
TEST(HeldPublishing, CountsWhatWaits) {
  const struct {
    const char* what;
    std::string ftpHost;
    std::function<void(testing::VirtualStation&)> hold;
  } cases[] = {
      {"an upload folder mistyped", "ftp.station.net",
       [](testing::VirtualStation& station) {
         station.form().OperatorEdit(ControlId::Edit8, "c:\\Vantrel\\uplaod\\");
       }},
      {"the kit's placeholders in login.cfg", "ftp.station.net",
       [](testing::VirtualStation& station) {
         station.drive.Write("Vantrel/login.cfg",
                             "host ftp.example.org\r\nuser STATION_USER\r\npass CHANGE_ME\r\n");
       }},
      {"the kit's placeholder as FtpHost", "ftp.example.org", [](testing::VirtualStation&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), c.ftpHost);
    station.LayOutStation("HUBU1");
    station.drive.MakeDir("metrec/data/20261214");
    station.form().Start();
    station.RunUntilTick(ControlId::Timer2);
    c.hold(station);
    station.drive.WriteMetRecLog(SporadicEntry(1) + SporadicEntry(2, "01:20:00"));
    for (int tick = 0; tick < 3; ++tick) station.RunUntilTick(ControlId::Timer1);
    EXPECT_EQ(station.look().Text(ControlId::Edit13), "0");
    EXPECT_NE(station.form().Health().publishingHeld, "");
    EXPECT_EQ(station.form().Health().waiting, 2u);
  }
}

// Without the converter the upload script sends each snippet without its
// image, or with the one an earlier meteor left on the server: publishing
// holds, told once, and goes on by itself once it is there again.
TEST_F(PublishingTest, AMissingConverterHoldsPublishingUntilItIsThere) {
  StartNight();
  station.drive.Remove("Program Files/IrfanView/i_view32.exe");
  WriteLog(SporadicEntry(1) + SporadicEntry(2, "01:20:00"));
  for (int tick = 0; tick < 4; ++tick) UploadTick();
  const std::string converter = GoldenMessage(
      "upload_tools", ProgramSearch::SearchesProgramPath() ? "no converter, nor on the program path"
                                                           : "no converter");
  EXPECT_EQ(station.view.errors,
            std::vector<std::string>{"Vantrel: " + converter +
                                     GoldenMessage("publishing_notes", "held until mended")});
  EXPECT_EQ(form().Health().publishingHeld, converter);
  EXPECT_EQ(form().Health().waiting, 2u);  // what waits is counted all the same
  const auto held = Launches();
  EXPECT_EQ(std::count(held.begin(), held.end(), "C:\\Vantrel\\FTP_Sidral.bat"), 0);
  station.drive.Write("Program Files/IrfanView/i_view32.exe", "");
  for (int tick = 0; tick < 2; ++tick) UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
  EXPECT_EQ(form().Health().publishingHeld, "");
  EXPECT_EQ(station.view.errors.size(), 1u);
  EXPECT_EQ(std::count(station.view.notes.begin(), station.view.notes.end(),
                       "publishing goes on: nothing holds it any more (it was held: " + converter +
                           ")"),
            1);
}

// A meteor waiting at noon keeps its night in the window, until MetRec has
// begun the new night's folder: the new night then forgets it, and says so.
TEST_F(PublishingTest, ANightWithAMeteorWaitingGoesOnPastNoonUntilMetRecBeginsTheNext) {
  StartNight();
  WriteLog(SporadicEntry(1));
  station.drive.MakeDir("Vantrel/upload/HUBU150.txt");
  UploadTick();
  ASSERT_EQ(form().Publishing().WaitingAgain(), 1u);
  station.RunFor(17LL * 3600 * 1000);  // 13:00 the next day
  EXPECT_EQ(look().Text(ControlId::Edit2), "20261214");
  EXPECT_EQ(form().Publishing().WaitingAgain(), 1u);
  station.drive.MakeDir("metrec/data/20261215");
  station.RunUntilTick(ControlId::Timer2);
  EXPECT_EQ(look().Text(ControlId::Edit2), "20261215");
  EXPECT_EQ(form().Publishing().WaitingAgain(), 0u);
  EXPECT_EQ(station.view.notes.back(),
            "night 20261215 begins, as MetRec has begun its folder; of night 20261214, 1 meteor "
            "waits unpublished");
}

TEST(PublicationRetries, WhenFullTheOldestIsDroppedAndHandedBack) {
  PublicationRetries retries;
  const auto full = static_cast<int>(PublicationRetries::kCapacity);
  for (int i = 1; i <= full; ++i) {
    MeteorRecord meteor;
    meteor.number = std::to_string(i);
    EXPECT_FALSE(retries.Add(meteor, "disk full"));
  }
  MeteorRecord newest;
  newest.number = std::to_string(full + 1);
  const auto dropped = retries.Add(newest, "disk full");
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->meteor.number, "1");
  EXPECT_EQ(retries.Size(), PublicationRetries::kCapacity);
  EXPECT_EQ(retries.Oldest()->meteor.number, "2");
}

// The upload line records a script written: a disk that takes the script's
// first lines into its cache and then fails shows before the line.
TEST_F(PublishingTest, AFullDiskEndsTheTickBeforeTheUploadLine) {
  StartNight();
  WriteLog(SporadicEntry(1));
  station.fileSystem.failOnName[{testing::FaultyFileSystem::Operation::kWrite, "FTP_Sidral.bat"}] =
      kDiskFull;
  UploadTick();
  EXPECT_EQ(station.view.errors,
            std::vector<std::string>{"Vantrel: Disk full: C:\\Vantrel\\FTP_Sidral.bat."});
  EXPECT_TRUE(look().Lines(ControlId::ListBox3).empty());
  EXPECT_EQ(Launches(), std::vector<std::string>{"c:\\Vantrel\\Log_copy.bat"});
}

// MetRec's log copy may still hold the file open when the station reads it.
TEST_F(PublishingTest, ALogCopyHeldOpenIsToldAndPublishedAtTheNextTick) {
  StartNight();
  WriteLog(SporadicEntry(1));
  station.fileSystem.failOpen["metrec2.log"] = kSharingViolation;
  UploadTick();
  EXPECT_EQ(station.view.errors,
            std::vector<std::string>{"Vantrel: I/O error 32: c:\\metrec\\metrec2.log."});
  EXPECT_EQ(look().Text(ControlId::Edit13), "0");
  station.fileSystem.failOpen.clear();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(look().Lines(ControlId::ListBox3), std::vector<std::string>{"010937  uploaded"});
}

// A script that cannot start is told once until it starts again, and the
// tick goes on as if it had run.
TEST_F(PublishingTest, AScriptThatCannotStartIsReportedOnceAndTheTickGoesOn) {
  StartNight();
  WriteLog(SporadicEntry(1) + SporadicEntry(2) + SporadicEntry(3));
  bool failing = true;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (failing && path == "c:\\Vantrel\\Log_copy.bat")
      throw StationError("cannot launch c:\\Vantrel\\Log_copy.bat: it is not executable");
  };
  UploadTick();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
  EXPECT_EQ(station.view.errors,
            std::vector<std::string>{"Vantrel: cannot launch c:\\Vantrel\\Log_copy.bat: it is "
                                     "not executable."});
  const auto& events = station.view.events;
  EXPECT_EQ(std::count(events.begin(), events.end(), "launch: c:\\Vantrel\\Log_copy.bat"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "launch: C:\\Vantrel\\FTP_Sidral.bat"), 2);
  failing = false;
  UploadTick();
  failing = true;
  UploadTick();
  EXPECT_EQ(station.view.errors.size(), 2u);
}

TEST_F(PublishingTest, AScriptThatCannotBeCreatedLaunchesNothing) {
  StartNight();
  WriteLog(SporadicEntry(1));
  station.drive.MakeDir("Vantrel/FTP_Sidral.bat");
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_TRUE(look().Lines(ControlId::ListBox3).empty());
  EXPECT_EQ(Launches(), std::vector<std::string>{"c:\\Vantrel\\Log_copy.bat"});
}

TEST_F(PublishingTest, AMissingLogPublishesNothing) {
  StartNight();
  UploadTick();
  EXPECT_EQ(station.view.errors,
            std::vector<std::string>{"Vantrel: File not found: c:\\metrec\\metrec2.log."});
  EXPECT_EQ(look().Text(ControlId::Edit13), "0");
}

// A copy larger than a night's log ever is (a log never cleared, another
// file in its place) is not read: a bounded read, refused and told, and the
// night goes on once the copy is a night's log again.
TEST_F(PublishingTest, ALogCopyLargerThanANightsLogIsNotRead) {
  StartNight();
  WriteLog(SporadicEntry(1) + std::string(std::size_t{65} << 20, ' ') + "\r\n");
  UploadTick();
  UploadTick();
  ASSERT_FALSE(station.view.errors.empty());
  EXPECT_EQ(station.view.errors,
            std::vector<std::string>{"Vantrel: c:\\metrec\\metrec2.log holds more than 64 MB, more "
                                     "than a night's log of MetRec's ever does; it is not read."});
  EXPECT_EQ(look().Text(ControlId::Edit13), "0");
  WriteLog(SporadicEntry(1));
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(station.view.notes.back(),
            "c:\\metrec\\metrec2.log is a night's log again: publishing goes on");
}

TEST_F(PublishingTest, WaitsForTheRunningUploadScriptBeforeTheNextPublication) {
  StartNight();
  WriteLog(SporadicEntry(1) + SporadicEntry(2));
  station.launcher.keepRunning = {"C:\\Vantrel\\FTP_Sidral.bat"};
  UploadTick();  // at 20:02:00; the log copy's wait takes the script's launch to 20:02:10
  ASSERT_EQ(look().Text(ControlId::Edit13), "1");
  const std::string script = station.drive.Read("Vantrel/FTP_Sidral.bat");
  UploadTick();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_EQ(station.drive.Read("Vantrel/FTP_Sidral.bat"), script);
  EXPECT_EQ(station.view.notes, std::vector<std::string>{PublishingNote("the script still runs")});
  EXPECT_EQ(station.view.status, StatusLine("the script still runs, a meteor behind"));
  form().OperatorEdit(ControlId::CheckBox1, "1");
  UploadTick();
  EXPECT_EQ(station.view.status, StatusLine("the script still runs with Pause, a meteor behind"));
  station.launcher.FinishAll();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
}

// A hung log-copy script is not started again and again: the tick reads the
// copy as it stands and says, once, how long the script has been running.
TEST_F(PublishingTest, AHungLogCopyScriptIsNotStartedAgain) {
  StartNight();
  WriteLog(SporadicEntry(1) + SporadicEntry(2));
  station.launcher.keepRunning = {"c:\\Vantrel\\Log_copy.bat"};
  UploadTick();
  UploadTick();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "2");
  const auto launches = Launches();
  EXPECT_EQ(std::count(launches.begin(), launches.end(), "c:\\Vantrel\\Log_copy.bat"), 1);
  EXPECT_EQ(station.view.notes,
            std::vector<std::string>{PublishingNote("the log-copy script hangs")});
  station.launcher.FinishAll();
  UploadTick();
  const auto later = Launches();
  EXPECT_EQ(std::count(later.begin(), later.end(), "c:\\Vantrel\\Log_copy.bat"), 2);
}

// How long a script has run is counted on the monotonic clock: across a
// change to or from daylight-saving time it is still the real duration.
TEST(LogCopyHang, IsTimedAcrossADaylightSavingChange) {
  for (const std::int64_t shiftMs : {-3600000LL, 3600000LL}) {
    VirtualStation station;
    station.LayOutStation("HUBU1");
    station.drive.MakeDir("metrec/data/20261214");
    station.form().Start();
    station.RunUntilTick(ControlId::Timer2);
    station.launcher.keepRunning = {"c:\\Vantrel\\Log_copy.bat"};
    station.RunUntilTick(ControlId::Timer1);
    station.clock.ShiftCivilTime(shiftMs);
    station.RunUntilTick(ControlId::Timer1);
    ASSERT_EQ(station.view.notes.size(), 1u);
    EXPECT_NE(station.view.notes[0].find("has been running for 2 minutes"), std::string::npos)
        << station.view.notes[0];
  }
}

TEST_F(PublishingTest, AStrayCtrlZInTheLogIsToldOncePerNight) {
  StartNight();
  const std::string before = SporadicEntry(1);
  WriteLog(before + "\x1a" + SporadicEntry(2));
  UploadTick();
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");  // the text-file rule holds
  EXPECT_EQ(station.view.notes,
            std::vector<std::string>{PublishingNote("a Ctrl-Z in the log",
                                                    {{"offset", std::to_string(before.size())}})});
  WriteLog(before + SporadicEntry(2) + "\x1a");  // a final Ctrl-Z hides nothing
  station.view.notes.clear();
  form().OperatorEdit(ControlId::Edit2, "x");  // a fresh night
  station.RunUntilTick(ControlId::Timer2);
  UploadTick();
  EXPECT_TRUE(station.view.notes.empty());
}

// The upload script converts the snapshot in the fixed upload folder: from
// any other (the same one without its final backslash too, where the file
// names would run on from the folder's), nothing is published, and the
// meteors wait.
TEST_F(PublishingTest, AnotherUploadFolderHoldsPublishing) {
  StartNight();
  WriteLog(SporadicEntry(1));
  for (const char* folder : {"d:\\up\\", "c:\\Vantrel\\upload"}) {
    form().OperatorEdit(ControlId::Edit8, folder);
    UploadTick();
    EXPECT_EQ(look().Text(ControlId::Edit13), "0") << folder;
    EXPECT_FALSE(station.drive.Exists("Vantrel/FTP_Sidral.bat")) << folder;
    EXPECT_EQ(
        station.view.status.rfind("nothing is published: Edit8 is \"" + std::string(folder), 0), 0u)
        << station.view.status;
  }
  EXPECT_EQ(station.view.errors.size(), 2u);                       // each told once
  form().OperatorEdit(ControlId::Edit8, "c:\\Vantrel\\Upload\\");  // the same, in other letters
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
  EXPECT_TRUE(station.drive.Exists("Vantrel/FTP_Sidral.bat"));
}

TEST_F(PublishingTest, ALogCopyMadeDuringTheWaitIsRead) {
  StartNight();
  station.launcher.onLaunch = [this](const std::string& path) {
    if (path == "c:\\Vantrel\\Log_copy.bat") WriteLog(SporadicEntry(1));
  };
  UploadTick();
  EXPECT_EQ(look().Text(ControlId::Edit13), "1");
}

// The page's HTML rule first (quotes as character references, control bytes
// shown as \xNN), then the script string's: nothing can end the string or
// the line early.
TEST(WebSnippet, EscapesInsertedValuesForThePagesScript) {
  MeteorRecord m;
  m.number = "1";
  m.timeText = "01:00:00 ";
  m.shower = "</script><img src=x onerror=alert(1)>";
  m.velocity = "it's\\\xF8";
  m.brightness = "&amp;\xC5\x85";  // a UTF-8 character stays whole
  m.frames = "\"3\"\x85";          // a C1 control as a single byte
  m.duration = "0.1\r\n');alert(1);//";
  m.positionText =
      "a\xE2\x80\xA8"
      "b\xE2\x80\xA9"
      "c\x1b[2J";
  const auto lines = WebSnippetLines(m, "a'b");
  EXPECT_EQ(lines[0], "document.write('Meteor 1  ---  01:00:00  UT --- a&#39;b<br><br>');");
  EXPECT_EQ(lines[1],
            "document.write(   'Shower = &lt;/script&gt;&lt;img src=x onerror=alert(1)&gt;<br>');");
  EXPECT_EQ(lines[2], "document.write(   'Velocity = it&#39;s\\\\deg/sec<br>');");
  EXPECT_EQ(lines[3], "document.write(   'Brightness = &amp;amp;\xC5\x85mag<br>');");
  EXPECT_EQ(lines[4], "document.write(   'Frames = &quot;3&quot;\\\\x85<br>');");
  EXPECT_EQ(lines[5], "document.write(   'Duration = 0.1\\\\x0d\\\\x0a&#39;);alert(1);//<br>');");
  EXPECT_EQ(lines[7], "document.write(   'a\\u2028b\\u2029c\\\\x1b[2J<br>');");
  EXPECT_EQ(ShownVelocity(""), "deg/sec");
  EXPECT_EQ(ShownVelocity("12.5\xF8"), "12.5deg/sec");
}

}  // namespace
}  // namespace vantrel
