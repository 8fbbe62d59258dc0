#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/launcher.h"
#include "platform/text/text_encoding.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::TempDrive;

// A station whose record of a launch was lost finds the script it opened:
// a process of cmd.exe whose parent is the station, created after the
// witness kept with the intent.
TEST(HostLauncher, FindsTheScriptThatItsWitnessNames) {
  TempDrive drive;
  const std::string gate = Utf8FromPath(drive.root() / "gate");
  drive.Write("Vantrel/job.bat", ":wait\r\nif not exist \"" + gate + "\" goto wait\r\n");
  const std::string script = "c:\\Vantrel\\job.bat";
  HostLauncher earlier(DriveC(drive.root()), "");
  const std::string witness = earlier.Witness();
  const LaunchId id = earlier.Launch(script, "C:\\");
  ASSERT_GT(id, 0);

  HostLauncher recordLost(DriveC(drive.root()), "");
  EXPECT_EQ(recordLost.FindRunning(script, ""), 0);
  EXPECT_EQ(recordLost.FindRunning(script, "station process 4, 0"), 0);
  // A witness given after the launch does not name it.
  EXPECT_EQ(recordLost.FindRunning(script, recordLost.Witness()), 0);
  const LaunchId found = recordLost.FindRunning(script, witness);
  ASSERT_NE(found, 0);
  EXPECT_EQ(recordLost.ProcessId(found), earlier.ProcessId(id));

  drive.Write("gate", "");
  for (int i = 0; i < 3000 && recordLost.IsRunning(found); ++i) Sleep(10);
  EXPECT_FALSE(recordLost.IsRunning(found));
}

// Windows gives a closed process handle's value to the next process opened:
// a launch that has ended never passes for the one launched after it.
TEST(HostLauncher, AnEndedLaunchIsNeverTakenForALaterOne) {
  TempDrive drive;
  const std::string gate = Utf8FromPath(drive.root() / "gate");
  drive.Write("Vantrel/quick.bat", "exit\r\n");
  drive.Write("Vantrel/job.bat", ":wait\r\nif not exist \"" + gate + "\" goto wait\r\n");
  HostLauncher launcher(DriveC(drive.root()), "");
  const LaunchId quick = launcher.Launch("c:\\Vantrel\\quick.bat", "C:\\");
  for (int i = 0; i < 3000 && launcher.IsRunning(quick); ++i) Sleep(10);
  ASSERT_FALSE(launcher.IsRunning(quick));

  const LaunchId job = launcher.Launch("c:\\Vantrel\\job.bat", "C:\\");
  EXPECT_NE(job, quick);
  EXPECT_TRUE(launcher.IsRunning(job));
  EXPECT_FALSE(launcher.IsRunning(quick));
  EXPECT_EQ(launcher.ProcessId(quick), std::nullopt);
  drive.Write("gate", "");
  for (int i = 0; i < 3000 && launcher.IsRunning(job); ++i) Sleep(10);
}

}  // namespace
}  // namespace vantrel
