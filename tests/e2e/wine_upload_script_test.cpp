#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "e2e/program_paths.h"
#include "support/needs_tool.h"
#include "support/metrec_log.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

constexpr const char* kWine = "/usr/bin/wine";

// A batch stand-in for a script: records that it ran, in a file of its own,
// as it may run beside the upload script, whose tools record into record.txt
// (two programs appending to one file at once under Wine may lose a line).
std::string Recorder(const std::string& script) {
  return "@echo off\r\necho " + script + ">> c:\\" + script + ".txt\r\n";
}

std::vector<std::string> RecordLines(const TempDrive& drive, const std::string& c,
                                     const std::string& file = "record.txt") {
  std::string text = drive.Exists(c + "/" + file) ? drive.Read(c + "/" + file) : "";
  std::erase(text, '\r');
  return testing::Lines(text);
}

TEST(WineUploadScript, RunsUnderCmdWithTheExactCommandLines) {
  VANTREL_NEEDS_TOOL(testing::ToolRecorder(), "no MinGW compiler for the tools' stand-in");
  VANTREL_NEEDS_TOOL(access(kWine, X_OK) == 0, "wine is not installed");
  TempDrive drive;
  const std::string prefix = (drive.root() / "prefix").string();
  const std::vector<std::string> environment{"WINEPREFIX=" + prefix, "WINEDEBUG=-all"};
  ASSERT_EQ(RunProcess({"/bin/bash", testing::WinePrefixScript(), prefix}, "", 120000).exitCode, 0);
  // A copy of a prefix booted once; its server starts here.
  RunProcess({kWine, "cmd", "/c", "echo", "ready"}, "", 180000, environment);
  const std::string c = "prefix/drive_c";
  ASSERT_TRUE(drive.Exists(c + "/windows"));

  drive.MakeDir(c + "/metrec/data/20261214");
  drive.Write(c + "/metrec/data/20261214/010937.bmp", "BM snapshot");
  drive.MakeDir(c + "/Vantrel/upload");
  drive.Write(c + "/Vantrel/Vantrel_init.txt", "HUBU1\r\n");
  drive.Write(c + "/metrec/metrec2.log", testing::SporadicEntry(25));
  drive.Write(c + "/Vantrel/Log_copy.bat", Recorder("log-copy"));
  drive.Write(c + "/Vantrel/exit.bat", Recorder("exit"));
  // The tools, where the script's "cd" lines leave cmd when it calls them.
  const std::string recorder = testing::ReadBytes(testing::ToolRecorder());
  for (const char* tool : {"/Vantrel/sleep.exe", "/Vantrel/ftp.exe", "/Vantrel/ncftpput.exe",
                           "/Program Files/IrfanView/i_view32.exe"})
    drive.Write(c + tool, recorder);

  const auto result =
      RunProcess({testing::VantrelBinary(), "--headless", "--drive-c", (drive.root() / c).string(),
                  "--batch-runner", "wine cmd /c", "--ftp-host", "ftp.station.net", "--time-scale",
                  "60", "--start-time", "2026-12-14 20:00:00"},
                 "", 3500, environment, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ASSERT_NE(result.out.find("launch: C:\\Vantrel\\FTP_Sidral.bat"), std::string::npos)
      << result.out;

  // The scripts run beside the station: wineserver -w returns when the last of them has ended.
  RunProcess({"/usr/bin/wineserver", "-w"}, "", 90000, environment);
  RunProcess({"/usr/bin/wineserver", "-k"}, "", 20000, environment);
  // Its server is gone before the prefix is: a later prefix on the same inode meets no dying one.
  RunProcess({"/usr/bin/wineserver", "-w"}, "", 30000, environment);

  EXPECT_EQ(RecordLines(drive, c, "exit.txt"), std::vector<std::string>{"exit"});
  EXPECT_FALSE(RecordLines(drive, c, "log-copy.txt").empty());
  EXPECT_EQ(RecordLines(drive, c),
            (std::vector<std::string>{
                "sleep 10",
                "i_view32 c:\\vantrel\\upload\\HUBU150.bmp /resize=(384,288) /resample "
                "/convert=c:\\vantrel\\upload\\HUBU150.jpg /jpgq=90 /silent",
                "snapshot copied",
                "sleep 10",
                "ftp -s:C:\\Vantrel\\Script_HUBU1.txt ftp.station.net",
                "ncftpput -f c:\\Vantrel\\login.cfg -F \\\\ c:\\Vantrel\\upload\\HUBU150.jpg",
                "ncftpput -f c:\\Vantrel\\login.cfg -F \\\\ c:\\Vantrel\\upload\\HUBU150.txt",
            }));
  EXPECT_TRUE(std::filesystem::is_empty(drive.root() / c / "Vantrel/upload"));
}

}  // namespace
}  // namespace vantrel
