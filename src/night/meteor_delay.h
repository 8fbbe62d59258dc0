#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/local_time.h"

namespace vantrel {

// How long after the meteor, in whole seconds, `at` is: the meteor of night
// `night` (YYYYMMDD, the evening's date) at MetRec's `timeDigits` (hhmmss;
// before noon, the next morning). None when the texts are not a time of that
// night, or `at` comes before the meteor (a clock set back).
std::optional<std::int64_t> SecondsAfterMeteor(const std::string& night,
                                               const std::string& timeDigits, LocalTime at);

// The night's delays so far, as the operator reads them.
struct DelaySummary {
  std::int64_t medianSeconds = 0;
  std::int64_t worstSeconds = 0;
};
std::optional<DelaySummary> SummarizeDelays(std::vector<std::int64_t> seconds);

// "m:ss", or "h:mm:ss" from an hour on.
std::string DelayText(std::int64_t seconds);

// Tonight's delays, from each meteor to the start of its first upload script.
class UploadDelays {
 public:
  void Launched(const std::string& night, const std::string& timeDigits, LocalTime at) {
    if (const auto delay = SecondsAfterMeteor(night, timeDigits, at)) seconds_.push_back(*delay);
  }
  void Clear() { seconds_.clear(); }
  std::size_t Count() const { return seconds_.size(); }
  std::optional<DelaySummary> Summary() const { return SummarizeDelays(seconds_); }
  // "; from a meteor to its upload tonight: median m:ss, worst m:ss", or
  // nothing before the first.
  std::string Words() const;

 private:
  std::vector<std::int64_t> seconds_;
};

}  // namespace vantrel
