// One station a drive: two drives whose Vantrel folders are one folder
// through a symbolic link are one station.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/station_lock.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

TEST(StationLock, TwoDrivesWithOneStationFolderThroughALinkAreOneStation) {
  testing::TempDrive first, linked, other;
  first.MakeDir("Vantrel");
  other.MakeDir("Vantrel");
  {
    // The lock lasts as long as this object. The inner scope ends it before the link is made, so
    // the second half starts with the folder free.
    const auto held = StationLock::Take(first.root());
    ASSERT_TRUE(held);
    EXPECT_FALSE(StationLock::Take(first.root()));
    EXPECT_TRUE(StationLock::Take(other.root()));
  }
  const std::filesystem::path link = linked.root() / L"Vantrel";
  // The unprivileged flag lets an account without the symbolic link right create the link where
  // Windows is in Developer Mode.
  ASSERT_TRUE(CreateSymbolicLinkW(
      link.c_str(), (first.root() / L"Vantrel").c_str(),
      SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
      << GetLastError();
  // Opening a folder takes the backup semantics flag, and access 0 asks for no read or write
  // right. With no reparse point flag the open follows the link to its target.
  const HANDLE through = CreateFileW(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (through == INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "a folder cannot be opened through a symbolic link here (Wine)";
  CloseHandle(through);
  {
    const auto held = StationLock::Take(first.root());
    ASSERT_TRUE(held);
    EXPECT_FALSE(StationLock::Take(linked.root()));
  }
  // The previous lock ended with its scope, so the shared folder can be taken again, this time by
  // way of the link.
  EXPECT_TRUE(StationLock::Take(linked.root()));
}

}  // namespace
}  // namespace vantrel
