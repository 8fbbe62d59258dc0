/*
 * Checks on Windows that a log another handle holds open for writing is refused, and reads
 * normally once that handle is closed.
 */
#include <gtest/gtest.h>
#include <share.h>

#include <cstdio>

#include "platform/station_error.h"
#include "platform/text_file.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::TempDrive;

TEST(TextReader, ALogHeldOpenForWritingIsASharingViolation) {
  TempDrive drive;
  const auto path = drive.Write("metrec2.log", "01:09:37 Meteor #1 at\r\n");
  // The writer denies others nothing, so the refusal comes from the sharing the reader itself asks
  // for.
  std::FILE* writer = _wfsopen(path.c_str(), L"ab", _SH_DENYNO);
  ASSERT_TRUE(writer);
  try {
    TextReader reader(HostFiles(), path);
    ADD_FAILURE() << "opened a log that another program writes";
  } catch (const StationError& error) {
    EXPECT_STREQ(error.what(), "I/O error 32");
  }
  std::fclose(writer);
  TextReader reader(HostFiles(), path);
  EXPECT_EQ(reader.ReadLine(), "01:09:37 Meteor #1 at");
}

}  // namespace
}  // namespace vantrel
