/*
 * Runs the built program with its window on Qt's offscreen platform, ends it with SIGTERM, and
 * judges it by its exit code, its log and a file written by a fake exit script.
 */
#include <gtest/gtest.h>

#include "e2e/program_paths.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

TEST(WindowProcess, RunsTheStationInItsWindowAndClosesOnSigterm) {
  TempDrive drive;
  drive.LayOutStation();
  // The script appends, so a second launch would leave two lines and fail the exact comparison
  // below.
  drive.WriteExecutable("Vantrel/exit.bat",
                        "#!/bin/sh\necho exit >> '" + (drive.root() / "ran.txt").string() + "'\n");
  const auto result =
      RunProcess({testing::VantrelBinary(), "--drive-c", drive.root().string(), "--time-scale",
                  "600", "--start-time", "2026-12-14 20:00:00"},
                 "", 2000, {"QT_QPA_PLATFORM=offscreen"}, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The window logs the same lines as the headless station.
  EXPECT_NE(result.out.find(" Edit2: 20261214\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("launch: c:\\Vantrel\\exit.bat"), std::string::npos);
  EXPECT_EQ(drive.Read("ran.txt"), "exit\n");
}

}  // namespace
}  // namespace vantrel
