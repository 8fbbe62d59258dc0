#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "console/tform1.h"
#include "platform/clock.h"

namespace vantrel {

// Runs the station's tasks from the window's event loop: one task at a time,
// each to its end. What the operator does while a task runs or waits (edits,
// closing) and the ticks that fall due meanwhile are handled after the task.
class StationDriver : public QObject {
  Q_OBJECT

 public:
  StationDriver(StationClock& clock, double timeScale, QObject* parent = nullptr);

  void Attach(TForm1& form) { form_ = &form; }
  TForm1& Form() { return *form_; }

  // Runs the start-up task; the timers run from then on.
  void Start();
  // An operator's edit: applied at once, or after the running task.
  void OperatorEdit(const std::string& control, const std::string& text);
  // True when the window may close now: the close task has run. While a task
  // runs, closing waits for its end.
  bool RequestClose();
  // Runs the close task now, even inside the running task (its exit script
  // is launched once either way); the caller then ends the program.
  void CloseAtOnce();
  bool ClosePending() const { return closePending_; }
  bool Busy() const { return busy_; }
  // Runs `work` as the running task, then what was held back meanwhile.
  void RunTask(const std::function<void()>& work);

 signals:
  void CloseNow();

 private:
  void AfterTask();
  void Arm();

  StationClock& clock_;
  double timeScale_;
  TForm1* form_ = nullptr;
  QTimer timer_;
  bool busy_ = false;
  bool closePending_ = false;
  bool closed_ = false;
  std::deque<std::pair<std::string, std::string>> pendingEdits_;
};

}  // namespace vantrel
