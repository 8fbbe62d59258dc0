#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/launcher.h"
#include "platform/text_encoding.h"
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

}  // namespace
}  // namespace vantrel
