#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "e2e/program_paths.h"
#include "support/metrec_log.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::Golden;
using testing::Lines;
using testing::LinesWith;
using testing::ReadBytes;
using testing::RunProcess;
using testing::TempDrive;

TEST(HeadlessPublishing, PublishesANightOneMeteorPerTick) {
  TempDrive drive;
  drive.LayOutStation();
  // The order matters below: 25, a sporadic, must give the first upload and 26, a shower meteor,
  // the second, as each snippet has its own golden file.
  drive.WriteMetRecLog(testing::LogHeader() + testing::SporadicEntry(25) +
                                        testing::ShowerEntry(26) +
                                        testing::SporadicEntry(27, "03:00:01"));
  drive.WriteExecutable("Vantrel/Log_copy.bat", "#!/bin/sh\nexit 0\n");
  drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\nexit 0\n");
  // Stands for the batch runner: keeps each upload script and the upload folder as they were.
  const auto archive = drive.MakeDir("archive");
  // Each run is saved in a folder named after the number already there: 0, then 1, then 2.
  const auto runner = drive.WriteExecutable(
      "runner.sh", "#!/bin/sh\nn=$(ls '" + archive.string() + "' | wc -l)\nmkdir '" +
                       archive.string() + "/'$n\ncp \"$1\" ./* '" + archive.string() + "/'$n/\n");

  // 3000 ms at 600 times real time is about 30 station minutes.
  const auto result = RunProcess(
      {testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(), "--batch-runner",
       runner.string(), "--time-scale", "600", "--start-time", "2026-12-14 20:00:00"},
      "", 3000, {}, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  const auto out = Lines(result.out);
  EXPECT_EQ(LinesWith(out, "Edit13: "),
            (std::vector<std::string>{"Edit13: 25", "Edit13: 26", "Edit13: 27"}))
      << result.out;
  EXPECT_EQ(
      LinesWith(out, "ListBox3 += "),
      (std::vector<std::string>{"ListBox3 += 010937  uploaded", "ListBox3 += 021405  uploaded",
                                "ListBox3 += 030001  uploaded"}));
  EXPECT_EQ(LinesWith(out, "launch: C:\\Vantrel\\FTP_Sidral.bat").size(), 3u);
  // The log's degree byte is shown as a degree sign, in UTF-8.
  EXPECT_EQ(LinesWith(out, "ListBox2 += 25     01:09:37       SPO      3.7"),
            std::vector<std::string>{
                "ListBox2 += 25     01:09:37       SPO      3.7       (6.567h,27.78deg) -> "
                "(6.639h,26.00deg)       3      16.9\u00B0     0.14s"});

  std::vector<std::string> runs;
  for (const auto& entry : std::filesystem::directory_iterator(archive))
    runs.push_back(entry.path());
  // directory_iterator gives no fixed order. Sorting as text matches the upload order while names
  // are single digits; a folder 10 would sort before 2.
  std::sort(runs.begin(), runs.end());
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(ReadBytes(runs[0] + "/FTP_Sidral.bat"), Golden("upload_script.bat"));
  EXPECT_EQ(ReadBytes(runs[0] + "/HUBU150.txt"), Golden("snippet_sporadic.txt"));
  EXPECT_EQ(ReadBytes(runs[1] + "/HUBU150.txt"), Golden("snippet_shower.txt"));
}

}  // namespace
}  // namespace vantrel
