/*
 * Checks reading and writing text files byte for byte on a temporary drive, through the host's
 * real file system. The reader's line rules run as a table of raw bytes against expected lines,
 * followed by reads past the end and across long lines. The failure test compares the message of
 * the StationError that opening a path throws.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include "platform/station_error.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::TempDrive;

// Asks Eof before each read, so an empty file gives no lines rather than one empty line.
std::vector<std::string> ReadAll(const std::filesystem::path& path) {
  TextReader reader(HostFiles(), path);
  std::vector<std::string> lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  return lines;
}

TEST(TextReader, FollowsTheLineRules) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A line feed ends a line with or without a carriage return, and a lone carriage return is
  // dropped. Byte 0x1a ends the text even inside a line, but what stands before it still counts.
  // Literals are split after \x1a because a following a or b would be read as another hex digit.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\nc", {"ab", "c"}},
      {"\r\n\r\n", {"", ""}},
      {"a\x1a"
       "b\r\nc",
       {"a"}},
      {"\x1a"
       "abc",
       {}},
      {"a\r\n\x1a", {"a"}},
      {"", {}},
      {"dir=162\xF8 vel=16.9\xF8/s\r\n", {"dir=162\xF8 vel=16.9\xF8/s"}},
  };
  TempDrive drive;
  for (const Case& c : cases) {
    const auto path = drive.Write("log.txt", c.bytes);
    EXPECT_EQ(ReadAll(path), c.lines) << "bytes: " << c.bytes;
  }
}

TEST(TextReader, ReadingPastTheEndGivesEmptyLines) {
  TempDrive drive;
  TextReader reader(HostFiles(), drive.Write("one.txt", "only"));
  EXPECT_EQ(reader.ReadLine(), "only");
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(TextReader, LongLinesCrossTheBuffer) {
  TempDrive drive;
  const std::string longLine(200000, 'x');
  TextReader reader(HostFiles(), drive.Write("long.txt", longLine + "\r\nnext\r\n"));
  EXPECT_EQ(reader.ReadLine(), longLine);
  EXPECT_EQ(reader.ReadLine(), "next");
  EXPECT_TRUE(reader.Eof());
}

TEST(TextFiles, ReportThePlatformsMessages) {
  TempDrive drive;
  drive.MakeDir("folder");
  // Turns an open into its message. Anything thrown other than a StationError passes through and
  // fails the test.
  const auto message = [](auto&& open) {
    try {
      open();
    } catch (const StationError& error) {
      return std::string(error.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(message([&] { TextReader r(HostFiles(), drive.root() / "missing.txt"); }),
            "File not found");
  // A missing folder on the way is told apart from a missing file in a folder that exists.
  EXPECT_EQ(message([&] { TextReader r(HostFiles(), drive.root() / "nowhere/missing.txt"); }),
            "Invalid filename");
  EXPECT_EQ(message([&] { TextReader r(HostFiles(), drive.root() / "folder"); }),
            "File access denied");
  EXPECT_EQ(message([&] { TextWriter w(HostFiles(), drive.root() / "folder"); }),
            "File access denied");
  EXPECT_EQ(message([&] { TextWriter w(HostFiles(), drive.root() / "nowhere/new.txt"); }),
            "Invalid filename");
}

TEST(TextWriter, EndsEveryLineWithCrLfAndKeepsBytes) {
  TempDrive drive;
  drive.Write("out.txt", "old content that is longer");
  {
    // Opening empties the file: the old text is longer than the new, so any remainder would show
    // in the comparison.
    TextWriter writer(HostFiles(), drive.root() / "out.txt");
    writer.WriteLine("27.78\xF8");
    writer.WriteLine("");
    writer.Close();
  }
  EXPECT_EQ(drive.Read("out.txt"), "27.78\xF8\r\n\r\n");
}

}  // namespace
}  // namespace vantrel
