#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "app/station_session.h"

namespace vantrel {

// The station's run loop (StationSession) on Qt's event loop: a timer for
// the moments it asks for, a signal when the close task has run.
class StationDriver : public QObject, private SessionHost {
  Q_OBJECT

 public:
  StationDriver(StationClock& clock, double timeScale, QObject* parent = nullptr);

  void Attach(TForm1& form) { session_.Attach(form); }
  TForm1& Form() { return session_.Form(); }

  void OperatorEdit(ControlId control, const std::string& text) {
    session_.OperatorEdit(control, text);
  }
  bool RequestClose() { return session_.RequestClose(); }
  void CloseAtOnce() { session_.CloseAtOnce(); }
  bool ClosePending() const { return session_.ClosePending(); }
  void RunInTurn(const std::function<void()>& work) { session_.RunInTurn(work); }

 signals:
  void CloseNow();

 private:
  void CallBackIn(std::optional<int> realMs) override;
  void Closed() override { emit CloseNow(); }

  QTimer timer_;
  StationSession session_;
};

}  // namespace vantrel
