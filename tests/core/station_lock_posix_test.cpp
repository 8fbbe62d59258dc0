// One station a drive: two drives whose Vantrel folders are one folder
// through a link are one station.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/station_lock.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

TEST(StationLock, TwoDrivesWithOneStationFolderThroughALinkAreOneStation) {
  testing::TempDrive first, linked, other;
  first.MakeDir("Vantrel");
  other.MakeDir("Vantrel");
  std::filesystem::create_directory_symlink(first.root() / "Vantrel", linked.root() / "Vantrel");
  {
    const auto held = StationLock::Take(first.root());
    ASSERT_TRUE(held);
    EXPECT_FALSE(StationLock::Take(first.root()));
    EXPECT_FALSE(StationLock::Take(linked.root()));
    EXPECT_TRUE(StationLock::Take(other.root()));
  }
  EXPECT_TRUE(StationLock::Take(linked.root()));
}

}  // namespace
}  // namespace vantrel
