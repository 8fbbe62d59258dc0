#include "console/publication_retries.h"

namespace vantrel {

std::optional<WaitingMeteor> PublicationRetries::Add(MeteorRecord meteor, std::string reason) {
  std::optional<WaitingMeteor> dropped;
  if (waiting_.size() == kCapacity) {
    dropped = std::move(waiting_.front());
    waiting_.pop_front();
  }
  waiting_.push_back({std::move(meteor), std::move(reason)});
  return dropped;
}

void PublicationRetries::SetOldestReason(std::string reason) {
  if (!waiting_.empty()) waiting_.front().reason = std::move(reason);
}

void PublicationRetries::RemoveOldest() {
  if (!waiting_.empty()) waiting_.pop_front();
}

std::string MeteorName(const MeteorRecord& meteor) {
  std::string time = meteor.timeText;
  while (!time.empty() && (time.back() == ' ' || time.back() == '\t')) time.pop_back();
  return "meteor " + meteor.number + " of " + time;
}

}  // namespace vantrel
