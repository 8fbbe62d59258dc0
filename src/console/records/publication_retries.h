#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "meteorlog/meteor_record.h"

namespace vantrel {

// A meteor whose publication failed after it was counted as published, and why.
struct WaitingMeteor {
  MeteorRecord meteor;
  std::string reason;
  // Its publications that failed on its own account (a snippet or script that
  // could not be written); a station that cannot start scripts at all burns none.
  int failures = 1;

  bool operator==(const WaitingMeteor&) const = default;
};

// The night's meteors to publish again, oldest first. Bounded: when full, the
// oldest is dropped to make room and handed back, so that it can be named.
class PublicationRetries {
 public:
  static constexpr std::size_t kCapacity = 50;
  // A meteor whose publication failed this often leaves the list: the night goes on.
  static constexpr int kTries = 3;

  // A meteor that waits already keeps its place and its failures.
  std::optional<WaitingMeteor> Add(MeteorRecord meteor, std::string reason, int failures = 1);
  bool Holds(const MeteorRecord& meteor) const;
  void RemoveIf(const std::function<bool(const WaitingMeteor&)>& leaves);
  const WaitingMeteor* Oldest() const { return waiting_.empty() ? nullptr : &waiting_.front(); }
  // Takes the oldest out while it is published again; PutBack returns it to
  // the front when that did not happen.
  std::optional<WaitingMeteor> TakeOldest();
  void PutBack(WaitingMeteor waiting);
  void Clear() { waiting_.clear(); }
  std::size_t Size() const { return waiting_.size(); }
  std::vector<WaitingMeteor> All() const { return {waiting_.begin(), waiting_.end()}; }

 private:
  std::deque<WaitingMeteor> waiting_;
};

// "meteor 57 of 01:23:45".
std::string MeteorName(const MeteorRecord& meteor);

}  // namespace vantrel
