/*
 * Puts one sequence of file operations through the FileSystem interface, once for each
 * implementation the bool parameter selects. Host turns a Windows path into the path that most
 * calls take, and ErrorOf turns a failure into its number for comparison. The sequence is a single
 * story: each step relies on the files and the current folder that earlier steps left, so moving
 * or dropping one changes what later ones see.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/io_errors.h"
#include "platform/text_file.h"
#include "support/memory_file_system.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

// The disk in memory that the pipeline's tests run on answers as the real
// one does, which is tried here against a temporary folder.
class FileSystemTest : public ::testing::TestWithParam<bool> {
 protected:
  FileSystemTest() {
    if (GetParam())
      files = std::make_unique<testing::MemoryFileSystem>();
    else
      files = std::make_unique<HostFileSystem>(DriveC(drive.root()));
  }
  std::filesystem::path Host(const std::string& path) { return files->HostPath(path); }
  // Gives 0 when nothing is thrown, which fails a comparison with an expected error code.
  // Exceptions of other types pass through and fail the test.
  int ErrorOf(const std::function<void()>& operation) {
    try {
      operation();
    } catch (const InOutError& error) {
      return error.code();
    }
    return 0;
  }

  // Declared before files, so the folder exists before a HostFileSystem is built on it and is
  // destroyed after it.
  testing::TempDrive drive;
  std::unique_ptr<FileSystem> files;
};

TEST_P(FileSystemTest, OpensListsRenamesAndFailsAlike) {
  files->CreateFolders(Host("C:\\Vantrel\\upload"));
  EXPECT_EQ(files->Examine(Host("c:\\vantrel")), PathKind::kFolder);
  EXPECT_EQ(files->EnterDirectory("c:\\VANTREL\\upload"), "C:\\Vantrel\\upload");
  EXPECT_EQ(files->CurrentDirectory(), "C:\\Vantrel\\upload");

  // The bare name resolves against the folder entered above. The full path in the next append must
  // reach the same file, which the joined text then shows.
  AppendToFile(*files, Host("HUBU150.txt"), "one\r\n");
  AppendToFile(*files, Host("C:\\Vantrel\\upload\\HUBU150.txt"), "two\r\n");
  EXPECT_EQ(ReadFileBytes(*files, Host("C:\\Vantrel\\upload\\HUBU150.txt"), kSmallFileLimit),
            "one\r\ntwo\r\n");
  EXPECT_EQ(files->Examine(Host("C:\\Vantrel\\upload\\HUBU150.txt")), PathKind::kFile);
  EXPECT_EQ(files->ListNames(Host("C:\\Vantrel\\upload")), std::vector<std::string>{"HUBU150.txt"});
  const auto entries = files->ListDirectory("C:\\Vantrel");
  // Three entries although the folder holds only upload: ListDirectory gives more than the names
  // in it, unlike ListNames. Asserted because index 2 is read next.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].name, "upload");
  EXPECT_TRUE(entries[2].isDirectory);

  files->Rename(Host("C:\\Vantrel\\upload\\HUBU150.txt"), Host("C:\\Vantrel\\state"));
  EXPECT_EQ(files->Examine(Host("C:\\Vantrel\\upload\\HUBU150.txt")), PathKind::kMissing);
  EXPECT_EQ(ReadFileBytes(*files, Host("C:\\Vantrel\\state"), kSmallFileLimit), "one\r\ntwo\r\n");
  files->Remove(Host("C:\\Vantrel\\state"));
  files->Remove(Host("C:\\Vantrel\\state"));  // a missing one is fine
  // For ReadFileBytes a missing file is an answer, nullopt; a TextReader on one throws, as below.
  EXPECT_EQ(ReadFileBytes(*files, Host("C:\\Vantrel\\state"), kSmallFileLimit), std::nullopt);
  // A file beyond its kind's limit is refused, whole at the limit.
  AppendToFile(*files, Host("C:\\Vantrel\\state"), std::string(40000, 'x'));
  EXPECT_EQ(ReadFileBytes(*files, Host("C:\\Vantrel\\state"), 40000)->size(), 40000u);
  EXPECT_THROW(ReadFileBytes(*files, Host("C:\\Vantrel\\state"), 39999), FileTooLarge);
  files->Remove(Host("C:\\Vantrel\\state"));

  EXPECT_EQ(ErrorOf([&] { TextReader r(*files, Host("C:\\Vantrel\\missing.txt")); }),
            kFileNotFound);
  // A missing folder has its own code, different from that of a missing file in a folder that
  // exists.
  EXPECT_EQ(ErrorOf([&] { TextReader r(*files, Host("C:\\nowhere\\missing.txt")); }),
            kPathNotFound);
  // The folder exists but cannot be opened as a file, so the code is not one of the missing ones.
  EXPECT_EQ(ErrorOf([&] { TextReader r(*files, Host("C:\\Vantrel\\upload")); }), kAccessDenied);
  EXPECT_EQ(ErrorOf([&] { TextWriter w(*files, Host("C:\\nowhere\\new.txt")); }), kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files->EnterDirectory("C:\\nowhere"); }), kPathNotFound);
}

// Names the two runs Real and InMemory, so a failure tells which disk answered differently.
INSTANTIATE_TEST_SUITE_P(RealAndInMemory, FileSystemTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& disk) {
                           return disk.param ? "InMemory" : "Real";
                         });

}  // namespace
}  // namespace vantrel
