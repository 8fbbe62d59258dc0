/*
 * Pins down how INI bytes become values, key lists and reported problems. Each test hands IniFile
 * a whole file as one string, so nothing is read from a settings file on the disk, and then asks
 * it for values, keys or problems. The expected problem texts are fetched by key through Said,
 * which keeps their wording out of the tests.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "support/message_facts.h"

namespace vantrel {
namespace {

std::string Said(const std::string& key) {
  return testing::GoldenMessage("settings_messages", key);
}

// The same bytes give the same settings on every system: this table runs on
// Linux and, with the Windows build, under Wine.
TEST(IniFile, ReadsAValueByOneSetOfRules) {
  struct Case {
    const char* name;
    std::string file;
    std::optional<std::string> value;
  };
  // An empty value and a missing one are different results: a key followed by nothing, or only by
  // a comment, gives an empty string, while an absent key gives nullopt.
  const Case cases[] = {
      {"plain, CR LF", "[Upload]\r\nFtpHost=ftp.station.net\r\n", "ftp.station.net"},
      {"LF only, no final line end", "[Upload]\nFtpHost=ftp.station.net", "ftp.station.net"},
      {"blanks around", "[Upload]\r\n  FtpHost =\t ftp.station.net  \r\n", "ftp.station.net"},
      {"a comma is text", "[Upload]\r\nFtpHost=a,b\r\n", "a,b"},
      {"letter case of section and key", "[upload]\r\nFTPHOST=h\r\n", "h"},
      {"among other sections", "[Station]\r\nFtpHost=no\r\n; note\r\n[Upload]\r\nFtpHost=yes\r\n",
       "yes"},
      {"comment lines", "; the host\r\n[Upload]\r\n; FtpHost=old\r\n# x\r\nFtpHost=new\r\n", "new"},
      {"a comment after the value", "[Upload]\r\nFtpHost=h   ; the server\r\n", "h"},
      {"a comment after a tab", "[Upload]\r\nFtpHost=h\t; the server\r\n", "h"},
      {"a semicolon inside the value", "[Upload]\r\nFtpHost=a;b\r\n", "a;b"},
      {"a comment after the section", "[Upload] ; where files go\r\nFtpHost=h\r\n", "h"},
      {"a byte-order mark", "\xEF\xBB\xBF[Upload]\r\nFtpHost=h\r\n", "h"},
      {"the first of two", "[Upload]\r\nFtpHost=first\r\nFtpHost=second\r\n", "first"},
      {"bytes kept", "[Upload]\r\nFtpHost=Gy\xC5\x91z\xC5\x91\r\n", "Gy\xC5\x91z\xC5\x91"},
      {"empty value", "[Upload]\r\nFtpHost=\r\n", ""},
      {"only a comment", "[Upload]\r\nFtpHost= ; none yet\r\n", ""},
      {"missing key", "[Upload]\r\nUser=x\r\n", std::nullopt},
      {"key in another section", "[Station]\r\nFtpHost=h\r\n", std::nullopt},
      {"under a broken section", "[Upload\r\nFtpHost=h\r\n", std::nullopt},
      {"empty file", "", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IniFile(c.file).Value("Upload", "FtpHost"), c.value) << c.name;
}

TEST(IniFile, TellsTheLinesItCannotTake) {
  const IniFile ini(
      "[Upload]\r\nCatchUp 1\r\n=1\r\nVerify=1\r\nverify=0\r\n[Station\r\nResume=1\r\n[Station]\r\n"
      "Journal=1\r\n");
  // One problem for each bad line, in file order: "CatchUp 1", "=1", "verify=0" and "[Station".
  // Resume=1 adds none of its own, although its section is broken.
  EXPECT_EQ(ini.Problems(),
            (std::vector<std::string>{Said("a line not Key=Value"), Said("a line with no key"),
                                      Said("a key given again"), Said("a section not closed")}));
  EXPECT_EQ(ini.Value("Upload", "Verify"), "1");
  // Resume is dropped with its unclosed header: it goes neither to Station nor, as the key list
  // below shows, to Upload before it.
  EXPECT_EQ(ini.Value("Station", "Resume"), std::nullopt);
  EXPECT_EQ(ini.Value("Station", "Journal"), "1");
  EXPECT_EQ(ini.Keys("upload"), (std::vector<std::string>{"Verify"}));
}

TEST(IniFile, ShowsAnUnreadableLineWithoutItsControlBytes) {
  // The line holds an escape byte and a bell, which would act on a terminal if the problem were
  // printed with them.
  const IniFile ini("[Upload]\r\n\x1b]0;title\x07\r\n");
  ASSERT_EQ(ini.Problems().size(), 1u);
  EXPECT_EQ(ini.Problems()[0], Said("a line with control bytes"));
}

}  // namespace
}  // namespace vantrel
