#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "meteorlog/meteor_record.h"

namespace vantrel {

// A meteor whose publication failed after it was counted as published, and why.
struct WaitingMeteor {
  MeteorRecord meteor;
  std::string reason;

  bool operator==(const WaitingMeteor&) const = default;
};

// The night's meteors to publish again, oldest first. Bounded: when full, the
// oldest is dropped to make room and handed back, so that it can be named.
class PublicationRetries {
 public:
  static constexpr std::size_t kCapacity = 50;

  std::optional<WaitingMeteor> Add(MeteorRecord meteor, std::string reason);
  const WaitingMeteor* Oldest() const { return waiting_.empty() ? nullptr : &waiting_.front(); }
  void SetOldestReason(std::string reason);
  void RemoveOldest();
  void Clear() { waiting_.clear(); }
  std::size_t Size() const { return waiting_.size(); }
  std::vector<WaitingMeteor> All() const { return {waiting_.begin(), waiting_.end()}; }

 private:
  std::deque<WaitingMeteor> waiting_;
};

// "meteor 57 of 01:23:45".
std::string MeteorName(const MeteorRecord& meteor);

}  // namespace vantrel
