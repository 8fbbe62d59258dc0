/*
 * Two text rules are pinned down by example: how an error text is closed with a full stop, and how
 * a program's path becomes its title.
 */
#include "console/window/failure_text.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The last character decides by its code: '/' (0x2F) lies just above '.' (0x2E) and gets a stop,
// '-' (0x2D) and ')' (0x29) do not.
TEST(FailureMessage, AddsAFullStopOnlyAfterCharactersAboveIt) {
  EXPECT_EQ(FailureMessage("File not found"), "File not found.");
  EXPECT_EQ(FailureMessage("I/O error 32"), "I/O error 32.");
  EXPECT_EQ(FailureMessage("'' is not a valid integer value"), "'' is not a valid integer value.");
  EXPECT_EQ(FailureMessage("Done."), "Done.");
  EXPECT_EQ(FailureMessage("(see above)"), "(see above)");
  EXPECT_EQ(FailureMessage("a-"), "a-");
  EXPECT_EQ(FailureMessage("a/"), "a/.");
  EXPECT_EQ(FailureMessage(""), "");
}

TEST(ProgramTitle, IsTheFileNameUpToTheFirstFullStop) {
  EXPECT_EQ(ProgramTitle("C:\\Programs\\VANTREL.EXE"), "Vantrel");
  // The first letter stays as the name has it, on every system.
  EXPECT_EQ(ProgramTitle("C:\\Programs\\vantrel.exe"), "vantrel");
  EXPECT_EQ(ProgramTitle("/usr/bin/vantrel"), "vantrel");
  // The folder part is cut first, otherwise the dot in "./" would end the title at once.
  EXPECT_EQ(ProgramTitle("./Vantrel.v2.exe"), "Vantrel");
}

}  // namespace
}  // namespace vantrel
