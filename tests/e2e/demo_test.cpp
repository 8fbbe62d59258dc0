#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/program_paths.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

// The demo's simulated upload keeps what the real one would send: the
// snapshot (copied by the upload script's first line) and the snippet.
TEST(Demo, SendsTheSnapshotAndTheSnippetAndTidiesItsOwnFolder) {
  TempDrive drive;
  const auto result = RunProcess({testing::VantrelBinary(), "--demo", drive.root().string(),
                                  "--headless", "--time-scale", "600"},
                                 "", 2500, {}, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto sent = drive.root() / "demo" / "sent";
  EXPECT_TRUE(std::filesystem::exists(sent / "DEMO150.bmp")) << result.err;
  EXPECT_TRUE(std::filesystem::exists(sent / "DEMO150.txt")) << result.err;
  EXPECT_TRUE(std::filesystem::exists(drive.root() / "Vantrel")) << "a given folder is kept";
  // The demo lays out what its stand-ins need: no false alarm about the tools.
  EXPECT_EQ(result.out.find("will not work fully"), std::string::npos) << result.out;
  EXPECT_EQ(result.err.find("File not found"), std::string::npos) << result.err;
  // MetRec logs each meteor at or before the station's clock.
  int published = 0;
  for (const std::string& line : testing::Lines(result.out)) {
    const auto at = line.find(" ListBox2 += ");
    if (at != 8) continue;
    ++published;
    // "21:02:10 ListBox2 += 1     21:01:03  ...": the clock, then the meteor's number and time.
    const std::size_t number = at + 13;
    const std::size_t time = line.find_first_not_of(' ', line.find(' ', number));
    EXPECT_LE(line.substr(time, 8), line.substr(0, 8)) << line;
  }
  EXPECT_GE(published, 2);

  // Without a folder the demo makes one under TMPDIR, and removes it at the end.
  const auto temporary = drive.root() / "tmp";
  std::filesystem::create_directories(temporary);
  const auto own =
      RunProcess({testing::VantrelBinary(), "--demo", "--headless", "--time-scale", "600"}, "", 500,
                 {"TMPDIR=" + temporary.string()}, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(own.exitCode, 0) << own.err;
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
  EXPECT_NE(own.err.find("was removed, the night report with it; --demo DIR keeps the demo in DIR"),
            std::string::npos)
      << own.err;
  // The exit script has ended before its folder goes.
  EXPECT_EQ(own.err.find("cannot open"), std::string::npos) << own.err;

  // A mistyped DIR makes no tree of folders.
  const auto typo = drive.root() / "no" / "such" / "demo";
  const auto refused =
      RunProcess({testing::VantrelBinary(), "--demo", typo.string(), "--headless"}, "", 5000);
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.err.find("does not exist"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(drive.root() / "no"));
}

}  // namespace
}  // namespace vantrel
