/*
 * Maps real steady time to the station's time by a factor, and back again for waits. With
 * followSystem_ set, Now reads the system clock itself, while ElapsedMs still counts from
 * realStart_.
 */
#include "app/scaled_clock.h"

#include <thread>

namespace vantrel {

using namespace std::chrono;

ScaledClock::ScaledClock(double scale, std::optional<LocalTime> start)
    : scale_(scale),
      followSystem_(scale == 1.0 && !start),
      start_(start ? *start : SystemLocalNow()),
      realStart_(steady_clock::now()) {}

namespace {

std::int64_t ElapsedScaled(steady_clock::time_point realStart, double scale) {
  const auto real = duration_cast<microseconds>(steady_clock::now() - realStart).count();
  return static_cast<std::int64_t>(static_cast<double>(real) * scale / 1000.0);
}

}  // namespace

LocalTime ScaledClock::Now() {
  if (followSystem_) return SystemLocalNow();
  return start_ + milliseconds{ElapsedMs()};
}

std::int64_t ScaledClock::ElapsedMs() {
  return ElapsedScaled(realStart_, scale_);
}

void ScaledClock::Wait(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(RealDuration(milliseconds));
}

steady_clock::duration ScaledClock::RealDuration(std::int64_t stationMs) const {
  // The inverse of ElapsedScaled: at scale 60, 60000 station milliseconds give 60000 * 1000 / 60 =
  // 1000000 microseconds, one real second.
  return microseconds{static_cast<std::int64_t>(static_cast<double>(stationMs) * 1000.0 / scale_)};
}

}  // namespace vantrel
