#include "console/tick_scheduler.h"

#include <array>
#include <utility>

#include "console/station_paths.h"
#include "console/tform1.h"

namespace vantrel {

void TickScheduler::RunDueTimers(const std::function<bool()>& stop) {
  TForm1& form = form_;
  const std::array<std::pair<StationTimer*, void (TForm1::*)()>, 3> timers{{
      {&form.Timer1, &TForm1::Timer1Timer},
      {&form.Timer2, &TForm1::Timer2Timer},
      {&form.Timer3, &TForm1::Timer3Timer},
  }};
  for (;;) {
    const std::int64_t now = form.Services().clock.ElapsedMs();
    Publisher& publisher = form.Publishing();
    if (!publisher.CheckPending())
      checkLookAtMs_.reset();
    else if (!checkLookAtMs_)
      checkLookAtMs_ = now + kCatchUpLookMs;
    if (checkLookAtMs_ && *checkLookAtMs_ <= now && !(stop && stop())) {
      checkLookAtMs_.reset();
      if (publisher.CheckNeedsTurn()) form.RunTask([&publisher] { publisher.FollowCheck(); });
      if (publisher.CheckPending()) checkLookAtMs_ = now + kCatchUpLookMs;
      continue;
    }
    const std::pair<StationTimer*, void (TForm1::*)()>* next = nullptr;
    for (const auto& entry : timers) {
      if (entry.first->IsDue(now) && (!next || *entry.first->NextDue() < *next->first->NextDue()))
        next = &entry;
    }
    const bool earlyDue = earlyTickAtMs_ && *earlyTickAtMs_ <= now &&
                          (!next || *earlyTickAtMs_ < *next->first->NextDue());
    if ((!next && !earlyDue) || (stop && stop())) return;
    if (earlyDue) {
      if (publisher.UploadRunning() || publisher.CheckPending()) {
        earlyTickAtMs_ = now + kCatchUpLookMs;
        continue;
      }
      // A server that is down is not hammered: the next tick comes in its time.
      if (publisher.LastCheckFailed()) {
        earlyTickAtMs_.reset();
        continue;
      }
      // An early upload tick; the regular ones count on from it.
      form.Timer1.Restart(now);
      form.RunTask([&form] { form.Timer1Timer(); });
      continue;
    }
    next->first->MarkDelivered(now);
    form.RunTask([&form, handler = next->second] { (form.*handler)(); });
  }
}

std::optional<std::int64_t> TickScheduler::NextDueMs() const {
  std::optional<std::int64_t> earliest = earlyTickAtMs_;
  if (checkLookAtMs_ && (!earliest || *checkLookAtMs_ < *earliest)) earliest = checkLookAtMs_;
  for (const StationTimer* timer : {&form_.Timer1, &form_.Timer2, &form_.Timer3}) {
    const auto due = timer->NextDue();
    if (due && (!earliest || *due < *earliest)) earliest = due;
  }
  return earliest;
}

}  // namespace vantrel
