/*
 * Runs the timers' handlers one at a time, along with two moments of its own: an early upload tick
 * and a look for the end of a script that a check waits for. Each pass of the loop reads the clock
 * and chooses afresh, since a task takes time and may change what is due. UploadTickBegan clears
 * the early moment and UploadTickEnded sets it.
 */
#include "console/tick_scheduler.h"

#include <utility>

#include "console/station_paths.h"

namespace vantrel {

TickScheduler::TickScheduler(StationClock& clock, std::array<Tick, 3> ticks, PublishingPace& pace,
                             bool catchUp,
                             std::function<void(const std::function<void()>&)> runTask)
    : clock_(clock),
      ticks_(std::move(ticks)),
      pace_(pace),
      catchUp_(catchUp),
      runTask_(std::move(runTask)) {}

void TickScheduler::UploadTickEnded(std::int64_t beganMs, bool published) {
  // Counted from the tick's beginning, so a tick that itself took longer than the gap leaves the
  // early one due at once.
  if (catchUp_ && published && pace_.MeteorsWait()) earlyTickAtMs_ = beganMs + kCatchUpGapMs;
}

void TickScheduler::RunDueTimers(const std::function<bool()>& stop) {
  for (;;) {
    const std::int64_t now = clock_.ElapsedMs();
    // The script's end cannot be told by any event: it is looked for.
    if (!pace_.CheckWaitsForScript())
      checkLookAtMs_.reset();
    else if (!checkLookAtMs_)
      checkLookAtMs_ = now + kCatchUpLookMs;
    if (checkLookAtMs_ && *checkLookAtMs_ <= now && !(stop && stop())) {
      // Cleared before the task runs: if the check still waits, the next pass sets a new look
      // kCatchUpLookMs ahead instead of repeating this one at once.
      checkLookAtMs_.reset();
      runTask_([this] { pace_.StartCheckIfScriptEnded(); });
      continue;
    }
    const Tick* next = nullptr;
    for (const Tick& tick : ticks_) {
      // The comparison is strict, so of two timers due at the same moment the one earlier in
      // ticks_ runs first.
      if (tick.timer->IsDue(now) && (!next || *tick.timer->NextDue() < *next->timer->NextDue()))
        next = &tick;
    }
    const bool earlyDue = earlyTickAtMs_ && *earlyTickAtMs_ <= now &&
                          (!next || *earlyTickAtMs_ < *next->timer->NextDue());
    if ((!next && !earlyDue) || (stop && stop())) return;
    if (earlyDue) {
      if (pace_.PublicationUnderWay()) {
        earlyTickAtMs_ = now + kCatchUpLookMs;
        continue;
      }
      // A server that is down is not hammered: the next tick comes in its time.
      if (pace_.LastCheckFailed()) {
        earlyTickAtMs_.reset();
        continue;
      }
      // An early upload tick; the regular ones count on from it.
      const Tick& upload = ticks_[0];
      upload.timer->Restart(now);
      // earlyTickAtMs_ is still set here: the handler has to reach UploadTickBegan, or the early
      // tick stays due on the next pass.
      runTask_(upload.handler);
      continue;
    }
    next->timer->MarkDelivered(now);
    runTask_(next->handler);
  }
}

// Empty when nothing is scheduled. The look for a script's end counts only once RunDueTimers has
// set it.
std::optional<std::int64_t> TickScheduler::NextDueMs() const {
  std::optional<std::int64_t> earliest = earlyTickAtMs_;
  if (checkLookAtMs_ && (!earliest || *checkLookAtMs_ < *earliest)) earliest = checkLookAtMs_;
  for (const Tick& tick : ticks_) {
    const auto due = tick.timer->NextDue();
    if (due && (!earliest || *due < *earliest)) earliest = due;
  }
  return earliest;
}

}  // namespace vantrel
