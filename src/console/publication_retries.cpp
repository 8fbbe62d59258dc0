/*
 * Keeps the meteors to publish again in a queue with the oldest at the front: Add appends,
 * TakeOldest removes the front one for another try, and PutBack returns it to the front, so it
 * keeps its turn.
 */
#include "console/publication_retries.h"

namespace vantrel {

std::optional<WaitingMeteor> PublicationRetries::Add(MeteorRecord meteor, std::string reason,
                                                     int failures) {
  std::optional<WaitingMeteor> dropped;
  if (waiting_.size() == kCapacity) {
    // With 50 waiting, the front one leaves before the new one is appended.
    dropped = std::move(waiting_.front());
    waiting_.pop_front();
  }
  waiting_.push_back({std::move(meteor), std::move(reason), failures});
  return dropped;
}

std::optional<WaitingMeteor> PublicationRetries::TakeOldest() {
  if (waiting_.empty()) return std::nullopt;
  WaitingMeteor oldest = std::move(waiting_.front());
  waiting_.pop_front();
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
