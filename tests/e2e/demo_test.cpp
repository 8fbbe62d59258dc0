#include <gtest/gtest.h>

#include <filesystem>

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
  const auto result = RunProcess(
      {VANTREL_BINARY, "--demo", drive.root().string(), "--headless", "--time-scale", "600"}, "",
      2500, {}, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto sent = drive.root() / "demo" / "sent";
  EXPECT_TRUE(std::filesystem::exists(sent / "DEMO150.bmp")) << result.err;
  EXPECT_TRUE(std::filesystem::exists(sent / "DEMO150.txt")) << result.err;
  EXPECT_TRUE(std::filesystem::exists(drive.root() / "Vantrel")) << "a given folder is kept";

  // Without a folder the demo makes one under TMPDIR, and removes it at the end.
  const auto temporary = drive.root() / "tmp";
  std::filesystem::create_directories(temporary);
  const auto own = RunProcess({VANTREL_BINARY, "--demo", "--headless", "--time-scale", "600"}, "",
                              500, {"TMPDIR=" + temporary.string()}, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(own.exitCode, 0) << own.err;
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

}  // namespace
}  // namespace vantrel
