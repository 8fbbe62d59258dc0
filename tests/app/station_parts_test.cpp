#include "app/station_parts.h"

#include <gtest/gtest.h>

#include "support/recording_view.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

// What start-up says of the upload host in the settings file, and which host
// the station then writes into its upload script.
TEST(StationParts, TakesTheUploadHostOnlyWhenItIsAHostName) {
  const struct {
    const char* ini;
    std::string host, error;
  } cases[] = {
      {"[Upload]\r\nFtpHost=ftp.example.org\r\n", "ftp.example.org", ""},
      {"[Upload]\r\nFtpHost=a,b\r\n", "",
       "The upload server \"a,b\" (FtpHost in section [Upload] of "
       "C:\\Vantrel\\Vantrel.ini, or --ftp-host) is not a host name: it has the character ','; "
       "uploads go to no host."},
      {"[Upload]\r\nFtpHost=h & mkdir X\r\n", "", "it has the character ' '"},
      {"[Upload]\r\n", "", "No upload server is set"},
  };
  for (const auto& c : cases) {
    testing::TempDrive drive;
    drive.Write("Vantrel/Vantrel.ini", c.ini);
    Options options;
    options.driveC = drive.root().string();
    StationParts parts(options);
    testing::RecordingView view;
    const auto form = parts.MakeForm(view);
    parts.ReportSettingsProblems(*form);
    EXPECT_EQ(form->Services().ftpHost, c.host) << c.ini;
    if (c.error.empty()) {
      EXPECT_TRUE(view.errors.empty()) << c.ini;
    } else {
      ASSERT_EQ(view.errors.size(), 1u) << c.ini;
      EXPECT_NE(view.errors[0].find(c.error), std::string::npos) << view.errors[0];
    }
  }
}

}  // namespace
}  // namespace vantrel
