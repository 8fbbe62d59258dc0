/*
 * Looks up one INI value by section and key in files written to a temporary drive, and compares
 * the optional text returned, so that an empty value and no value at all stay distinct.
 */
#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include "support/temp_drive.h"

namespace vantrel {
namespace {

TEST(ReadIniValue, ReadsAValueAsTextWhateverItHolds) {
  struct Case {
    const char* name;
    std::string file;
    // std::nullopt stands for a key that the asked section lacks: "FtpHost=h" under [Station]
    // gives it, while "FtpHost=" under [Upload] gives an empty string.
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"plain, CR LF", "[Upload]\r\nFtpHost=ftp.example.org\r\n", "ftp.example.org"},
      {"LF only, no final line end", "[Upload]\nFtpHost=ftp.example.org", "ftp.example.org"},
      {"blanks around", "[Upload]\r\n  FtpHost =  ftp.example.org  \r\n", "ftp.example.org"},
      {"a comma is text", "[Upload]\r\nFtpHost=a,b\r\n", "a,b"},
      {"letter case of section and key", "[upload]\r\nFTPHOST=h\r\n", "h"},
      {"among other sections", "[Station]\r\nFtpHost=no\r\n; note\r\n[Upload]\r\nFtpHost=yes\r\n",
       "yes"},
      {"comment lines", "; the host\r\n[Upload]\r\n; FtpHost=old\r\nFtpHost=new\r\n", "new"},
      {"empty value", "[Upload]\r\nFtpHost=\r\n", ""},
      {"missing key", "[Upload]\r\nUser=x\r\n", std::nullopt},
      {"key in another section", "[Station]\r\nFtpHost=h\r\n", std::nullopt},
      {"empty file", "", std::nullopt},
  };
  for (const Case& c : cases) {
    testing::TempDrive drive;
    const auto path = drive.Write("Vantrel/Vantrel.ini", c.file);
    EXPECT_EQ(ReadIniValue(path, "Upload", "FtpHost"), c.value) << c.name;
  }
}

// Nothing is written to the drive first, so the lookup must report a file that cannot be found in
// the same way as a missing key.
TEST(ReadIniValue, AMissingFileHasNoValue) {
  testing::TempDrive drive;
  EXPECT_EQ(ReadIniValue(drive.root() / "Vantrel" / "Vantrel.ini", "Upload", "FtpHost"),
            std::nullopt);
}

}  // namespace
}  // namespace vantrel
