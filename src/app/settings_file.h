#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "console/station_settings.h"
#include "platform/file_opener.h"
#include "platform/ini_file.h"

namespace vantrel {

// What the settings file C:\Vantrel\Vantrel.ini holds, read once.
struct SettingsFile {
  std::optional<std::string> ftpHost;      // [Upload] FtpHost
  std::optional<std::string> driveC;       // [Station] DriveC
  std::optional<std::string> batchRunner;  // [Station] BatchRunner
  StationSettings station;
  // What cannot be used, each saying what is taken instead; the station
  // tells them after the file's name.
  std::vector<std::string> problems;
};

SettingsFile ParseSettings(const IniFile& ini);

// The settings file at `hostPath`: none when it is missing. One that cannot
// be read, or is no file, gives no settings and a problem that says why.
SettingsFile ReadSettingsFile(FileOpener& files, const std::filesystem::path& hostPath);

// The options completed from the settings file of the drive they name, and
// that file's settings: when neither --drive-c nor VANTREL_DRIVE_C names
// drive C:, [Station] DriveC= of the drive found otherwise (WINEPREFIX,
// ~/.wine) moves it, and the moved drive's own file is read; [Station]
// BatchRunner= stands in for a missing --batch-runner. `told` says what moved.
// Throws StationError when DriveC= names a folder that does not exist.
struct Configuration {
  Options options;
  SettingsFile settings;
  std::vector<std::string> told;
};
Configuration Configure(Options given);

}  // namespace vantrel
