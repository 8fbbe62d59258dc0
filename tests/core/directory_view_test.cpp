/*
 * Folder navigation is checked against real folders on a temporary drive, from Windows path text
 * down to what the file list shows. A path given to the view is resolved through the mapped drive,
 * becomes the file system's current directory and fills the attached list. View and list share one
 * file system object, so tests move its current directory separately to see who restores it. The
 * last tests exercise the path mapping alone.
 */
#include "console/window/directory_view.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/station_error.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::TempDrive;

class DirectoryViewTest : public ::testing::Test {
 protected:
  DirectoryViewTest() : fileSystem(DriveC(drive.root())), view(fileSystem, list) {
    // Set after the view is built, so reads counts only what the list reports from then on.
    list.SetObserver([this](const auto&) { ++reads; });
  }

  // Members are built in this order whatever the initializer list says: the file system needs the
  // drive's root, the list needs the file system, and the view needs both.
  TempDrive drive;
  HostFileSystem fileSystem;
  FileList list{fileSystem, FileList::Shows::DirectoriesAndFiles};
  DirectoryView view;
  int reads = 0;
};

TEST_F(DirectoryViewTest, EntersInAnyLetterCaseAndShowsTheCanonicalWindowsPath) {
  drive.MakeDir("MetRec/Data/20261214");
  view.SetDirectory("c:\\metrec\\data");
  EXPECT_EQ(view.Directory(), "C:\\MetRec\\Data");
  EXPECT_EQ(fileSystem.CurrentDirectory(), "C:\\MetRec\\Data");
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"[.]", "[..]", "[20261214]"}));
}

TEST_F(DirectoryViewTest, SettingTheShownDirectoryInAnyCaseDoesNotReRead) {
  drive.MakeDir("metrec/data");
  view.SetDirectory("c:\\metrec\\data");
  ASSERT_EQ(reads, 1);
  view.SetDirectory("C:\\METREC\\DATA");
  // An empty path counts as no change: it neither fails nor reads again.
  view.SetDirectory("");
  EXPECT_EQ(reads, 1);
  // A trailing backslash is another text, but the list sees the same folder.
  view.SetDirectory("c:\\metrec\\data\\");
  EXPECT_EQ(reads, 1);
}

TEST_F(DirectoryViewTest, AMissingDirectoryFailsAndKeepsTheOldOne) {
  drive.MakeDir("metrec/data");
  view.SetDirectory("c:\\metrec\\data");
  try {
    view.SetDirectory("c:\\metrec\\data\\20261214\\");
    FAIL() << "entered a missing directory";
  } catch (const StationError& error) {
    EXPECT_STREQ(error.what(), "Invalid filename");
  }
  // The failed call must leave the view at its last good folder, not blank or halfway.
  EXPECT_EQ(view.Directory(), "C:\\metrec\\data");
}

TEST_F(DirectoryViewTest, ListsSortedIgnoringCaseWithoutHiddenEntries) {
  drive.MakeDir("d/Beta");
  drive.MakeDir("d/.hidden");
  drive.Write("d/alpha.txt", "");
  drive.Write("d/Zulu.log", "");
  drive.Write("d/010937.bmp", "");
  drive.Write("d/.profile", "");
  view.SetDirectory("c:\\d");
  // Folders come ahead of files as a group, since by plain character order "010937.bmp" would
  // precede "[Beta]". Among the files, "alpha.txt" precedes "Zulu.log" only because case is
  // ignored: 'Z' has a lower code than 'a'.
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"[.]", "[..]", "[Beta]", "010937.bmp",
                                                    "alpha.txt", "Zulu.log"}));
}

TEST_F(DirectoryViewTest, FilesOnlyListLeavesDirectoriesOut) {
  drive.MakeDir("Vantrel/upload/sub");
  drive.Write("Vantrel/upload/HUBU150.txt", "");
  FileList files(fileSystem, FileList::Shows::FilesOnly);
  DirectoryView uploads(fileSystem, files);
  std::vector<std::string> subfolders;
  // The view's own observer hands over the subfolder names without brackets, even when the list it
  // fills shows files only.
  uploads.SetObserver([&](const auto&, const auto& shown) { subfolders = shown; });
  uploads.SetDirectory("c:\\Vantrel\\upload\\");
  EXPECT_EQ(files.Items(), std::vector<std::string>{"HUBU150.txt"});
  EXPECT_EQ(subfolders, std::vector<std::string>{"sub"});
}

TEST_F(DirectoryViewTest, UpdateEntersTheListsDirectoryAndSeesNewEntries) {
  drive.MakeDir("metrec/data");
  drive.MakeDir("Vantrel/upload");
  view.SetDirectory("c:\\metrec\\data");
  fileSystem.EnterDirectory("c:\\Vantrel\\upload");
  drive.MakeDir("metrec/data/20261214");
  list.Update();
  EXPECT_EQ(fileSystem.CurrentDirectory(), "C:\\metrec\\data");
  // The three are "[.]", "[..]" and the new "[20261214]".
  EXPECT_EQ(list.Count(), 3);
  fileSystem.EnterDirectory("c:\\Vantrel\\upload");  // Windows keeps the current folder
  // The inner folder goes first, because remove deletes a directory only when it is empty.
  std::filesystem::remove(drive.root() / "metrec/data/20261214");
  std::filesystem::remove(drive.root() / "metrec/data");
  EXPECT_THROW(list.Update(), StationError);
}

// The scripts run from folders of their own: a drive given relative to the
// folder the program started in is made absolute at once.
TEST(DriveCLocate, MakesARelativeFolderAbsolute) {
  const auto located = DriveC::Locate("s1/C");
  EXPECT_TRUE(located.is_absolute()) << located;
  EXPECT_EQ(located, (std::filesystem::current_path() / "s1" / "C").lexically_normal());
}

TEST(DriveCResolve, MapsWindowsPathsOntoTheFolder) {
  TempDrive drive;
  drive.MakeDir("Vantrel/Upload");
  const DriveC c(drive.root());
  struct Case {
    const char* path;
    const char* current;
    const char* windows;
  };
  // Existing parts take their spelling from disk, while the missing x.txt keeps its own. In the
  // fourth case the leading backslash starts at the drive's root, so C:\metrec plays no part; "."
  // drops out and ".." cancels upload, leaving C:\Vantrel.
  const Case cases[] = {
      {"c:\\vantrel\\upload\\", "C:\\", "C:\\Vantrel\\Upload"},
      {"C:/VANTREL/upload/x.txt", "C:\\", "C:\\Vantrel\\Upload\\x.txt"},
      {"upload", "C:\\Vantrel", "C:\\Vantrel\\Upload"},
      {"\\vantrel\\.\\upload\\..", "C:\\metrec", "C:\\Vantrel"},
      {"c:\\", "C:\\Vantrel", "C:\\"},
  };
  for (const Case& x : cases) {
    const auto resolved = c.Resolve(x.path, x.current);
    ASSERT_TRUE(resolved) << x.path;
    EXPECT_EQ(resolved->windows, x.windows) << x.path;
  }
  EXPECT_EQ(c.Resolve("c:\\vantrel\\upload", "C:\\")->host, drive.root() / "Vantrel" / "Upload");
  EXPECT_FALSE(c.Resolve("d:\\data", "C:\\"));
}

}  // namespace
}  // namespace vantrel
