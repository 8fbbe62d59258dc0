/*
 * Runs the program's station set-up command on temporary drives and checks its exit code, its
 * messages and the files it leaves. One group of tests covers what a successful run creates, keeps
 * and closes to other accounts; the other covers refusals, which must leave nothing new behind. In
 * these tests exit code 1 stands for a drive that belongs to another station, and 2 for a folder
 * or name that cannot be used.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/program_paths.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

TEST(InitStation, CreatesTheKitAndNeverOverwrites) {
  TempDrive drive;
  // Written before the command runs: its text must survive, and the output must list it as left
  // alone while the missing files are created around it.
  drive.Write("Vantrel/login.cfg", "host mine\r\n");
  const auto result = RunProcess(
      {testing::VantrelBinary(), "--init-station", "HUBU1", "--drive-c", drive.root().string()}, "",
      10000);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(drive.Read("Vantrel/Vantrel_init.txt"), "HUBU1\r\n");
  EXPECT_EQ(drive.Read("Vantrel/login.cfg"), "host mine\r\n");
  EXPECT_NE(result.out.find("left alone  C:\\Vantrel\\login.cfg (exists)"), std::string::npos);
  EXPECT_NE(result.out.find("created     C:\\Vantrel\\Script_HUBU1.txt"), std::string::npos);
  EXPECT_TRUE(drive.Exists("Vantrel/upload"));
  const std::string script = drive.Read("Vantrel/Script_HUBU1.txt");
  EXPECT_NE(script.find("put c:\\Vantrel\\upload\\HUBU150.jpg\r\n"), std::string::npos);
  EXPECT_NE(script.find("STATION_USER\r\n"), std::string::npos);
  EXPECT_NE(drive.Read("Vantrel/Vantrel.ini").find("[Upload]\r\nFtpHost="), std::string::npos);
  // The copy's target, metrec2.log, is the log that the station reads when it publishes.
  EXPECT_NE(drive.Read("Vantrel/Log_copy.bat")
                .find("copy /Y c:\\metrec\\Metrec.log c:\\metrec\\metrec2.log"),
            std::string::npos);
}

// The password stands in login.cfg and the ftp script in the clear: every
// file of the station is its account's alone.
TEST(InitStation, KeepsTheStationsFilesToItsAccount) {
  TempDrive drive;
  drive.MakeDir("Vantrel");
  // Opens the folder to everyone first, so the owner-only mode checked below must come from the
  // command and not from how the folder was made.
  std::filesystem::permissions(drive.root() / "Vantrel", std::filesystem::perms::all);
  const auto result = RunProcess(
      {testing::VantrelBinary(), "--init-station", "HUBU1", "--drive-c", drive.root().string()}, "",
      10000);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  using std::filesystem::perms;
  // Takes a path relative to the drive or a full one: joining an absolute path to the root yields
  // that path itself, which the loop below relies on. The mask drops special bits such as
  // set-user-ID.
  const auto mode = [&](const char* file) {
    return std::filesystem::status(drive.root() / file).permissions() & perms::all;
  };
  EXPECT_EQ(mode("Vantrel"), perms::owner_all);
  EXPECT_NE(result.out.find("kept        C:\\Vantrel\\ to this account"), std::string::npos)
      << result.out;
  EXPECT_EQ(mode("Vantrel/login.cfg"), perms::owner_read | perms::owner_write);
  EXPECT_EQ(mode("Vantrel/Script_HUBU1.txt"), perms::owner_read | perms::owner_write);
  // Covers the files not named above. Only the group's and others' bits are checked, so the
  // owner's bits may differ from file to file.
  for (const auto& file : std::filesystem::directory_iterator(drive.root() / "Vantrel"))
    if (file.is_regular_file()) {
      EXPECT_EQ(mode(file.path().c_str()) & (perms::group_all | perms::others_all), perms::none)
          << file.path();
    }
}

// The three runs build on each other: the first must be refused without touching the drive, or the
// second, for the drive's real station X1, would not succeed.
TEST(InitStation, RefusesADriveOfAnotherStationAndAMissingFolder) {
  TempDrive drive;
  drive.Write("Vantrel/Vantrel_init.txt", "X1\r\n");
  auto result = RunProcess(
      {testing::VantrelBinary(), "--init-station", "HUBU1", "--drive-c", drive.root().string()}, "",
      10000);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("already belongs to station X1"), std::string::npos) << result.err;
  EXPECT_FALSE(drive.Exists("Vantrel/Script_HUBU1.txt"));

  result = RunProcess(
      {testing::VantrelBinary(), "--init-station", "X1", "--drive-c", drive.root().string()}, "",
      10000);
  EXPECT_EQ(result.exitCode, 0) << result.err;  // the same station: fills in what is missing
  EXPECT_TRUE(drive.Exists("Vantrel/Script_X1.txt"));

  const auto typo = drive.root() / "no-such-folder";
  result = RunProcess(
      {testing::VantrelBinary(), "--init-station", "HUBU1", "--drive-c", typo.string()}, "", 10000);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("does not exist"), std::string::npos) << result.err;
  // The mistyped folder must not be created on the way to the refusal.
  EXPECT_FALSE(std::filesystem::exists(typo));
}

// Given a Wine prefix's root instead of its drive C:, it warns and names the
// drive_c inside.
TEST(InitStation, WarnsOfAWinePrefixsRoot) {
  TempDrive prefix;
  prefix.MakeDir("drive_c/windows");
  const auto result = RunProcess(
      {testing::VantrelBinary(), "--init-station", "HUBU1", "--drive-c", prefix.root().string()},
      "", 10000);
  // The root is only warned about: the set-up still goes ahead and succeeds.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("holds a Wine drive C:, " + (prefix.root() / "drive_c").string()),
            std::string::npos)
      << result.err;
}

// In a batch file "&" separates two commands, so "A&B" would split a line it stands in. The name
// is checked before anything is written, so not even the Vantrel folder appears.
TEST(InitStation, RefusesANameThatCannotStandInScripts) {
  TempDrive drive;
  const auto result = RunProcess(
      {testing::VantrelBinary(), "--init-station", "A&B", "--drive-c", drive.root().string()}, "",
      10000);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("cannot be a station name"), std::string::npos);
  EXPECT_FALSE(drive.Exists("Vantrel"));
}

}  // namespace
}  // namespace vantrel
