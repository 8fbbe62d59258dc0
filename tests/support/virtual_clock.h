#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.h"

namespace vantrel::testing {

// Station time that moves only when told to, or when the station waits.
class VirtualClock : public StationClock, public Waiter {
 public:
  explicit VirtualClock(LocalTime start) : start_(start) {}

  LocalTime Now() override {
    return start_ + std::chrono::milliseconds{elapsedMs_ + civilShiftMs_};
  }
  std::int64_t ElapsedMs() override { return elapsedMs_; }
  std::optional<int> UtcOffsetMinutes() override { return utcOffsetMinutes; }
  void Wait(std::uint32_t milliseconds) override {
    waits.push_back(milliseconds);
    elapsedMs_ += milliseconds;
    if (onAdvance) onAdvance(elapsedMs_);
  }
  void AdvanceTo(std::int64_t elapsedMs) {
    if (elapsedMs <= elapsedMs_) return;
    elapsedMs_ = elapsedMs;
    if (onAdvance) onAdvance(elapsedMs_);
  }
  // Called each time the clock has moved on: a simulated world does what
  // it does until then.
  std::function<void(std::int64_t)> onAdvance;

  // The civil clock moves by `ms` while the monotonic count goes on, as at a
  // change to or from daylight-saving time.
  void ShiftCivilTime(std::int64_t ms) { civilShiftMs_ += ms; }

  std::vector<std::uint32_t> waits;
  std::optional<int> utcOffsetMinutes;  // unknown, as on a clock with no zone

 private:
  LocalTime start_;
  std::int64_t elapsedMs_ = 0;
  std::int64_t civilShiftMs_ = 0;
};

}  // namespace vantrel::testing
