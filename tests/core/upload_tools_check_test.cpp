/*
 * Checks that a station laid out in full has no upload tool problems, and that taking away or
 * moving one file gives exactly one message about it. The first test calls the check directly on
 * the station's file system; the second follows the notes that a running station shows over time.
 */
#include "console/pipeline/upload_tools_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/program_search.h"
#include "support/message_facts.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::GoldenMessage;
using testing::VirtualStation;

TEST(UploadToolsCheck, NamesWhatTheUploadScriptWillMiss) {
  struct Case {
    const char* what;
    std::function<void(VirtualStation&)> change;
  };
  // The description doubles as the key of the expected message, so rewording one breaks the
  // lookup.
  const std::vector<Case> cases = {
      {"no ftp script", [](VirtualStation& s) { s.drive.Remove("Vantrel/Script_HUBU1.txt"); }},
      {"no login.cfg", [](VirtualStation& s) { s.drive.Remove("Vantrel/login.cfg"); }},
      {"no converter",
       [](VirtualStation& s) { s.drive.Remove("Program Files/IrfanView/i_view32.exe"); }},
      {"the converter where the 32-bit IrfanView installs itself",
       [](VirtualStation& s) {
         // A converter is still on the drive, but at a place that counts as a problem all the
         // same.
         s.drive.Remove("Program Files/IrfanView/i_view32.exe");
         s.drive.Write("Program Files (x86)/IrfanView/i_view32.exe", "");
       }},
      {"sleep as a batch file",
       [](VirtualStation& s) {
         // A batch file named sleep does not replace sleep.exe, even though it answers to the same
         // command name.
         s.drive.Remove("Vantrel/sleep.exe");
         s.drive.Write("Vantrel/SLEEP.bat", "@ping -n 10 127.0.0.1\r\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualStation station;
    station.LayOutStation("HUBU1");
    station.form().Start();
    const std::string station_name = station.look().Text(ControlId::Edit10);
    // The empty result beforehand proves that the message found later comes from the change alone.
    EXPECT_TRUE(UploadToolProblems(station.fileSystem, station_name).empty());
    c.change(station);
    // Where programs are also looked for on the program path, the message says so.
    const std::string key = std::string(c.what) + (c.what == std::string("no converter") &&
                                                           ProgramSearch::SearchesProgramPath()
                                                       ? ", nor on the program path"
                                                       : "");
    EXPECT_EQ(UploadToolProblems(station.fileSystem, station_name),
              std::vector<std::string>{GoldenMessage("upload_tools", key)});
  }
}

TEST(UploadToolsCheck, IsToldAtStartAndAtEachFreshNight) {
  VirtualStation station;
  station.LayOutStation("HUBU1");
  station.drive.Remove("Vantrel/login.cfg");
  station.form().Start();
  station.RunUntilTick(ControlId::Timer2);
  // Counts only notes equal to this message, so other notes of the night do not disturb the
  // numbers.
  const auto told = [&] {
    return std::count(station.view.notes.begin(), station.view.notes.end(),
                      GoldenMessage("upload_tools", "told without login.cfg"));
  };
  EXPECT_EQ(told(), 1);
  // A further hour within the same night must not repeat the note.
  station.RunFor(3600000);
  EXPECT_EQ(told(), 1);
  station.RunFor(16LL * 3600000);  // past noon: the next night
  EXPECT_EQ(told(), 2);
}

}  // namespace
}  // namespace vantrel
