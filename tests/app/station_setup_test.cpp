#include "app/station_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "app/station_kit.h"
#include "console/posted_tasks.h"
#include "support/message_facts.h"
#include "support/recording_view.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

std::string SettingsMessage(const std::string& key,
                            const std::map<std::string, std::string>& blanks = {}) {
  return testing::GoldenMessage("settings_messages", key, blanks);
}

// A station started on a drive whose settings file holds `ini`, and what
// start-up reported of its settings.
struct StartedWith {
  explicit StartedWith(const std::string& ini) {
    drive.Write("Vantrel/Vantrel.ini", ini);
    Options options;
    options.driveC = drive.root().string();
    parts = std::make_unique<StationSetup>(options);
    form = parts->MakeForm(view, posted);
    parts->ReportSettingsProblems(*form);
  }

  testing::TempDrive drive;
  testing::RecordingView view;
  PostedTasks posted;
  std::unique_ptr<StationSetup> parts;
  std::unique_ptr<TForm1> form;
};

// What start-up says of the upload host in the settings file, and which host
// the station then writes into its upload script.
TEST(StationSetup, TakesTheUploadHostOnlyWhenItIsAHostName) {
  const struct {
    const char* ini;
    std::string host, error;
  } cases[] = {
      {"[Upload]\r\nFtpHost=ftp.station.example\r\n", "ftp.station.example", ""},
      {"[Upload]\r\nFtpHost=a,b\r\n", "", SettingsMessage("an upload host with a comma")},
      {"[Upload]\r\nFtpHost=h & mkdir X\r\n", "", "it has the character ' '"},
      {"[Upload]\r\n", "", SettingsMessage("no upload server")},
  };
  for (const auto& c : cases) {
    const StartedWith station(c.ini);
    const auto& view = station.view;
    EXPECT_EQ(station.form->Services().ftpHost, c.host) << c.ini;
    if (c.error.empty()) {
      EXPECT_TRUE(view.errors.empty()) << c.ini;
    } else {
      ASSERT_EQ(view.errors.size(), 1u) << c.ini;
      EXPECT_NE(view.errors[0].find(c.error), std::string::npos) << view.errors[0];
    }
  }
}

// A misspelt setting is told with the name most like it, not ignored.
TEST(StationSetup, TellsSettingsItDoesNotKnow) {
  const StartedWith station(
      "[Upload]\r\nFtpHost=ftp.station.example\r\nCatchup=1\r\n[Station]\r\nResum=1\r\n"
      "Journal=1\r\nColour=blue\r\n");
  const auto& view = station.view;
  ASSERT_EQ(view.errors.size(), 2u);
  EXPECT_EQ(view.errors[0], ": " + SettingsMessage("a setting misspelt, in the box"));
  EXPECT_EQ(view.errors[1], ": " + SettingsMessage("a setting unknown, in the box"));
  EXPECT_TRUE(station.parts->settings.catchUp);  // keys ignore letter case
  EXPECT_FALSE(station.parts->settings.resume);
}

// The kit's templates as --init-station writes them: nothing filled in yet.
TEST(StationSetup, ReportsTheKitsPlaceholdersLeftInItsFiles) {
  testing::TempDrive drive;
  drive.Write("Vantrel/Vantrel.ini", StationKitTemplate("Vantrel.ini"));
  drive.Write("Vantrel/login.cfg", StationKitTemplate("login.cfg"));
  drive.Write("Vantrel/Script_HUBU1.txt", StationKitTemplate("Script_STATION.txt"));
  Options options;
  options.driveC = drive.root().string();
  StationSetup parts(options);
  testing::RecordingView view;
  PostedTasks posted;
  const auto form = parts.MakeForm(view, posted);
  form->OperatorEdit(ControlId::Edit10, "HUBU1");
  parts.ReportSettingsProblems(*form);
  EXPECT_EQ(view.errors,
            std::vector<std::string>{": " + SettingsMessage("the kit's placeholders left")});
  // Held from start, as --status tells (and exits 1), until a tick finds them gone.
  EXPECT_EQ(form->Health().publishingHeld, SettingsMessage("held for the kit's placeholders"));

  drive.Write("Vantrel/login.cfg", "host ftp.station.example\r\nuser hubu\r\npass s3cret\r\n");
  drive.Write("Vantrel/Script_HUBU1.txt", "hubu\r\ns3cret\r\nquit\r\n");
  view.errors.clear();
  parts.ReportSettingsProblems(*form);
  ASSERT_EQ(view.errors.size(), 1u);  // the host only
  EXPECT_NE(view.errors[0].find("placeholder ftp.example.org (FtpHost in section [Upload] of "
                                "C:\\Vantrel\\Vantrel.ini); nothing is published until it is "
                                "replaced."),
            std::string::npos)
      << view.errors[0];
}

