#pragma once

#include <cstdint>
#include <optional>

#include "platform/local_time.h"

namespace vantrel {

// The station's time: local civil time for texts, and a monotonic count of
// milliseconds that drives the timers.
class StationClock {
 public:
  virtual ~StationClock() = default;
  virtual LocalTime Now() = 0;
  virtual std::int64_t ElapsedMs() = 0;
  // How far Now() is ahead of UT, in minutes; nothing when unknown.
  virtual std::optional<int> UtcOffsetMinutes() { return std::nullopt; }
};

// Blocks the station's work for a number of milliseconds.
class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual void Wait(std::uint32_t milliseconds) = 0;
};

}  // namespace vantrel
