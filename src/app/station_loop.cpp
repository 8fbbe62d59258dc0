/*
 * Runs station work one piece at a time: RunInTurn marks the loop busy, runs the work and hands
 * over to AfterTask, which empties the held-back queue, runs the due timers and then either closes
 * or asks the host for the next call. Posted tasks and edits that arrive while busy_ is set join
 * that queue instead of running nested. The form must be attached before any work, edit or close
 * reaches the loop.
 */
#include "app/station_loop.h"

#include <algorithm>

#include "console/window/tform1.h"

namespace vantrel {

void StationLoop::OnDue() {
  if (!busy_) RunInTurn([] {});
}

void StationLoop::RunInTurn(const std::function<void()>& work) {
  if (busy_) {
    work();
    return;
  }
  busy_ = true;
  work();
  busy_ = false;
  AfterTask();
}

bool StationLoop::AcceptsOperatorEdit(ControlId control, const std::string& text) {
  return form_->AcceptsOperatorEdit(control, text);
}

void StationLoop::Post(std::function<void()> task) {
  host_.Post([this, task = std::move(task)] { RunPosted(task); });
}

void StationLoop::RunPosted(const std::function<void()>& task) {
  if (closed_) return;
  if (busy_) {
    deferred_.push_back({[this, task] { form_->RunTask(task); }});
    return;
  }
  RunInTurn([&] { form_->RunTask(task); });
}

void StationLoop::AfterTask() {
  if (closed_) return;
  // A due timer may let new work into the queue, so the queue is looked at again after the timers;
  // a pending close ends the loop after the current pass.
  do {
    while (!deferred_.empty()) {
      const Deferred next = std::move(deferred_.front());
      deferred_.pop_front();
      if (closePending_ && !next.evenWhenClosing) continue;
      busy_ = true;
      next.run();
      busy_ = false;
    }
    busy_ = true;
    form_->RunDueTimers([this] { return closePending_; });
    busy_ = false;
  } while (!deferred_.empty() && !closePending_);
  if (closePending_) {
    // busy_ is false by now, so RequestClose runs the close task here instead of putting it off
    // again.
    RequestClose();
    host_.Closed();
    return;
  }
  if (afterTask_) afterTask_();
  Arm();
}

void StationLoop::Arm() {
  const auto due = form_->NextDueMs();
  if (!due) {
    host_.CallBackIn(std::nullopt);
    return;
  }
  // Station time is turned into real time: at timeScale_ 10, a timer due in 5000 station ms gives
  // 500 real ms, asked for as 501. The extra millisecond makes up for the cut to a whole number,
  // so that the call does not come before the timer is due; a timer long overdue is clamped to 0.
  const double realMs = static_cast<double>(*due - clock_.ElapsedMs()) / timeScale_;
  host_.CallBackIn(static_cast<int>(std::clamp(realMs + 1.0, 0.0, 2.0e9)));
}

void StationLoop::OperatorEdit(ControlId control, const std::string& text) {
  if (busy_) {
    deferred_.push_back({[this, control, text] { form_->OperatorEdit(control, text); }, true});
    return;
  }
  RunInTurn([&] { form_->OperatorEdit(control, text); });
}

void StationLoop::CloseAtOnce() {
  if (closed_) return;
  // Set before the form closes: the interrupted task may still return into AfterTask, which then
  // does nothing, and posted work is dropped.
  closed_ = true;
  host_.CallBackIn(std::nullopt);
  CloseForm(true);
}

bool StationLoop::RequestClose() {
  if (closed_) return true;
  if (busy_) {
    closePending_ = true;
    return false;
  }
  closed_ = true;
  host_.CallBackIn(std::nullopt);
  busy_ = true;
  CloseForm(false);
  busy_ = false;
  return true;
}

void StationLoop::Close() {
  if (closed_) return;
  if (RequestClose()) host_.Closed();
}

void StationLoop::CloseForm(bool atOnce) {
  // A refused claim leaves the form's close to whoever holds the claim; closed_ stays set all the
  // same.
  if (closeClaim_ && !closeClaim_()) return;
  form_->Close();
  if (closeDone_) closeDone_();
  if (afterTask_) afterTask_();
  // What may wait for a server comes after the exit script and is bounded;
  // a close at once has no time for it.
  if (!atOnce) form_->FinishClose();
}

}  // namespace vantrel
