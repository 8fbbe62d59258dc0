#include <gtest/gtest.h>

#include "e2e/program_paths.h"
#include "support/metrec_log.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

// A second station started on a drive where one runs ends at once, saying
// so, and the first goes on publishing each meteor once.
TEST(OneStationPerDrive, ASecondStartOnTheSameDriveEnds) {
  TempDrive drive;
  drive.LayOutStation("HUBU1", "20261214");
  drive.WriteMetRecLog(testing::LogHeader() + testing::SporadicEntry(1, "20:01:00") +
                                        testing::SporadicEntry(2, "20:02:00"));
  const std::string second = drive.root().string() + "/second";
  // The second station is started by the first one's log-copy script: by
  // then the first surely runs.
  drive.WriteExecutable("Vantrel/Log_copy.bat",
                        "#!/bin/sh\n[ -e '" + second + ".code' ] && exit 0\n'" +
                            std::string(testing::VantrelBinary()) + "' --headless --drive-c '" +
                            drive.root().string() + "' > '" + second + ".out' 2> '" + second +
                            ".err' < /dev/null\necho $? > '" + second + ".code'\n");
  const auto sent = drive.root() / "sent.txt";
  const auto runner = drive.WriteExecutable(
      "runner.sh", "#!/bin/sh\nawk 'NR==1{print $2}' \"$1\" >> '" + sent.string() + "'\n");
  const auto first = RunProcess(
      {testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(), "--batch-runner",
       runner.string(), "--time-scale", "600", "--start-time", "2026-12-14 20:00:00"},
      "", 1500, {}, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(drive.Read("second.code"), "3\n");
  EXPECT_EQ(drive.Read("second.err"),
            "Vantrel: a station already runs on drive C: " + drive.root().string() +
                " (only one station may run on a drive), so this one ends\n");
  EXPECT_EQ(drive.Read("sent.txt"),
            "c:\\metrec\\data\\20261214\\200100.bmp\nc:\\metrec\\data\\20261214\\200200.bmp\n");
}

}  // namespace
}  // namespace vantrel
