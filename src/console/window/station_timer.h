#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/control_table.h"

namespace vantrel {

// A periodic timer on the station's monotonic clock. It falls due at every
// multiple of its period after it was (re)started; a tick that falls due while
// the station is busy is delivered once afterwards, however many periods passed.
class StationTimer {
 public:
  StationTimer(ControlId id, std::uint32_t periodMs, std::int64_t nowMs);

  ControlId Id() const { return id_; }
  std::uint32_t Period() const { return periodMs_; }
  // A different period restarts the countdown from `nowMs`; 0 stops the timer.
  // Returns whether the period changed.
  bool SetPeriod(std::uint32_t periodMs, std::int64_t nowMs);

  std::optional<std::int64_t> NextDue() const { return nextDue_; }
  bool IsDue(std::int64_t nowMs) const { return nextDue_ && *nextDue_ <= nowMs; }
  // Called as the tick starts: the next tick is the first period boundary after now.
  void MarkDelivered(std::int64_t nowMs);
  // A tick delivered out of turn: the countdown starts again from now.
  void Restart(std::int64_t nowMs);

 private:
  ControlId id_;
  std::uint32_t periodMs_;
  std::optional<std::int64_t> nextDue_;
};

}  // namespace vantrel
