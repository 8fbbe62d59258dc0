#include "console/pipeline/upload_tools_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::VirtualStation;

bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

TEST(UploadToolsCheck, NamesWhatTheUploadScriptWillMiss) {
  struct Case {
    const char* what;
    std::function<void(VirtualStation&)> change;
    std::string mentioned;
  };
  const std::vector<Case> cases = {
      {"no ftp script", [](VirtualStation& s) { s.drive.Remove("Vantrel/Script_HUBU1.txt"); },
       "C:\\Vantrel\\Script_HUBU1.txt is missing: ftp has no commands to send the meteor"},
      {"no login.cfg", [](VirtualStation& s) { s.drive.Remove("Vantrel/login.cfg"); },
       "C:\\Vantrel\\login.cfg is missing"},
      {"no converter",
       [](VirtualStation& s) { s.drive.Remove("Program Files/IrfanView/i_view32.exe"); },
       "i_view32 (IrfanView) is not in C:\\Program Files\\IrfanView"},
      {"the converter where the 32-bit IrfanView installs itself",
       [](VirtualStation& s) {
         s.drive.Remove("Program Files/IrfanView/i_view32.exe");
         s.drive.Write("Program Files (x86)/IrfanView/i_view32.exe", "");
       },
       "i_view32 (IrfanView) is in C:\\Program Files (x86)\\IrfanView, but the upload script "
       "looks in C:\\Program Files\\IrfanView: install IrfanView again into"},
      {"sleep as a batch file",
       [](VirtualStation& s) {
         s.drive.Remove("Vantrel/sleep.exe");
         s.drive.Write("Vantrel/SLEEP.bat", "@ping -n 10 127.0.0.1\r\n");
       },
       "sleep is the batch file SLEEP.bat: the upload script calls it without \"call\", so the "
       "script ends at its line 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualStation station;
    station.LayOutStation("HUBU1");
    station.form().Start();
    const auto before =
        UploadToolProblems(station.fileSystem, station.look().Text(ControlId::Edit10));
    EXPECT_FALSE(Mentions(before, c.mentioned));
    c.change(station);
    EXPECT_TRUE(
        Mentions(UploadToolProblems(station.fileSystem, station.look().Text(ControlId::Edit10)),
                 c.mentioned));
  }
}

TEST(UploadToolsCheck, IsToldAtStartAndAtEachFreshNight) {
  VirtualStation station;
  station.LayOutStation("HUBU1");
  station.drive.Remove("Vantrel/login.cfg");
  station.form().Start();
  station.RunUntilTick(ControlId::Timer2);
  const auto told = [&] {
    return std::count_if(station.view.notes.begin(), station.view.notes.end(), [](auto& note) {
      return note.starts_with("the upload script will not work fully; ") &&
             note.find("login.cfg is missing") != std::string::npos;
    });
  };
  EXPECT_EQ(told(), 1);
  station.RunFor(3600000);
  EXPECT_EQ(told(), 1);
  station.RunFor(16LL * 3600000);  // past noon: the next night
  EXPECT_EQ(told(), 2);
}

}  // namespace
}  // namespace vantrel
