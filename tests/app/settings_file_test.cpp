/*
 * Checks how settings text becomes station settings plus a list of problems. Two tests parse text
 * that operators are given, the manual's example and the kit's template, so a setting renamed in
 * the parser alone fails here. The others feed in unusable lines and an unreadable path, and
 * compare the problems with golden messages looked up by key.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "console/station_paths.h"
#include "platform/file_system.h"
#include "support/message_facts.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

std::string Said(const std::string& key) {
  return testing::GoldenMessage("settings_messages", key);
}

// The indented block of the operator's manual that follows `heading`, as an operator
// would copy it into the settings file.
std::string ReadmeExample(const std::string& heading) {
  // Blank or prose lines between heading and block are skipped while `example` is empty; after
  // that, the first line not indented by four spaces, even a blank one, ends it. An unknown
  // heading gives an empty string.
  std::istringstream readme(testing::ReadBytes(VANTREL_MANUAL));
  std::string line, example;
  bool found = false;
  while (std::getline(readme, line)) {
    if (line.starts_with(heading)) found = true;
    if (!found) continue;
    if (line.starts_with("    "))
      example += line.substr(4) + "\r\n";
    else if (!example.empty())
      break;
  }
  return example;
}

TEST(SettingsFile, TakesTheReadmeExampleAsWritten) {
  const std::string example = ReadmeExample("### Running unattended");
  // Stops here if the wrong block, or none, was found, since empty text could parse without
  // problems.
  ASSERT_NE(example.find("CatchUp=1"), std::string::npos) << example;
  const SettingsFile file = ParseSettings(IniFile(example));
  // `front()` is evaluated only when the expectation fails, so never on an empty list.
  EXPECT_TRUE(file.problems.empty()) << file.problems.front();
  const StationSettings& s = file.station;
  EXPECT_TRUE(s.catchUp && s.verifyUpload && s.resume && s.followLogRestart && s.journal &&
              s.report);
  EXPECT_EQ(s.verifyTimeoutSeconds, 20);
  EXPECT_EQ(s.journalNights, 60);
}

TEST(SettingsFile, TakesTheKitsTemplateAsWritten) {
  const SettingsFile file = ParseSettings(
      IniFile(testing::ReadBytes(std::filesystem::path(VANTREL_STATION_KIT) / "Vantrel.ini")));
  EXPECT_TRUE(file.problems.empty()) << file.problems.front();
  EXPECT_EQ(file.ftpHost, "ftp.example.org");
  EXPECT_TRUE(file.station.resume && file.station.verifyUpload);
  EXPECT_EQ(file.station.uploadPeriodSeconds, 30);
  EXPECT_FALSE(file.station.statusUpload || file.station.reportUpload);
}

TEST(SettingsFile, SaysWhatItCannotUse) {
  const SettingsFile file =
      ParseSettings(IniFile("[Upload]\r\nPeriod=soon\r\nVerify=yes\r\nVerifyTimeout=0\r\n[Station]"
                            "\r\nJournalNights=-1\r\nResum=1\r\n"
                            "Report\r\n[Status]\r\nPeriod=30\r\n"));
  // Order counts: the bare `Report` line and the misspelt `Resum` come first, though `Period=soon`
  // stands above them in the text.
  EXPECT_EQ(file.problems,
            (std::vector<std::string>{
                Said("a line of a key alone"), Said("a setting misspelt"),
                Said("an upload period not a number"), Said("a switch neither 0 nor 1"),
                Said("a timeout out of range"), Said("a status period out of range"),
                Said("journal nights not a number")}));
  EXPECT_FALSE(file.station.verifyUpload);
  EXPECT_FALSE(file.station.uploadPeriodSeconds);
  // The refused 30 leaves the period at 600.
  EXPECT_EQ(file.station.statusPeriodSeconds, 600);
}

// A settings file that is there but gives nothing is told, never taken
// silently as no settings.
TEST(SettingsFile, SaysWhenTheFileCannotBeRead) {
  testing::TempDrive drive;
  HostFileSystem files{DriveC(drive.root())};
  const auto path = files.HostPath(kSettingsFile);
  EXPECT_TRUE(ReadSettingsFile(files, path).problems.empty()) << "a missing file is no settings";

  // A folder at the file's own path exists but cannot be read as a file.
  std::filesystem::create_directories(path);
  const SettingsFile folder = ReadSettingsFile(files, path);
  ASSERT_EQ(folder.problems.size(), 1u);
  EXPECT_EQ(folder.problems[0], Said("the settings file a folder"));
}

}  // namespace
}  // namespace vantrel
