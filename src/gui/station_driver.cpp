#include "gui/station_driver.h"

#include <algorithm>

namespace vantrel {

StationDriver::StationDriver(StationClock& clock, double timeScale, QObject* parent)
    : QObject(parent), clock_(clock), timeScale_(timeScale) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (!busy_) RunTask([] {});
  });
}

void StationDriver::Start() {
  RunTask([this] { form_->Start(); });
}

void StationDriver::RunTask(const std::function<void()>& work) {
  if (busy_) {
    work();
    return;
  }
  busy_ = true;
  work();
  busy_ = false;
  AfterTask();
}

void StationDriver::AfterTask() {
  if (closed_) return;
  do {
    while (!pendingEdits_.empty()) {
      const auto edit = pendingEdits_.front();
      pendingEdits_.pop_front();
      busy_ = true;
      form_->OperatorEdit(edit.first, edit.second);
      busy_ = false;
    }
    busy_ = true;
    form_->RunDueTimers([this] { return closePending_; });
    busy_ = false;
  } while (!pendingEdits_.empty() && !closePending_);
  if (closePending_) {
    RequestClose();
    emit CloseNow();
    return;
  }
  Arm();
}

void StationDriver::Arm() {
  const auto due = form_->NextDueMs();
  if (!due) {
    timer_.stop();
    return;
  }
  const double realMs = static_cast<double>(*due - clock_.ElapsedMs()) / timeScale_;
  timer_.start(static_cast<int>(std::clamp(realMs + 1.0, 0.0, 2.0e9)));
}

void StationDriver::OperatorEdit(const std::string& control, const std::string& text) {
  if (busy_) {
    pendingEdits_.emplace_back(control, text);
    return;
  }
  RunTask([&] { form_->OperatorEdit(control, text); });
}

void StationDriver::CloseAtOnce() {
  if (closed_) return;
  closed_ = true;
  timer_.stop();
  form_->Close();
}

bool StationDriver::RequestClose() {
  if (closed_) return true;
  if (busy_) {
    closePending_ = true;
    return false;
  }
  closed_ = true;
  timer_.stop();
  busy_ = true;
  form_->Close();
  busy_ = false;
  return true;
}

}  // namespace vantrel
