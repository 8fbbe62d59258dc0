/*
 * Turns the command line into an Options value or an exit code. ParseOptions declares the options
 * to CLI11, looks for unknown long options itself, lets CLI11 parse the rest, and then converts
 * the values that were taken as plain text. Help and version end with 0, a bad command line with
 * 2. WantsWindow judges by the finished options alone and does not ask whether there is a display.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "app/nearest_name.h"
#include "platform/station_error.h"

namespace vantrel {
namespace {

constexpr const char* kFooter =
    "Settings: C:\\Vantrel\\Vantrel.ini, on drive C:\n"
    "  [Upload]  FtpHost=NAME, CatchUp=1, Verify=1, VerifyTimeout=20\n"
    "  [Station] Resume=1, FollowLogRestart=1, Journal=1, JournalNights=60, Report=1,\n"
    "            DriveC=DIR, BatchRunner=COMMAND\n"
    "  [Status]  Upload=1, Period=600, UploadReport=1 (the status and report on the web site)\n"
    "The upload account: C:\\Vantrel\\login.cfg (host, user, pass lines).\n"
    "Drive C: is, unless --drive-c names it: the folder in VANTREL_DRIVE_C, then\n"
    "$WINEPREFIX/drive_c, then ~/.wine/drive_c (on Windows, the real drive).";

// The program as it was started ("vantrel", "VantrelConsole.exe").
std::string ProgramName(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) return "vantrel";
  // Cuts at either kind of slash. Without one, find_last_of returns npos and npos + 1 wraps to 0,
  // so the whole name is kept.
  const std::string& path = arguments.front();
  return path.substr(path.find_last_of("/\\") + 1);
}

// Returns the exit code, so that ParseOptions can print the message and end in one statement.
int Fail(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "Vantrel: %s\nTry '%s --help'.\n", message.c_str(), program.c_str());
  return 2;
}

// An option that is none of the program's, with the one most like it: told
// before CLI11's own words, which name every argument it did not expect.
std::optional<std::string> UnknownOption(const CLI::App& app,
                                         const std::vector<std::string>& arguments) {
  // Read from the app itself, so a newly declared option is known here without a second list. The
  // names come without their dashes, which are put back to match what is typed.
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  for (const std::string& argument : arguments) {
    // Behind a bare `--` the arguments are no longer options.
    if (argument == "--") break;
    // Short options and plain words are left for CLI11 to judge.
    if (!argument.starts_with("--")) continue;
    // `--drive-c=DIR` is looked up as `--drive-c`; without an '=' the whole argument is the name.
    const std::string name = argument.substr(0, argument.find('='));
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    const auto nearest = NearestName(name, names);
    return "there is no option " + name + (nearest ? "; did you mean " + *nearest + "?" : "");
  }
  return std::nullopt;
}

}  // namespace

std::variant<Options, int> ParseOptions(const std::vector<std::string>& arguments) {
  CLI::App app(
      "Station console for video meteor observers: publishes the station's meteors one "
      "by one.",
      ProgramName(arguments));
  app.footer(kFooter);
  app.set_help_flag("-h,--help", "Shows this help.");
  app.set_version_flag("-v,--version", std::string("vantrel ") + VANTREL_VERSION,
                       "Shows the version.");
  app.get_formatter()->column_width(30);

  Options options;
  // Held as text first, because their fields in Options are optional or need converting. Whether
  // one was given is asked of count() after parsing, so an option that is absent leaves its field
  // at the default.
  std::string timeScale, startTime, ftpHost, initStation, reportNight;
  app.add_flag("--headless", options.headless,
               "Runs the station without a window: changes on stdout, failures on stderr, operator "
               "edits (Edit13=2) on stdin.");
  app.add_option("--drive-c", options.driveC, "The folder that stands for drive C:.")
      ->type_name("DIR");
  app.add_option("--batch-runner", options.batchRunner,
                 "Runs .bat and .cmd scripts that are not executable (e.g. \"wine cmd /c\"); on "
                 "Windows it is opened with every script instead of the script.")
      ->type_name("COMMAND");
  auto* timeScaleOption =
      app.add_option("--time-scale", timeScale,
                     "Runs the station's clock, timers and waits N times as fast (1).")
          ->type_name("N");
  auto* startTimeOption =
      app.add_option("--start-time", startTime, "The station clock starts at this local moment.")
          ->type_name("\"YYYY-MM-DD hh:mm:ss\"");
  auto* ftpHostOption =
      app.add_option("--ftp-host", ftpHost, "The upload server's host name.")->type_name("NAME");
  // DIR may be left out, so an empty demoDirectory does not mean that no demo was asked for;
  // `options.demo` is set from count() below.
  auto* demoOption =
      app.add_option("--demo", options.demoDirectory,
                     "Runs a demo station (MetRec and the upload tools simulated) in DIR; without "
                     "DIR, in a new temporary folder.")
          ->expected(0, 1)
          ->type_name("[DIR]");
  auto* initOption = app.add_option("--init-station", initStation,
                                    "Creates what a station named NAME needs on drive C:.")
                         ->type_name("NAME");
  auto* reportOption =
      app.add_option(
             "--report", reportNight,
             "Writes the night report of night YYYYMMDD from its ledger, its journal and the "
             "log copy.")
          ->type_name("YYYYMMDD");

  app.add_flag("--check-upload", options.checkUpload,
               "Checks the upload settings of a new station: connects to the upload server with "
               "login.cfg's account, logs in, writes a small file, reads it back, deletes it and "
               "lists the login folder.");
  app.add_flag("--status", options.status,
               "Tells whether a station runs on the drive and how it does, from its status "
               "file; exits 0 when it runs and nothing holds publishing, 1 when it runs with a "
               "fault, 2 when no station runs.");
  app.add_flag("--json", options.statusJson, "With --status: prints the status file as it is.");

  // Drops the program's name. The test for an empty list is needed because begin() + 1 would step
  // past its end.
  std::vector<std::string> rest(arguments.empty() ? arguments.begin() : arguments.begin() + 1,
                                arguments.end());
  // Must come after the last option is declared, or that option would be reported as unknown, and
  // before the list is reversed, so that the first unknown one typed is the one named.
  if (const auto unknown = UnknownOption(app, rest)) return Fail(ProgramName(arguments), *unknown);
  std::reverse(rest.begin(), rest.end());  // CLI11 takes them last first
  try {
    // CLI11 reports help and version by exceptions that derive from ParseError, so their handlers
    // must stand before the general one, or `--help` would end as an error.
    app.parse(rest);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("vantrel %s\n", VANTREL_VERSION);
    return 0;
  } catch (const CLI::ParseError& error) {
    return Fail(ProgramName(arguments), error.what());
  }

  options.executable = arguments.empty() ? "vantrel" : arguments.front();
  if (timeScaleOption->count() > 0) {
    const char* end = timeScale.data() + timeScale.size();
    // from_chars reads a decimal point whatever locale main has set. The whole text must be used
    // up, so "10x" fails, as does an empty value; `!(x > 0)` also turns away NaN, which `x <= 0`
    // would let through.
    const auto [parsed, error] = std::from_chars(timeScale.data(), end, options.timeScale);
    if (error != std::errc() || parsed != end || !(options.timeScale > 0))
      return Fail(ProgramName(arguments), "--time-scale takes a number above 0");
    options.timeScaleGiven = true;
  }
  if (startTimeOption->count() > 0) {
    // The exception is caught here to put the option's name before the reason and to end with 2,
    // not with main's 1.
    try {
      options.startTime = ParseLocalTime(startTime);
    } catch (const StationError& error) {
      return Fail(ProgramName(arguments), std::string("--start-time: ") + error.what());
    }
  }
  if (ftpHostOption->count() > 0) options.ftpHost = ftpHost;
  options.demo = demoOption->count() > 0;
  if (initOption->count() > 0) options.initStation = initStation;
  if (reportOption->count() > 0) options.reportNight = reportNight;
  return options;
}

// A demo alone does not rule the window out.
bool WantsWindow(const Options& options) {
  return !options.headless && !options.initStation && !options.reportNight &&
         !options.checkUpload && !options.status;
}

}  // namespace vantrel
