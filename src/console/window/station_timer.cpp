/*
 * Keeps due times on whole periods from the last start, so a late delivery does not shift later
 * ones.
 */
#include "console/window/station_timer.h"

namespace vantrel {

StationTimer::StationTimer(ControlId id, std::uint32_t periodMs, std::int64_t nowMs)
    : id_(id), periodMs_(0) {
  SetPeriod(periodMs, nowMs);
}

bool StationTimer::SetPeriod(std::uint32_t periodMs, std::int64_t nowMs) {
  if (periodMs == periodMs_) return false;
  periodMs_ = periodMs;
  nextDue_.reset();
  if (periodMs_ != 0) nextDue_ = nowMs + periodMs_;
  return true;
}

void StationTimer::MarkDelivered(std::int64_t nowMs) {
  if (!nextDue_ || periodMs_ == 0) return;
  // Period 1000, due at 5000, now 7300: 2300 / 1000 + 1 = 3 periods are added, giving 8000.
  if (*nextDue_ <= nowMs) *nextDue_ += ((nowMs - *nextDue_) / periodMs_ + 1) * periodMs_;
}

void StationTimer::Restart(std::int64_t nowMs) {
  if (nextDue_ && periodMs_ != 0) nextDue_ = nowMs + periodMs_;
}

}  // namespace vantrel
