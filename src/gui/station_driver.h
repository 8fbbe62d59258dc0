#pragma once

#include <QObject>
#include <QTimer>

#include "app/station_session.h"

namespace vantrel {

// The host of the station's run loop (StationSession) on Qt's event loop: a
// timer for the moments the session asks for, a signal when its close task
// has run.
class StationDriver : public QObject, public SessionHost {
  Q_OBJECT

 public:
  explicit StationDriver(QObject* parent = nullptr);

  void Attach(StationSession& session) { session_ = &session; }

  void CallBackIn(std::optional<int> realMs) override;
  void Closed() override { emit CloseNow(); }
  void Post(std::function<void()> work) override;

 signals:
  void CloseNow();

 private:
  QTimer timer_;
  StationSession* session_ = nullptr;
};

}  // namespace vantrel
