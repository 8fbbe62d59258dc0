#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "console/records/meteor_record_line.h"
#include "e2e/program_paths.h"
#include "support/meteor_records.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

// Regional settings whose decimal separator is a comma, as on the network's
// Hungarian stations: the numbers the station writes and reads keep a full
// stop. The locales are built into a folder of the test's own.
class RegionalSettings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    locales_ = new TempDrive;
    for (const char* locale : {"de_DE", "hu_HU"}) {
      const auto built =
          RunProcess({"/usr/bin/localedef", "-i", locale, "-f", "UTF-8",
                      (locales_->root() / (std::string(locale) + ".UTF-8")).string()},
                     "", 60000);
      ASSERT_EQ(built.exitCode, 0) << built.err;
    }
  }
  static void TearDownTestSuite() {
    delete locales_;
    locales_ = nullptr;
  }
  static std::vector<std::string> Environment(const std::string& locale) {
    return {"LOCPATH=" + locales_->root().string(), "LC_ALL=" + locale};
  }

  static TempDrive* locales_;
};

TempDrive* RegionalSettings::locales_ = nullptr;

TEST_F(RegionalSettings, NumbersKeepTheirFullStop) {
  for (const char* locale : {"de_DE.UTF-8", "hu_HU.UTF-8"}) {
    SCOPED_TRACE(locale);
    TempDrive drive;
    drive.LayOutStation("HUBU1");
    // A night from before the ledger: the records of its uploads.
    std::string records;
    for (const auto& meteor : {testing::RecordedMeteor("1", "21:05:00", "SPO"),
                               testing::RecordedMeteor("2", "22:10:00", "GEM"),
                               testing::RecordedMeteor("3", "22:20:00", "GEM")})
      records += MeteorRecordLine(meteor) + "\r\n";
    drive.Write("Vantrel/journal/20261214.meteors.txt", records);
    // A time scale below 1 and the night report's chart, in one run.
    const auto run = RunProcess({testing::VantrelBinary(), "--report", "20261214", "--time-scale",
                                 "0.5", "--drive-c", drive.root().string()},
                                "", 20000, Environment(locale));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string page = drive.Read("Vantrel/journal/20261214.html");
    const auto rect = page.find("<rect class=\"bar\"");
    ASSERT_NE(rect, std::string::npos);
    const std::string bar = page.substr(rect, page.find('>', rect) - rect);
    EXPECT_NE(bar.find(" y=\""), std::string::npos) << bar;
    EXPECT_EQ(bar.find(','), std::string::npos) << bar;
  }
}

// The demo's simulated MetRec writes its numbers as MetRec does.
TEST_F(RegionalSettings, TheDemosLogKeepsItsFullStops) {
  TempDrive drive;
  const auto demo = drive.root() / "demo";
  RunProcess({testing::VantrelBinary(), "--demo", demo.string(), "--headless"}, "", 300,
             Environment("hu_HU.UTF-8"), {SIGTERM}, 300, "drive C: is");
  const std::string entry = testing::ReadBytes(demo / "demo" / "pending" / "0002.log");
  EXPECT_NE(entry.find(" dur=0.20s "), std::string::npos) << entry;
  EXPECT_NE(entry.find(" vel=12.1\xF8/s "), std::string::npos) << entry;
}

}  // namespace
}  // namespace vantrel
