/*
 * Keeps the queue of meteors awaiting another publication, where position stands for age and
 * notBeforeMs decides which entry may leave. Add appends at the back, TakeOldestDue lifts out the
 * first entry whose wait has passed, even from behind ones still waiting, and PutBack returns it
 * to the front. Two records are the same meteor when number and time digits both match.
 */
#include "console/records/publication_retries.h"

#include <algorithm>

namespace vantrel {

std::optional<WaitingMeteor> PublicationRetries::Add(MeteorRecord meteor, std::string reason,
                                                     int failures, std::int64_t notBeforeMs) {
  // The new reason, failure count and wait are discarded, and the caller gets nothing back, just
  // as after an ordinary add.
  if (Holds(meteor)) return std::nullopt;
  std::optional<WaitingMeteor> dropped;
  if (waiting_.size() == kCapacity) {
    dropped = std::move(waiting_.front());
    waiting_.pop_front();
  }
  waiting_.push_back({std::move(meteor), std::move(reason), failures, notBeforeMs});
  return dropped;
}

bool PublicationRetries::Holds(const MeteorRecord& meteor) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [&](const WaitingMeteor& waiting) {
    return waiting.meteor.number == meteor.number && waiting.meteor.timeDigits == meteor.timeDigits;
  });
}

void PublicationRetries::RemoveIf(const std::function<bool(const WaitingMeteor&)>& leaves) {
  std::erase_if(waiting_, leaves);
}

const WaitingMeteor* PublicationRetries::OldestDue(std::int64_t nowMs) const {
  const auto due = std::find_if(waiting_.begin(), waiting_.end(), [&](const WaitingMeteor& each) {
    return each.notBeforeMs <= nowMs;
  });
  // Points into the deque, so it must not be used after that entry is removed.
  return due == waiting_.end() ? nullptr : &*due;
}

std::optional<WaitingMeteor> PublicationRetries::TakeOldestDue(std::int64_t nowMs) {
  const auto due = std::find_if(waiting_.begin(), waiting_.end(), [&](const WaitingMeteor& each) {
    return each.notBeforeMs <= nowMs;
  });
  if (due == waiting_.end()) return std::nullopt;
  WaitingMeteor oldest = std::move(*due);
  waiting_.erase(due);
  return oldest;
}

void PublicationRetries::PutBack(WaitingMeteor waiting) {
  waiting_.push_front(std::move(waiting));
}

std::string MeteorName(const MeteorRecord& meteor) {
  std::string time = meteor.timeText;
  while (!time.empty() && (time.back() == ' ' || time.back() == '\t')) time.pop_back();
  return "meteor " + meteor.number + " of " + time;
}

}  // namespace vantrel
