#include "console/window/tick_scheduler.h"

#include <algorithm>
#include <utility>

#include "console/station_paths.h"

namespace vantrel {

TickScheduler::TickScheduler(StationClock& clock, std::array<Tick, 3> ticks, Mediator& station,
                             bool catchUp)
    : clock_(clock), ticks_(std::move(ticks)), station_(station), catchUp_(catchUp) {}

bool TickScheduler::PublishLater(std::int64_t beganMs) {
  // A tick that waited before is outrun by this one.
  waiting_.reset();
  if (!catchUp_ || !MustWait()) return false;
  waiting_ = WaitingPublication{beganMs, earlyTickRuns_};
  return true;
}

bool TickScheduler::MustWait() {
  return station_.PublicationUnderWay() ||
         (lastPublicationMs_ && clock_.ElapsedMs() < *lastPublicationMs_ + kCatchUpGapMs);
}

void TickScheduler::SnapshotWritten() {
  const std::int64_t now = clock_.ElapsedMs();
  snapshotLooks_ = kSnapshotLooks;
  if (!earlyTickAtMs_ || *earlyTickAtMs_ > now) earlyTickAtMs_ = now;
}

void TickScheduler::UploadTickEnded(std::int64_t beganMs, std::int64_t publishingBeganMs,
                                    bool published) {
  if (snapshotLooks_ > 0) {
    snapshotLooks_ = published ? 0 : snapshotLooks_ - 1;
    if (snapshotLooks_ > 0) earlyTickAtMs_ = clock_.ElapsedMs() + kSnapshotLookMs;
  }
  if (!catchUp_ || !published) return;
  lastPublicationMs_ = publishingBeganMs;
  if (!station_.MeteorsWait()) return;
  // A publication that waited for the last one's end sets the next one's
  // time: the next tick's copy and wait end kCatchUpGapMs after it began.
  earlyTickAtMs_ = std::max(beganMs, publishingBeganMs - kScriptWaitMs) + kCatchUpGapMs;
}

bool TickScheduler::RunWaitingPublication() {
  if (!waiting_ || MustWait()) return false;
  const WaitingPublication waiting = *waiting_;
  waiting_.reset();
  // A server that is down is not hammered: after a failed check, an early
  // tick publishes nothing and the next tick comes in its time.
  if (waiting.earlyTick && station_.LastCheckFailed()) return true;
  station_.RunTask([&] { station_.PublishCopied(waiting.tickBeganMs); });
  return true;
}

void TickScheduler::RunDueTimers(const std::function<bool()>& stop) {
  for (;;) {
    const std::int64_t now = clock_.ElapsedMs();
    const bool stopNow = stop && stop();
    if (!station_.CheckWaitsForScript() && !waiting_)
      lookAtMs_.reset();
    else if (!lookAtMs_)
      lookAtMs_ = now + kCatchUpLookMs;
    if (stopNow) return;
    if (lookAtMs_ && *lookAtMs_ <= now) {
      lookAtMs_.reset();
      if (station_.CheckWaitsForScript())
        station_.RunTask([this] { station_.StartCheckIfScriptEnded(); });
      continue;
    }
    if (RunWaitingPublication()) continue;
    const Tick* next = nullptr;
    for (const Tick& tick : ticks_) {
      if (tick.timer->IsDue(now) && (!next || *tick.timer->NextDue() < *next->timer->NextDue()))
        next = &tick;
    }
    const bool earlyDue = earlyTickAtMs_ && *earlyTickAtMs_ <= now &&
                          (!next || *earlyTickAtMs_ < *next->timer->NextDue());
    if (!next && !earlyDue) return;
    if (earlyDue) {
      // A status or report in flight goes up first.
      if (station_.SiteUploadUnderWay()) {
        earlyTickAtMs_ = now + kCatchUpLookMs;
        continue;
      }
      if (!station_.PublicationUnderWay() && station_.LastCheckFailed()) {
        earlyTickAtMs_.reset();
        continue;
      }
      // An early upload tick; the regular ones count on from it.
      const Tick& upload = ticks_[0];
      upload.timer->Restart(now);
      earlyTickRuns_ = true;
      station_.RunTask(upload.handler);
      earlyTickRuns_ = false;
      continue;
    }
    next->timer->MarkDelivered(now);
    station_.RunTask(next->handler);
  }
}

std::optional<std::int64_t> TickScheduler::NextDueMs() const {
  std::optional<std::int64_t> earliest = earlyTickAtMs_;
  if (lookAtMs_ && (!earliest || *lookAtMs_ < *earliest)) earliest = lookAtMs_;
  for (const Tick& tick : ticks_) {
    const auto due = tick.timer->NextDue();
    if (due && (!earliest || *due < *earliest)) earliest = due;
  }
  return earliest;
}

}  // namespace vantrel
