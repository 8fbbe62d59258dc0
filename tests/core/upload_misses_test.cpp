#include "console/records/upload_misses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using Cost = UploadMisses::Cost;

MeteorRecord MeteorNumbered(int number) {
  MeteorRecord meteor;
  meteor.number = std::to_string(number);
  meteor.timeDigits = "2000" + std::string(number < 10 ? "0" : "") + std::to_string(number);
  return meteor;
}

// What each check's finding costs, in the order the checks come: "6 miss"
// (the meteor's own), "6 server" (the server at fault), "6 unknown" (a
// launch a restart could not tell), "6 on" (found there), "-" (could not tell).
struct Night {
  const char* name;
  std::vector<std::string> checks;
  std::vector<Cost> costs;  // of each miss, in order
  bool uploadsFailAtEnd;
};

class UploadMissesNight : public ::testing::TestWithParam<Night> {};

TEST_P(UploadMissesNight, CostsEachMissAsTheRulesSay) {
  UploadMisses misses;
  std::vector<Cost> costs;
  for (const std::string& check : GetParam().checks) {
    if (check == "-") {
      misses.NotChecked();
      continue;
    }
    const MeteorRecord meteor = MeteorNumbered(std::stoi(check));
    const std::string what = check.substr(check.find(' ') + 1);
    if (what == "on") {
      misses.OnServer(meteor);
      continue;
    }
    costs.push_back(misses.Missing(meteor, what == "server", what == "unknown").cost);
  }
  EXPECT_EQ(costs, GetParam().costs);
  EXPECT_EQ(misses.UploadsFail(), GetParam().uploadsFailAtEnd);
  EXPECT_TRUE(misses.GivenUp().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, UploadMissesNight,
    ::testing::Values(Night{"OwnMissesSpendTriesThenWaitLonger",
                            {"6 miss", "6 miss", "6 miss", "6 miss"},
                            {Cost::kTry, Cost::kTry, Cost::kWaitsLonger, Cost::kWaitsLonger},
                            false},
                      Night{"TheServersFaultCostsNoTryAndBlamesNoOne",
                            {"6 server", "7 server", "7 unknown", "7 miss"},
                            {Cost::kNoTry, Cost::kNoTry, Cost::kNoTry, Cost::kTry},
                            false},
                      Night{
                          "TwoMeteorsMissingInARowAreTheUploadsFault",
                          {"6 miss", "7 miss", "8 miss", "8 miss"},
                          {Cost::kTry, Cost::kUploadsFail, Cost::kUploadsFail, Cost::kUploadsFail},
                          true},
                      Night{"AnUploadArrivingEndsTheUploadsFault",
                            {"6 miss", "7 miss", "7 on", "8 miss"},
                            {Cost::kTry, Cost::kUploadsFail, Cost::kTry},
                            false},
                      Night{"FoundThereAMeteorsTriesStartAgain",
                            {"6 miss", "6 miss", "6 on", "6 miss", "6 miss"},
                            {Cost::kTry, Cost::kTry, Cost::kTry, Cost::kTry},
                            false},
                      Night{"ACheckThatCouldNotTellEndsTheRun",
                            {"6 miss", "-", "7 miss"},
                            {Cost::kTry, Cost::kTry},
                            false}),
    [](const ::testing::TestParamInfo<Night>& night) { return std::string(night.param.name); });

// A miss tells that the uploads fail for every meteor only when it follows
// another meteor's miss directly: a check between that could not tell (the
// server gave no time) ends it, and the meteor missed before is not blamed.
TEST(UploadMisses, AMissAfterACheckThatCouldNotTellIsTheMeteorsOwn) {
  UploadMisses misses;
  EXPECT_EQ(misses.Missing(MeteorNumbered(6), false, false).cost, Cost::kTry);
  misses.NotChecked();
  const auto seventh = misses.Missing(MeteorNumbered(7), false, false);
  EXPECT_EQ(seventh.cost, Cost::kTry);
  EXPECT_FALSE(seventh.givenBack);
  EXPECT_FALSE(misses.UploadsFail());
  // Without the check between, the second meteor's miss is the uploads'.
  UploadMisses direct;
  direct.Missing(MeteorNumbered(6), false, false);
  const auto next = direct.Missing(MeteorNumbered(7), false, false);
  EXPECT_EQ(next.cost, Cost::kUploadsFail);
  ASSERT_TRUE(next.givenBack);
  EXPECT_EQ(next.givenBack->number, "6");
}

// Once its tries are spent a meteor waits, longer after each miss, never for
// more than an hour, and is never given up.
TEST(UploadMisses, AMeteorsWaitGrowsWithEachMissUpToAnHour) {
  UploadMisses misses;
  std::vector<std::int64_t> waits;
  for (int miss = 1; miss <= 8; ++miss) {
    const auto outcome = misses.Missing(MeteorNumbered(1), false, false);
    waits.push_back(outcome.waitMs / 60000);
  }
  EXPECT_EQ(waits, (std::vector<std::int64_t>{0, 0, 5, 10, 20, 40, 60, 60}));
  EXPECT_TRUE(misses.GivenUp().empty());
}

TEST(UploadMisses, TheUploadsFailingGiveTheMeteorMissedBeforeItsTriesBack) {
  UploadMisses misses;
  misses.Missing(MeteorNumbered(6), false, false);
  misses.Missing(MeteorNumbered(6), false, false);
  EXPECT_EQ(misses.Misses().at("6 200006"), 2);
  const auto next = misses.Missing(MeteorNumbered(7), false, false);
  ASSERT_TRUE(next.givenBack);
  EXPECT_EQ(misses.Misses().count("6 200006"), 0u);
  EXPECT_TRUE(misses.OnServer(MeteorNumbered(7)).uploadsAgain);
  EXPECT_FALSE(misses.OnServer(MeteorNumbered(8)).uploadsAgain);
}

// Only a meteor whose snapshot never came is given up, until it is found there.
TEST(UploadMisses, OnlyAMeteorWithoutItsSnapshotIsGivenUp) {
  UploadMisses misses;
  misses.GiveUp(MeteorNumbered(4));
  EXPECT_EQ(misses.GivenUp().count("4 200004"), 1u);
  misses.OnServer(MeteorNumbered(4));
  EXPECT_TRUE(misses.GivenUp().empty());
}

}  // namespace
}  // namespace vantrel
