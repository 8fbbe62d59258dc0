#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "console/control_table.h"
#include "console/task_poster.h"
#include "platform/clock.h"

namespace vantrel {

class TForm1;

// What a window front-end gives the station's run loop.
class LoopHost {
 public:
  virtual ~LoopHost() = default;
  // Call OnDue() after this many real milliseconds; nothing: no call.
  virtual void CallBackIn(std::optional<int> realMs) = 0;
  // The close task has run: end the program.
  virtual void Closed() = 0;
  // From any thread: runs `work` on the station's thread soon.
  virtual void Post(std::function<void()> work) = 0;
};

// The station's run loop in a window, without a toolkit: one task at a time,
// each to its end. What the operator does while a task runs or waits (edits,
// closing) and the ticks that fall due meanwhile are handled after the task.
class StationLoop : public TaskPoster {
 public:
  StationLoop(StationClock& clock, double timeScale, LoopHost& host)
      : clock_(clock), timeScale_(timeScale), host_(host) {}

  void Attach(TForm1& form) { form_ = &form; }
  // When something else may also close the station (a second stop request
  // that closes at once), the close task runs only if `claim` grants it;
  // `done` is called once it has run (its exit script launched).
  void SetCloseClaim(std::function<bool()> claim, std::function<void()> done = {}) {
    closeClaim_ = std::move(claim);
    closeDone_ = std::move(done);
  }
  // Called after each task, and after the close task: the station tells its
  // status to the outside.
  void SetAfterTask(std::function<void()> report) { afterTask_ = std::move(report); }

  // The moment the host was asked for has come.
  void OnDue();
  // An operator's edit: applied at once, or after the running task.
  void OperatorEdit(ControlId control, const std::string& text);
  // Whether the form would take that edit; safe to ask while a task runs.
  bool AcceptsOperatorEdit(ControlId control, const std::string& text);
  // True when the window may close now: the close task has run. While a task
  // runs, closing waits for its end.
  bool RequestClose();
  // Runs the close task now, even inside the running task (its exit script
  // is launched once either way); the caller then ends the program.
  void CloseAtOnce();
  // A request to close from outside the window (a signal): as RequestClose,
  // and the host is told when the close task has run.
  void Close();
  bool ClosePending() const { return closePending_; }
  // Runs `work` as the running task, then what was held back meanwhile.
  void RunInTurn(const std::function<void()>& work);
  // From any thread: `task` runs as a task of the form on the station's
  // thread, after the task in hand.
  void Post(std::function<void()> task) override;

 private:
  void AfterTask();
  void Arm();
  void CloseForm(bool atOnce);
  void RunPosted(const std::function<void()>& task);

  StationClock& clock_;
  double timeScale_;
  LoopHost& host_;
  TForm1* form_ = nullptr;
  std::function<bool()> closeClaim_;
  std::function<void()> closeDone_;
  std::function<void()> afterTask_;
  bool busy_ = false;
  bool closePending_ = false;
  bool closed_ = false;
  // What came while a task ran, in the order it came: work posted from other
  // threads, and the operator's edits, which are applied even when a close
  // waits (the rest is not run then).
  struct Deferred {
    std::function<void()> run;
    bool evenWhenClosing = false;
  };
  std::deque<Deferred> deferred_;
};

}  // namespace vantrel
