/*
 * Drives the station loop from Qt's event loop: a single-shot timer, restarted or stopped by
 * CallBackIn, calls OnDue, while posted work is queued and runs after Post returns.
 */
#include "gui/station_driver.h"

namespace vantrel {

StationDriver::StationDriver(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (loop_) loop_->OnDue();
  });
}

void StationDriver::Post(std::function<void()> work) {
  QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void StationDriver::CallBackIn(std::optional<int> realMs) {
  if (realMs)
    timer_.start(*realMs);
  else
    timer_.stop();
}

}  // namespace vantrel
