#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "e2e/program_paths.h"
#include "support/message_facts.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::Lines;
using testing::RunProcess;
using testing::TempDrive;

bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The station's time ("hh:mm:ss") of the first line that says `text`; empty
// when none does. The station's own clock stamps each line, so what it did
// before and after noon shows however late the machine ran it.
std::string FirstTimeOf(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.size() > 9 && line.substr(9) == text) return line.substr(0, 8);
  return "";
}

std::size_t CountWith(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(),
                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// An executable stand-in for a batch script that records each run and its folder.
void WriteRecordingScript(const TempDrive& drive, const std::string& relative,
                          const std::string& tag) {
  drive.WriteExecutable(relative, "#!/bin/sh\necho \"" + tag + " $(pwd)\" >> '" +
                                      (drive.root() / "launches.txt").string() + "'\n");
}

TEST(HeadlessStation, FollowsTheNightFromBeforeNoonAndLaunchesTheScripts) {
  TempDrive drive;
  drive.LayOutStation();
  WriteRecordingScript(drive, "Vantrel/Log_copy.bat", "log-copy");
  WriteRecordingScript(drive, "Vantrel/exit.bat", "exit");

  // 3 s at 600 times real time: the station runs from 11:58:00 to about 12:28.
  const auto result =
      RunProcess({testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(),
                  "--time-scale", "600", "--start-time", "2026-12-14 11:58:00"},
                 std::string("Edit13=2\nNoSuchBox=1\x1b]0;owned\x07\nEdit8=c:\\up\0load\n", 48),
                 3000, {}, {SIGTERM}, 300, "drive C: is");
  const auto out = Lines(result.out);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_FALSE(FirstTimeOf(out, "Edit13: 2").empty()) << result.out;
  // Before noon the night is the one that began yesterday evening.
  for (const char* before :
       {"Edit10: HUBU1", "Edit2: 20261213", "Edit5: Directory does not exists"}) {
    const std::string at = FirstTimeOf(out, before);
    EXPECT_FALSE(at.empty()) << before << "\n" << result.out;
    EXPECT_LT(at, "12:00:00") << before;
  }
  // The first upload tick comes a period (120 s) after the start; from noon on,
  // tonight's directory is found.
  for (const char* after : {"launch: c:\\Vantrel\\Log_copy.bat", "Edit2: 20261214",
                            "Edit5: c:\\metrec\\data\\20261214\\", "Edit3: 2026-12-14/15",
                            "DirectoryListBox1: C:\\metrec\\data\\20261214"}) {
    const std::string at = FirstTimeOf(out, after);
    EXPECT_FALSE(at.empty()) << after << "\n" << result.out;
    EXPECT_GE(at, "12:00:00") << after;
  }
  // Lines typed with control characters are told with them shown, whole.
  EXPECT_NE(result.err.find("ignored \"NoSuchBox=1\\x1b]0;owned\\x07\""), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Edit8: \"c:\\up\\x00load\" cannot stand"), std::string::npos)
      << result.err;
  for (const char c : result.out + result.err)
    EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << result.err;

  const auto launches = Lines(drive.Read("launches.txt"));
  const std::size_t logCopies = CountWith(out, "launch: c:\\Vantrel\\Log_copy.bat");
  // About 14 at full speed; a loaded machine starts the station late.
  EXPECT_GE(logCopies, 3u);
  EXPECT_EQ(CountWith(launches, "log-copy " + (drive.root() / "Vantrel/upload").string()),
            logCopies);
  EXPECT_EQ(CountWith(launches, "exit "), 1u) << drive.Read("launches.txt");
  EXPECT_EQ(out.back().substr(9), "launch: c:\\Vantrel\\exit.bat");
}

TEST(HeadlessStation, ReportsFailuresAndKeepsRunning) {
  TempDrive drive;  // nothing on it
  const auto result =
      RunProcess({testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(),
                  "--time-scale", "600", "--start-time", "2026-12-14 20:00:00"},
                 "", 2000, {}, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(result.exitCode, 0);
  const auto err = Lines(result.err);
  // The set-up first: what else is missing follows from it.
  EXPECT_EQ(err.front(), testing::GoldenBox("startup_messages", "no station set up"));
  EXPECT_TRUE(Contains(err, testing::GoldenBox("startup_messages", "no data folder")))
      << result.err;
  EXPECT_TRUE(Contains(err, testing::GoldenBox("settings_messages", "no upload server")))
      << result.err;
  // Told once, not at each of the ticks (some 9 at full speed).
  EXPECT_EQ(CountWith(err, "MetRec's data folder"), 1u) << result.err;
  EXPECT_EQ(CountWith(err, "Vantrel: Invalid filename: "), 0u) << result.err;
  EXPECT_GE(CountWith(Lines(result.out), "Edit2: 20261214"), 1u);
}

// A status file that cannot be replaced (here a folder stands in its place):
// told once, on the status line too, with nothing left beside it.
TEST(HeadlessStation, TellsOnceThatItsStatusFileCannotBeWritten) {
  TempDrive drive;
  drive.LayOutStation();
  drive.MakeDir("Vantrel/Vantrel.status.json/held");
  const auto result =
      RunProcess({testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(),
                  "--time-scale", "600", "--start-time", "2026-12-14 20:00:00"},
                 "", 1500, {}, {SIGTERM}, 300, "drive C: is");
  const auto out = Lines(result.out);
  EXPECT_EQ(CountWith(out, "note: the status file C:\\Vantrel\\Vantrel.status.json cannot be "
                           "written ("),
            1u)
      << result.out;
  EXPECT_GE(CountWith(out, "the status file cannot be written"), 1u) << result.out;
  EXPECT_FALSE(std::filesystem::exists(drive.root() / "Vantrel/Vantrel.status.json.new"));
}

TEST(HeadlessStation, NamesADriveUnderAnAccentedFolderWhole) {
  TempDrive drive;
  const auto root = drive.MakeDir("Gy\u0151z\u0151");
  const auto result =
      RunProcess({testing::VantrelBinary(), "--headless", "--drive-c", root.string(),
                  "--time-scale", "600", "--start-time", "2026-12-14 20:00:00"},
                 "", 300, {}, {SIGTERM}, 300, "drive C: is");
  EXPECT_NE(result.out.find("note: drive C: is " + root.string() + "\n"), std::string::npos)
      << result.out;
}

}  // namespace
}  // namespace vantrel
