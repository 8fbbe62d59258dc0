/*
 * Measures the seconds from a meteor to a later moment and sums up a night's delays as median and
 * worst. Texts that do not form a time give no value instead of an error, and UploadDelays then
 * records nothing.
 */
#include "night/meteor_delay.h"

#include <algorithm>
#include <charconv>

namespace vantrel {
namespace {

// The number must fill the whole range: "1a" stops at the "a" and gives none. The range is not
// checked against the text's length, so the caller does that first.
std::optional<int> Digits(const std::string& text, std::size_t at, std::size_t count) {
  int value = 0;
  const char* first = text.data() + at;
  const auto [end, error] = std::from_chars(first, first + count, value);
  if (error != std::errc() || end != first + count) return std::nullopt;
  return value;
}

std::string TwoDigits(std::int64_t value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::optional<std::int64_t> SecondsAfterMeteor(const std::string& night,
                                               const std::string& timeDigits, LocalTime at) {
  // These lengths keep the Digits calls below inside the texts.
  if (night.size() != 8 || timeDigits.size() != 6) return std::nullopt;
  const auto year = Digits(night, 0, 4), month = Digits(night, 4, 2), day = Digits(night, 6, 2);
  const auto hour = Digits(timeDigits, 0, 2), minute = Digits(timeDigits, 2, 2),
             second = Digits(timeDigits, 4, 2);
  if (!year || !month || !day || !hour || !minute || !second || *month < 1 || *month > 12 ||
      *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59)
    return std::nullopt;
  LocalTime meteor = FromCivil(*year, *month, *day, *hour, *minute, *second);
  // Night 20240131 with 011500 is first 01:15 on January 31, then moved to February 1. Adding a
  // day to the finished time carries it over the month's end.
  if (*hour < 12) meteor = AddDays(meteor, 1);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at - meteor).count();
  if (seconds < 0) return std::nullopt;
  return seconds;
}

std::optional<DelaySummary> SummarizeDelays(std::vector<std::int64_t> seconds) {
  if (seconds.empty()) return std::nullopt;
  // The vector is a copy, so sorting leaves the caller's order alone; it also puts the worst delay
  // last.
  std::sort(seconds.begin(), seconds.end());
  const std::size_t middle = seconds.size() / 2;
  // An even count averages the middle two, rounded down: 10, 20, 35, 60 gives (20 + 35) / 2 = 27.
  const std::int64_t median =
      seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
  return DelaySummary{median, seconds.back()};
}

std::string UploadDelays::Words() const {
  const auto summary = Summary();
  if (!summary) return "";
  return "; from a meteor to its upload tonight: median " + DelayText(summary->medianSeconds) +
         ", worst " + DelayText(summary->worstSeconds);
}

std::string DelayText(std::int64_t seconds) {
  // 3725 gives 1, 2 and 5, shown as "1:02:05"; 65 gives "1:05".
  const std::int64_t hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
  if (hours > 0) return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(rest);
  return std::to_string(minutes) + ":" + TwoDigits(rest);
}

}  // namespace vantrel
