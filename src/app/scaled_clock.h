#pragma once

#include <chrono>
#include <optional>

#include "platform/clock.h"

namespace vantrel {

// Real time, optionally running `scale` times as fast and starting at a given
// local moment. At scale 1 with no start moment the local time is the system's.
class ScaledClock : public StationClock, public Waiter {
 public:
  ScaledClock(double scale, std::optional<LocalTime> start);

  LocalTime Now() override;
  std::int64_t ElapsedMs() override;
  // The system's offset now: a station clock started elsewhere in time keeps the zone.
  std::optional<int> UtcOffsetMinutes() override { return UtcOffsetMinutesNow(); }
  void Wait(std::uint32_t milliseconds) override;

  // How long `stationMs` of the station's time last in real time.
  std::chrono::steady_clock::duration RealDuration(std::int64_t stationMs) const;

 private:
  double scale_;
  bool followSystem_;
  LocalTime start_;
  std::chrono::steady_clock::time_point realStart_;
};

}  // namespace vantrel
