/*
 * Folds the ledger's steps, in file order, into one report row per meteor. An intent is only
 * remembered; the launch after it creates the row or counts another upload, and a check then fills
 * in the outcome. Rows are found by ledger key through an index, which stays valid while the
 * vector grows.
 */
#include "console/records/published_meteors.h"

#include <string>
#include <string_view>

#include "platform/text/conversion.h"

namespace vantrel {
namespace {

constexpr int kSecondsPerDay = 24 * 3600;

// Seconds of the day of hours, minutes and seconds, two digits each, `stride`
// apart ("21:05:00" has a stride of 3, "210500" of 2).
std::optional<int> SecondsOfDay(std::string_view text, std::size_t stride) {
  if (text.size() < 2 * stride + 2) return std::nullopt;
  int seconds = 0;
  for (std::size_t pair = 0; pair < 3; ++pair) {
    const auto value = DecimalDigits(text.substr(pair * stride, 2));
    if (!value || *value >= (pair == 0 ? 24u : 60u)) return std::nullopt;
    // "21:05:00" runs 21, then 1265 minutes, then 75900 seconds.
    seconds = seconds * 60 + static_cast<int>(*value);
  }
  return seconds;
}

// From the meteor's UT time to a step's station clock, across midnight.
std::optional<int> DelayTo(const LedgerEntry& step, const MeteorRecord& meteor,
                           std::optional<int> utcOffsetMinutes) {
  const auto at = SecondsOfDay(step.clock, 3);
  const auto seen = SecondsOfDay(meteor.timeDigits, 2);
  if (!utcOffsetMinutes || !at || !seen) return std::nullopt;
  // Clock 00:10:00 at 60 minutes ahead of UT and a meteor at 23:05:00 give 600 - 3600 - 83100 =
  // -86100; the remainder keeps its sign, so adding a day yields 300 seconds.
  const int delay = (*at - *utcOffsetMinutes * 60 - *seen) % kSecondsPerDay;
  return delay < 0 ? delay + kSecondsPerDay : delay;
}

}  // namespace

void PublishedMeteorsReader::Add(const LedgerEntry& entry) {
  const std::string key = LedgerKey(entry.meteor);
  if (entry.step == LedgerStep::kIntended) {
    intended_ = entry.meteor;
    return;
  }
  auto row = rowOf_.find(key);
  if (entry.step == LedgerStep::kLaunched) {
    if (row == rowOf_.end()) {
      NightReport::Published published;
      // A launch line names its meteor by number and time digits alone, so the full record comes
      // from the intent when the keys agree.
      published.meteor =
          intended_ && LedgerKey(*intended_) == key ? std::move(*intended_) : entry.meteor;
      intended_.reset();
      published.uploads = 0;
      published.toLaunchSeconds = DelayTo(entry, published.meteor, utcOffsetMinutes_);
      row = rowOf_.emplace(key, meteors_.size()).first;
      meteors_.push_back(std::move(published));
    }
    ++meteors_[row->second].uploads;
    return;
  }
  // A check of a meteor with no launch before it has no row to fill and is ignored.
  if (entry.step != LedgerStep::kChecked || row == rowOf_.end()) return;
  NightReport::Published& published = meteors_[row->second];
  published.check = entry.detail;
  if (ParseOnServerImage(entry.detail)) {
    published.check = std::string(kOnServerDetail);
    // Zero means not found yet, so repeated finds keep the first upload number and delay.
    if (published.onServerAt == 0) {
      published.onServerAt = published.uploads;
      published.toServerSeconds = DelayTo(entry, published.meteor, utcOffsetMinutes_);
    }
  } else {
    // Any other outcome withdraws an earlier find; the next find records the upload count reached
    // by then.
    published.onServerAt = 0;
    published.toServerSeconds.reset();
  }
}

std::vector<NightReport::Published> PublishedMeteors(const std::vector<LedgerEntry>& entries,
                                                     std::optional<int> utcOffsetMinutes) {
  PublishedMeteorsReader reader(utcOffsetMinutes);
  for (const LedgerEntry& entry : entries) reader.Add(entry);
  return std::move(reader).Finish();
}

}  // namespace vantrel
