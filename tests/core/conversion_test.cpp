/*
 * Runs two text-to-number conversions over tables of inputs. StrToInt gives a signed 32-bit value,
 * takes leading spaces, a sign and a hexadecimal prefix, and throws StationError on a refusal.
 * DecimalDigits gives an unsigned 64-bit value, refuses spaces and signs, and answers a refusal
 * with nullopt.
 */
#include "platform/text/conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/station_error.h"

namespace vantrel {
namespace {

struct Accepted {
  const char* text;
  std::int32_t value;
};

TEST(StrToInt, AcceptsDecimalAndHexadecimalForms) {
  // The last two rows are the ends of the 32-bit range. The lower one is written -2147483647 - 1
  // because 2147483648 does not fit an int before the minus applies.
  const Accepted cases[] = {
      {"0", 0},
      {"42", 42},
      {"  7", 7},
      {"+5", 5},
      {"-5", -5},
      {"007", 7},
      {"$1F", 31},
      {"x10", 16},
      {"X10", 16},
      {"0x1f", 31},
      {"0X1F", 31},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RejectsEverythingElseWithTheTextInTheMessage) {
  const char* rejected[] = {"", " ", "1 ", "1.5", "abc", "12a", "+", "-", "$", "0x", "--1", "1e3",
                            "\t1", "2147483648", "-2147483649", "$G",
                            // nine bytes that are not digits, as a damaged log or a slip of the
                            // hand gives: no arithmetic may run on them
                            "zzzzzzzzz", "#########"};
  for (const char* text : rejected) {
    try {
      StrToInt(text);
      // Records the failure and goes on, so one accepted text does not hide the rest.
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const StationError& error) {
      EXPECT_EQ(std::string(error.what()),
                "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// 18446744073709551615 is 2^64 - 1, the largest value that fits; one more must give nullopt, not
// wrap round to 0.
TEST(DecimalDigits, TakesOnlyWholeRunsOfDigits) {
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
      {"0", 0},
      {"21", 21},
      {"65535", 65535},
      {"18446744073709551615", 18446744073709551615ull},
      {"", std::nullopt},
      {" 5", std::nullopt},
      {"+5", std::nullopt},
      {"-5", std::nullopt},
      {"5 ", std::nullopt},
      {"1,5", std::nullopt},
      {"18446744073709551616", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(DecimalDigits(text), value) << text;
}

}  // namespace
}  // namespace vantrel
