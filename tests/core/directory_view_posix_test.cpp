#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "console/window/directory_view.h"
#include "platform/station_error.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

class DirectoryViewPosixTest : public ::testing::Test {
 protected:
  DirectoryViewPosixTest() : fileSystem(DriveC(drive.root())), view(fileSystem, list) {}

  testing::TempDrive drive;
  HostFileSystem fileSystem;
  FileList list{fileSystem, FileList::Shows::DirectoriesAndFiles};
  DirectoryView view;
};

// Entering means the folder can become the current one: without search
// permission it cannot, and the view stays where it was. Root may enter any
// folder, so the check runs as an ordinary user.
TEST_F(DirectoryViewPosixTest, AFolderWithoutSearchPermissionIsNotEntered) {
  drive.MakeDir("metrec/data/locked");
  namespace fs = std::filesystem;
  for (const fs::path& folder :
       {drive.root(), drive.root() / "metrec", drive.root() / "metrec/data"})
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(drive.root() / "metrec/data/locked",
                  fs::perms::owner_all | fs::perms::others_read);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
        view.SetDirectory("c:\\metrec\\data");
        try {
          view.SetDirectory("c:\\metrec\\data\\locked");
          std::_Exit(1);
        } catch (const StationError&) {
        }
        std::_Exit(view.Directory() == "C:\\metrec\\data" &&
                           fileSystem.CurrentDirectory() == "C:\\metrec\\data"
                       ? 0
                       : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vantrel
