/*
 * Checks what start-up reports about the upload settings, using real files on a temporary drive. A
 * StationParts is built from options that point at the drive, makes a form on a recording view,
 * and then reports problems through that form, so the tests read the messages from the view. The
 * files are written before the report is asked for.
 */
#include "app/station_parts.h"

#include <gtest/gtest.h>

#include "app/station_kit.h"
#include "support/recording_view.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

// What start-up says of the upload host in the settings file, and which host
// the station then writes into its upload script.
TEST(StationParts, TakesTheUploadHostOnlyWhenItIsAHostName) {
  // The host must match exactly, while the error need only be part of the message; an empty error
  // means that nothing may be reported.
  const struct {
    const char* ini;
    std::string host, error;
  } cases[] = {
      {"[Upload]\r\nFtpHost=ftp.station.example\r\n", "ftp.station.example", ""},
      {"[Upload]\r\nFtpHost=a,b\r\n", "",
       "The upload server \"a,b\" (FtpHost in section [Upload] of "
       "C:\\Vantrel\\Vantrel.ini, or --ftp-host) is not a host name: it has the character ','; "
       "uploads go to no host."},
      {"[Upload]\r\nFtpHost=h & mkdir X\r\n", "", "it has the character ' '"},
      {"[Upload]\r\n", "", "No upload server is set"},
  };
  for (const auto& c : cases) {
    // A new drive for each case keeps one case's settings file from reaching the next.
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

// The kit's templates as --init-station writes them: nothing filled in yet.
TEST(StationParts, ReportsTheKitsPlaceholdersLeftInItsFiles) {
  testing::TempDrive drive;
  drive.Write("Vantrel/Vantrel.ini", StationKitTemplate("Vantrel.ini"));
  drive.Write("Vantrel/login.cfg", StationKitTemplate("login.cfg"));
  drive.Write("Vantrel/Script_HUBU1.txt", StationKitTemplate("Script_STATION.txt"));
  Options options;
  options.driveC = drive.root().string();
  StationParts parts(options);
  testing::RecordingView view;
  const auto form = parts.MakeForm(view);
  // The station name picks the script to check, here Script_HUBU1.txt, so it is set before the
  // report.
  form->Edit10.SetText("HUBU1");
  parts.ReportSettingsProblems(*form);
  // Comparing the whole list fixes the number and order of the messages as well as their text.
  EXPECT_EQ(view.errors,
            (std::vector<std::string>{
                ": The upload server is still the station kit's placeholder ftp.example.org "
                "(FtpHost in section [Upload] of C:\\Vantrel\\Vantrel.ini)",
                ": C:\\Vantrel\\login.cfg still holds the station kit's placeholders "
                "(ftp.example.org, STATION_USER, CHANGE_ME): uploads fail until they are replaced.",
                ": C:\\Vantrel\\Script_HUBU1.txt still holds the station kit's placeholders "
                "(STATION_USER, CHANGE_ME): uploads fail until they are replaced."}));

  drive.Write("Vantrel/login.cfg", "host ftp.station.example\r\nuser hubu\r\npass s3cret\r\n");
  drive.Write("Vantrel/Script_HUBU1.txt", "hubu\r\ns3cret\r\nquit\r\n");
  // The view adds to its list, so the first report's three messages would otherwise be counted
  // again. The same parts and form then report anew, which shows that the two files are read
  // afresh.
  view.errors.clear();
  parts.ReportSettingsProblems(*form);
  EXPECT_EQ(view.errors.size(), 1u);  // the host only
}

}  // namespace
}  // namespace vantrel
