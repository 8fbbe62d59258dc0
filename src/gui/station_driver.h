#pragma once

#include <QObject>
#include <QTimer>

#include "app/station_loop.h"

namespace vantrel {

// The host of the station's run loop (StationLoop) on Qt's event loop: a
// timer for the moments the session asks for, a signal when its close task
// has run.
class StationDriver : public QObject, public LoopHost {
  Q_OBJECT

 public:
  explicit StationDriver(QObject* parent = nullptr);

  void Attach(StationLoop& loop) { loop_ = &loop; }

  void CallBackIn(std::optional<int> realMs) override;
  void Closed() override { emit CloseNow(); }
  void Post(std::function<void()> work) override;

 signals:
  void CloseNow();

 private:
  QTimer timer_;
  StationLoop* loop_ = nullptr;
};

}  // namespace vantrel
