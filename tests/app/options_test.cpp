/*
 * Pins down how a command line becomes either a set of options or an exit code. Parse puts a
 * program path before the arguments and returns ParseOptions' variant: Options when the program is
 * to run, an int when it is to end at once. Accepted and refused command lines sit in tables
 * walked by a loop, so a new case is a new row. Refusals give 2 with a reason on stderr, while
 * help and version give 0 and print to stdout.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

// ParseOptions takes the program's own path as the first element, so a row holds just what follows
// it.
std::variant<Options, int> Parse(const std::vector<std::string>& arguments) {
  std::vector<std::string> commandLine{"/usr/bin/vantrel"};
  commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
  return ParseOptions(commandLine);
}

TEST(ParseOptions, TakesEveryOption) {
  struct Case {
    std::vector<std::string> arguments;
    std::function<void(const Options&)> check;
  };
  const Case cases[] = {
      {{},
       [](const Options& o) {
         EXPECT_FALSE(o.headless);
         EXPECT_EQ(o.driveC, "");
         EXPECT_EQ(o.timeScale, 1.0);
         // The scale is 1.0 both by default and when an operator asks for 1, so this flag tells
         // the two apart.
         EXPECT_FALSE(o.timeScaleGiven);
         EXPECT_FALSE(o.startTime);
         EXPECT_FALSE(o.ftpHost);
         EXPECT_FALSE(o.demo);
         EXPECT_FALSE(o.initStation);
         EXPECT_EQ(o.executable, "/usr/bin/vantrel");
       }},
      {{"--headless"}, [](const Options& o) { EXPECT_TRUE(o.headless); }},
      {{"--drive-c", "/srv/c"}, [](const Options& o) { EXPECT_EQ(o.driveC, "/srv/c"); }},
      {{"--drive-c=/srv/c"}, [](const Options& o) { EXPECT_EQ(o.driveC, "/srv/c"); }},
      {{"--batch-runner", "wine cmd /c"},
       [](const Options& o) { EXPECT_EQ(o.batchRunner, "wine cmd /c"); }},
      {{"--time-scale", "20"},
       [](const Options& o) {
         EXPECT_EQ(o.timeScale, 20.0);
         EXPECT_TRUE(o.timeScaleGiven);
       }},
      {{"--time-scale", "0.5"}, [](const Options& o) { EXPECT_EQ(o.timeScale, 0.5); }},
      {{"--start-time", "2026-12-14 21:00:00"},
       [](const Options& o) { EXPECT_EQ(o.startTime, FromCivil(2026, 12, 14, 21, 0, 0)); }},
      {{"--ftp-host", "ftp.station.net"},
       [](const Options& o) { EXPECT_EQ(o.ftpHost, "ftp.station.net"); }},
      {{"--demo"},
       [](const Options& o) {
         EXPECT_TRUE(o.demo);
         EXPECT_EQ(o.demoDirectory, "");
       }},
      {{"--demo", "--headless"},
       [](const Options& o) {
         // The directory after --demo is optional: a following word that is itself an option is
         // not taken as the directory, so --headless still counts and demoDirectory stays empty.
         EXPECT_TRUE(o.demo);
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.demoDirectory, "");
       }},
      {{"--demo", "/tmp/demo"},
       [](const Options& o) {
         EXPECT_TRUE(o.demo);
         EXPECT_EQ(o.demoDirectory, "/tmp/demo");
       }},
      {{"--init-station", "HUBU1"}, [](const Options& o) { EXPECT_EQ(o.initStation, "HUBU1"); }},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.arguments);
    // A refused row must stop here, since std::get<Options> throws when the variant holds an exit
    // code.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << ::testing::PrintToString(c.arguments);
    c.check(std::get<Options>(parsed));
  }
}

TEST(ParseOptions, RefusesBadValuesWithExitCodeTwoAndSaysWhy) {
  struct Case {
    std::vector<std::string> arguments;
    std::string said;
  };
  // A well-formed value can still be refused: 2026-02-30 names a day that does not exist. The
  // misspelt names check the suggestion too, also with the value joined on, as in --time-scael=5.
  const Case cases[] = {
      {{"--time-scale", "0"}, "--time-scale"},
      {{"--time-scale", "-3"}, "--time-scale"},
      {{"--time-scale", "fast"}, "--time-scale"},
      {{"--start-time", "2026-02-30 21:00:00"}, "--start-time"},
      {{"--start-time", "tonight"}, "--start-time"},
      {{"--drive-c"}, "drive-c"},
      {{"--no-such-option"}, "Vantrel: there is no option --no-such-option\n"},
      {{"--drive_c", "/tmp"}, "Vantrel: there is no option --drive_c; did you mean --drive-c?"},
      {{"--headless", "--time-scael=5"}, "did you mean --time-scale?"},
      {{"stray"}, "stray"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    const auto parsed = Parse(c.arguments);
    // Fetched before the assertion that may leave the test, so that no capture stays open;
    // GoogleTest allows one capture of a stream at a time.
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::holds_alternative<int>(parsed)) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(std::get<int>(parsed), 2);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
  }
}

TEST(ParseOptions, HelpAndVersionPrintAndEndTheRun) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(std::get<int>(Parse({"--help"})), 0);
  const std::string help = ::testing::internal::GetCapturedStdout();
  for (const char* option :
       {"Usage: vantrel ", "--headless", "--drive-c", "--batch-runner", "--time-scale",
        "--start-time", "--ftp-host", "--demo [DIR]", "--init-station", "--report", "JournalNights",
        "Vantrel.ini", "Verify=1", "VerifyTimeout=20", "login.cfg", "VANTREL_DRIVE_C",
        "WINEPREFIX"})
    EXPECT_NE(help.find(option), std::string::npos) << option;

  // The program named as it was started, on Windows too.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // Calls ParseOptions directly because Parse would put its own path first. The usage line keeps
  // what follows the last backslash, VantrelConsole.exe.
  EXPECT_EQ(
      std::get<int>(ParseOptions({"C:\\Program Files\\Vantrel\\VantrelConsole.exe", "--help"})), 0);
  EXPECT_EQ(
      std::get<int>(ParseOptions({"C:\\Program Files\\Vantrel\\VantrelConsole.exe", "--hedless"})),
      2);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("Usage: VantrelConsole.exe "),
            std::string::npos);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Try 'VantrelConsole.exe --help'."),
            std::string::npos);

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(std::get<int>(Parse({"--version"})), 0);
  // The whole output is compared, so even one extra line on stdout fails.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            std::string("vantrel ") + VANTREL_VERSION + "\n");
}

}  // namespace
}  // namespace vantrel