// Sets environment variables for one test and puts them back after it.
class ScopedEnvironment {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The folder and the login file hold the upload password: rights that let
// other accounts read them are told once at start, with the command that mends them.
TEST(StationSetup, TellsWhereOtherAccountsMayReadThePassword) {
  testing::TempDrive drive;
  drive.Write("Vantrel/login.cfg", "host ftp.station.example\r\nuser hubu\r\npass s\r\n");
  Options options;
  options.driveC = drive.root().string();
  using std::filesystem::perms;
  EXPECT_TRUE(StationSetup(options).startNotes.empty());
  std::filesystem::permissions(drive.root() / "Vantrel", perms::group_read | perms::others_read |
                                                             perms::group_exec | perms::others_exec,
                               std::filesystem::perm_options::add);
  std::filesystem::permissions(drive.root() / "Vantrel/login.cfg", perms::others_read,
                               std::filesystem::perm_options::add);
  const StationSetup loose(options);
  ASSERT_EQ(loose.startNotes.size(), 2u);
  EXPECT_EQ(loose.startNotes[0],
            "C:\\Vantrel\\ may be read by other accounts (its mode is 0755), and it holds the "
            "upload password: chmod 700 '" +
                (drive.root() / "Vantrel").string() + "' keeps it to this account");
  EXPECT_EQ(loose.startNotes[1],
            "C:\\Vantrel\\login.cfg may be read by other accounts (its mode is 0604), and it "
            "holds the upload password: chmod 600 '" +
                (drive.root() / "Vantrel/login.cfg").string() + "' keeps it to this account");
}

// A station started from the desktop entry or the user unit has no options:
// Wine's drive C: may move it, and its settings file names the batch runner.
TEST(StationSetup, TheSettingsFileMayMoveDriveCAndNameTheBatchRunner) {
  testing::TempDrive wine, station;
  wine.Write("drive_c/Vantrel/Vantrel.ini",
             "[Station]\r\nDriveC=" + station.root().string() + "\r\nBatchRunner=wine cmd /c\r\n");
  station.Write("Vantrel/Vantrel.ini", "[Station]\r\nBatchRunner=wine start /unix\r\n");
  ScopedEnvironment environment;
  environment.Set("VANTREL_DRIVE_C", "");
  environment.Set("WINEPREFIX", wine.root().string());

  const Configuration movedConfig = Configure(Options{});
  const Options& moved = movedConfig.options;
  const auto& told = movedConfig.told;
  EXPECT_EQ(moved.driveC, station.root().string());
  EXPECT_EQ(moved.batchRunner, "wine start /unix");  // the moved drive's own settings
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("drive C: is " + station.root().string() + " ([Station] DriveC= of ", 0),
            0u);

  // Named on the command line, drive C: stays; a batch runner given stays too.
  Options given;
  given.driveC = wine.root().string() + "/drive_c";
  given.batchRunner = "wine64 cmd /c";
  const Configuration kept = Configure(given);
  EXPECT_EQ(kept.options.driveC, given.driveC);
  EXPECT_EQ(kept.options.batchRunner, "wine64 cmd /c");
  EXPECT_TRUE(kept.told.empty());

  // Wine runs the scripts on its own drive C:, which is not the station's.
  const StationSetup parts(moved);
  EXPECT_EQ(parts.DriveNote(), "drive C: is " + station.root().string());
  EXPECT_EQ(StationSetup(Options{}).DriveNote(), "") << "told once, by the note of DriveC=";
  ASSERT_EQ(parts.startNotes.size(), 1u);
  EXPECT_EQ(parts.startNotes[0], SettingsMessage("Wine's drive C: elsewhere",
                                                 {{"wine", (wine.root() / "drive_c").string()},
                                                  {"station", station.root().string()}}));

  // A DriveC= naming a folder that does not exist is refused, the folder named.
  wine.Write("drive_c/Vantrel/Vantrel.ini", "[Station]\r\nDriveC=/no/such/folder\r\n");
  try {
    Configure(Options{});
    ADD_FAILURE() << "a missing drive was taken";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("DriveC=/no/such/folder"), std::string::npos)
        << error.what();
    EXPECT_NE(std::string(error.what()).find("does not exist"), std::string::npos);
  }
}

}  // namespace
}  // namespace vantrel
