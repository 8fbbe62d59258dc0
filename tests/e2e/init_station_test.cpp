#include <gtest/gtest.h>

#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

TEST(InitStation, CreatesTheKitAndNeverOverwrites) {
  TempDrive drive;
  drive.Write("Vantrel/login.cfg", "host mine\r\n");
  const auto result = RunProcess(
      {VANTREL_BINARY, "--init-station", "HUBU1", "--drive-c", drive.root().string()}, "", 10000);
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
  EXPECT_NE(drive.Read("Vantrel/Log_copy.bat")
                .find("copy /Y c:\\metrec\\Metrec.log c:\\metrec\\metrec2.log"),
            std::string::npos);
}

TEST(InitStation, RefusesANameThatCannotStandInScripts) {
  TempDrive drive;
  const auto result = RunProcess(
      {VANTREL_BINARY, "--init-station", "A&B", "--drive-c", drive.root().string()}, "", 10000);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("cannot be a station name"), std::string::npos);
  EXPECT_FALSE(drive.Exists("Vantrel"));
}

}  // namespace
}  // namespace vantrel
