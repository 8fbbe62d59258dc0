#include "gui/station_driver.h"

namespace vantrel {

StationDriver::StationDriver(StationClock& clock, double timeScale, QObject* parent)
    : QObject(parent), session_(clock, timeScale, *this) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { session_.OnDue(); });
}

void StationDriver::CallBackIn(std::optional<int> realMs) {
  if (realMs)
    timer_.start(*realMs);
  else
    timer_.stop();
}

}  // namespace vantrel
