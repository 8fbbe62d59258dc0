/*
 * Turns the settings file into typed settings and completes the command line's options from it.
 * ReadSettingsFile fetches the bytes, ParseSettings reads each known key, and Configure does this
 * for the drive first found and again for the drive that file may point to. A bad value or an
 * unreadable file does not stop the program: the default stays and a line goes into problems. The
 * exception is a DriveC= folder that does not exist, which throws, as the station would otherwise
 * run on the wrong drive.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "app/nearest_name.h"
#include "console/station_paths.h"
#include "platform/drive_c.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/station_error.h"
#include "platform/text/ascii_case.h"
#include "platform/text/text_encoding.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

// An on/off setting: "1" turns it on; a missing one, or "0", leaves it off.
bool Switch(const IniFile& ini, const char* section, const char* key,
            std::vector<std::string>& problems) {
  // A key with nothing after the = counts as off without a word; any other text, such as "yes", is
  // off too, but is told.
  const auto value = ini.Value(section, key);
  if (!value || *value == "0" || value->empty()) return false;
  if (*value == "1") return true;
  problems.push_back(std::string("[") + section + "] " + key + "=" + *value +
                     " is neither 0 nor 1; it is taken as 0");
  return false;
}

// A whole number from `low` to `high`; nothing when missing or out of range.
std::optional<int> Whole(const std::optional<std::string>& text, int low, int high) {
  if (!text) return std::nullopt;
  int value = 0;
  // from_chars reports a number too large for int as an error and stops at the first character
  // that is no digit. "20s" gives 20 with end at the s, so comparing end with the text's end
  // refuses it; "" and " 20" fail at once.
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || value < low || value > high)
    return std::nullopt;
  return value;
}

// A whole-number setting: taken into `value` when from `low` to `high`,
// otherwise told ("[Upload] VerifyTimeout=0 is not " + `refusal`) and left.
void WholeSetting(const IniFile& ini, const char* section, const char* key, int low, int high,
                  const char* refusal, int& value, std::vector<std::string>& problems) {
  const auto text = ini.Value(section, key);
  if (!text) return;
  // A refused value leaves the caller's default in place, and the refusal text names that default
  // in words: whoever changes one must change the other.
  if (const auto whole = Whole(text, low, high))
    value = *whole;
  else
    problems.push_back(std::string("[") + section + "] " + key + "=" + *text + " is not " +
                       refusal);
}

// A misspelt setting would be ignored without a word: it is told, with the
// name most like it.
void TellUnknownSettings(const IniFile& ini, std::vector<std::string>& problems) {
  // Each key that ParseSettings reads must also stand here, under its section, or a correct
  // setting would be told as unknown.
  const std::pair<const char*, std::vector<std::string>> sections[] = {
      {"Upload", {"FtpHost", "Period", "CatchUp", "OnSnapshot", "Verify", "VerifyTimeout"}},
      {"Station",
       {"Resume", "FollowLogRestart", "Journal", "Report", "JournalNights", "DriveC",
        "BatchRunner"}},
      {"Status", {"Upload", "Period", "UploadReport"}},
  };
  for (const auto& [section, known] : sections) {
    for (const std::string& key : ini.Keys(section)) {
      // Letter case is ignored, so verifytimeout passes as VerifyTimeout and only a real
      // misspelling goes on to NearestName.
      if (std::any_of(known.begin(), known.end(),
                      [&](const std::string& name) { return EqualsIgnoreCase(name, key); }))
        continue;
      const auto nearest = NearestName(key, known);
      problems.push_back(key + "=" + ini.Value(section, key).value_or("") + " in [" + section +
                         "] is not a setting Vantrel knows" +
                         (nearest ? "; did you mean " + *nearest + "?" : ""));
    }
  }
}

}  // namespace

SettingsFile ParseSettings(const IniFile& ini) {
  SettingsFile file;
  std::vector<std::string>& problems = file.problems;
  // This assignment replaces the whole list, so it comes before anything else adds to it. The
  // file's own problems are thus told first, then unknown names, then bad values.
  problems = ini.Problems();
  TellUnknownSettings(ini, problems);
  file.ftpHost = ini.Value("Upload", "FtpHost");
  file.driveC = ini.Value("Station", "DriveC");
  file.batchRunner = ini.Value("Station", "BatchRunner");
  StationSettings& settings = file.station;
  settings.resume = Switch(ini, "Station", "Resume", problems);
  settings.followLogRestart = Switch(ini, "Station", "FollowLogRestart", problems);
  settings.journal = Switch(ini, "Station", "Journal", problems);
  settings.catchUp = Switch(ini, "Upload", "CatchUp", problems);
  settings.onSnapshot = Switch(ini, "Upload", "OnSnapshot", problems);
  // 0 lies outside the accepted range and so marks a period that is missing or refused;
  // uploadPeriodSeconds is then left untouched.
  int period = 0;
  WholeSetting(ini, "Upload", "Period", 1, 86400,
               "a number of seconds from 30 to 86400; the window's upload period is kept", period,
               problems);
  if (period > 0) settings.uploadPeriodSeconds = period;
  settings.verifyUpload = Switch(ini, "Upload", "Verify", problems);
  // The report is made from the journal.
  settings.report = Switch(ini, "Station", "Report", problems);
  // Journal=0 with Report=1 still keeps a journal. This has to follow both Switch calls, since
  // reading Journal later would overwrite it.
  settings.journal = settings.journal || settings.report;
  WholeSetting(ini, "Upload", "VerifyTimeout", 1, 600,
               "a number of seconds from 1 to 600; 20 are taken", settings.verifyTimeoutSeconds,
               problems);
  settings.statusUpload = Switch(ini, "Status", "Upload", problems);
  settings.reportUpload = Switch(ini, "Status", "UploadReport", problems);
  // The report on the web site is made from the journal too.
  settings.journal = settings.journal || settings.reportUpload;
  WholeSetting(ini, "Status", "Period", 60, 86400,
               "a number of seconds from 60 to 86400; 600 are taken", settings.statusPeriodSeconds,
               problems);
  WholeSetting(ini, "Station", "JournalNights", 1, 1'000'000, "a number of nights; 60 are kept",
               settings.journalNights, problems);
  return file;
}

SettingsFile ReadSettingsFile(FileOpener& files, const std::filesystem::path& hostPath) {
  const auto noSettings = [](const std::string& why) {
    SettingsFile file;
    file.problems.push_back(why + "; Vantrel runs without its settings");
    return file;
  };
  std::optional<std::string> bytes;
  try {
    switch (files.Examine(hostPath)) {
      case PathKind::kMissing:
        // A missing file is an ordinary case and gives the defaults with no problem told, unlike a
        // folder of that name.
        return {};
      case PathKind::kFile:
        break;
      case PathKind::kFolder:
      case PathKind::kOther:
        return noSettings("it is not a file");
    }
    bytes = ReadFileBytes(files, hostPath, kSettingsFileLimit);
  } catch (const std::exception& error) {
    return noSettings(std::string("it cannot be read (") + error.what() + ")");
  }
  // A read that yields no bytes object is treated like a missing file, which also covers a file
  // that goes away after Examine saw it.
  if (!bytes) return {};
  return ParseSettings(IniFile(*bytes));
}

Configuration Configure(Options given) {
  Configuration config{std::move(given), {}, {}};
  Options& options = config.options;
  // Worked out before options.driveC is changed below. An empty VANTREL_DRIVE_C counts as not set.
  const bool driveGiven = !options.driveC.empty() || !EnvironmentValue("VANTREL_DRIVE_C").empty();
  HostFileSystem located{DriveC(DriveC::Locate(options.driveC))};
  config.settings = ReadSettingsFile(located, located.HostPath(kSettingsFile));
  const auto& moved = config.settings.driveC;
  if (!driveGiven && moved && !moved->empty()) {
    const std::string file = Utf8FromPath(located.HostPath(kSettingsFile));
    if (located.Examine(PathFromUtf8(*moved)) != PathKind::kFolder)
      throw StationError("[Station] DriveC=" + *moved + " of " + file +
                         " names a folder that does not exist");
    config.told.push_back("drive C: is " + *moved + " ([Station] DriveC= of " + file + ")");
    // Storing the folder in the options makes a later DriveC::Locate(options.driveC) start from
    // the moved drive, as WriteReportOfNight does.
    options.driveC = *moved;
    HostFileSystem drive{DriveC(PathFromUtf8(*moved))};
    // The first file's settings are replaced whole, not merged. moved refers into config.settings,
    // so each use of the old value has to come before this line. A DriveC= in the second file is
    // not followed, so two files that name each other cannot loop.
    config.settings = ReadSettingsFile(drive, drive.HostPath(kSettingsFile));
  }
  // The command line wins. After a move, the runner can come only from the moved drive's file.
  if (options.batchRunner.empty() && config.settings.batchRunner)
    options.batchRunner = *config.settings.batchRunner;
  return config;
}

}  // namespace vantrel
