#include "app/error_box_content.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Both windows draw this: one box for every failure until it is dismissed.
TEST(ErrorBoxContent, JoinsFailuresWhileOpenAndCountsEachDistinctMessage) {
  ErrorBoxContent box;
  EXPECT_TRUE(box.Add("a."));
  EXPECT_EQ(box.Summary(), "");
  EXPECT_FALSE(box.Add("b."));
  EXPECT_FALSE(box.Add("a."));
  EXPECT_EQ(box.Latest(), "a.");
  EXPECT_EQ(box.Summary("\r\n"),
            "This box stands for 3 failures; it shows the latest. All of them:\r\n"
            "2 \u00D7 a.\r\n1 \u00D7 b.");
  box.Dismissed();
  EXPECT_FALSE(box.Open());
  EXPECT_TRUE(box.Add("c."));
  EXPECT_EQ(box.Failures(), 1);
}

// A box shows a sentence, whatever the station's words begin with.
TEST(ErrorBoxContent, ABoxsTextBeginsWithACapital) {
  EXPECT_EQ(BoxSentence("the upload check of meteor 2 cannot be made."),
            "The upload check of meteor 2 cannot be made.");
  EXPECT_EQ(BoxSentence("File not found: c:\\metrec\\metrec2.log."),
            "File not found: c:\\metrec\\metrec2.log.");
  EXPECT_EQ(BoxSentence("\u00e1rv\u00edz"), "\u00e1rv\u00edz");  // not ASCII: as it is
  EXPECT_EQ(BoxSentence(""), "");
}

}  // namespace
}  // namespace vantrel
