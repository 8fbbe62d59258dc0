#pragma once

#include <cstddef>
#include <cstdint>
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
  // Not published again before this moment of the station's elapsed time.
  std::int64_t notBeforeMs = 0;

  bool operator==(const WaitingMeteor&) const = default;
};

// The night's meteors to publish again, oldest first. Bounded, far beyond
// the meteors of a night of the strongest shower, for a ledger that is not
// a night's: when full, the oldest is dropped to make room and handed back,
// so that it can be named.
class PublicationRetries {
 public:
  static constexpr std::size_t kCapacity = 5000;
  // A meteor found missing this often gives the newer meteors their turn and
  // waits longer before each further try: the night goes on.
  static constexpr int kTries = 3;

  // A meteor that waits already keeps its place and its failures.
  std::optional<WaitingMeteor> Add(MeteorRecord meteor, std::string reason, int failures = 1,
                                   std::int64_t notBeforeMs = 0);
  bool Holds(const MeteorRecord& meteor) const;
  void RemoveIf(const std::function<bool(const WaitingMeteor&)>& leaves);
  const WaitingMeteor* Oldest() const { return waiting_.empty() ? nullptr : &waiting_.front(); }
  // The oldest whose wait has passed at `nowMs`.
  const WaitingMeteor* OldestDue(std::int64_t nowMs) const;
  // Takes the oldest due out while it is published again; PutBack returns it
  // to the front when that did not happen.
  std::optional<WaitingMeteor> TakeOldestDue(std::int64_t nowMs);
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
