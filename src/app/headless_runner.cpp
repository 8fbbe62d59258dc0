#include "app/headless_runner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "app/headless_view.h"
#include "app/station_parts.h"
#include "app/station_session.h"
#include "console/station_paths.h"
#include "platform/stdin_lines.h"
#include "platform/stop_signals.h"

namespace vantrel {
namespace {

// Operator edits from stdin and the stop request, handed to the station's thread.
struct Inbox {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> lines;
  bool stop = false;
};

// Closing launches the exit script exactly once, from whichever thread gets
// there first.
std::atomic<bool> exitScriptClaimed{false};

// A second stop request ends the program at once.
void CloseAtOnce(Launcher& emergencyLauncher) {
  if (!exitScriptClaimed.exchange(true)) {
    try {
      emergencyLauncher.Launch(kExitScript, "C:\\");
      std::fprintf(stderr, "Vantrel: a second signal: closing at once; %s launched\n", kExitScript);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "Vantrel: %s\n", error.what());
    }
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

// The station's run loop on the terminal: the session's moments and a task's
// waits are waits on the inbox, which hands operator edits and the stop request
// to the session as they come (held back by it while a task runs).
class HeadlessHost : public SessionHost, public Waiter {
 public:
  HeadlessHost(ScaledClock& clock, double timeScale, std::shared_ptr<Inbox> inbox)
      : clock_(clock), inbox_(std::move(inbox)), session_(clock, timeScale, *this) {}

  StationSession& Session() { return session_; }

  // Until the close task has run.
  void Run() {
    while (!closed_) {
      TakeInboxUntil(due_);
      if (closed_ || !due_ || Clock::now() < *due_) continue;
      due_.reset();
      session_.OnDue();
    }
  }

  void CallBackIn(std::optional<int> realMs) override {
    if (realMs)
      due_ = Clock::now() + std::chrono::milliseconds(*realMs);
    else
      due_.reset();
  }
  void Closed() override { closed_ = true; }

  void Wait(std::uint32_t milliseconds) override {
    const auto end = Clock::now() + clock_.RealDuration(milliseconds);
    while (Clock::now() < end) TakeInboxUntil(end);
  }

 private:
  using Clock = std::chrono::steady_clock;

  // Waits for input until `deadline` (none: until input comes), then hands
  // what came to the session.
  void TakeInboxUntil(std::optional<Clock::time_point> deadline) {
    std::deque<std::string> edits;
    bool stop = false;
    {
      std::unique_lock lock(inbox_->mutex);
      const auto ready = [&] { return (inbox_->stop && !stopTaken_) || !inbox_->lines.empty(); };
      if (deadline)
        inbox_->changed.wait_until(lock, *deadline, ready);
      else
        inbox_->changed.wait(lock, ready);
      edits.swap(inbox_->lines);
      stop = inbox_->stop && !stopTaken_;
      if (stop) stopTaken_ = true;
    }
    for (const std::string& edit : edits) ApplyEdit(edit);
    if (stop && session_.RequestClose()) closed_ = true;
  }

  void ApplyEdit(const std::string& line) {
    if (line.empty()) return;
    const auto equals = line.find('=');
    if (equals != std::string::npos) {
      const auto control = FindControlId(std::string_view(line).substr(0, equals));
      const std::string text = line.substr(equals + 1);
      if (control && session_.Form().AcceptsOperatorEdit(*control, text)) {
        session_.OperatorEdit(*control, text);
        return;
      }
    }
    std::fprintf(stderr,
                 "Vantrel: ignored \"%s\": expected an edit box and its text (Edit13=2) or "
                 "CheckBox1=0 or CheckBox1=1\n",
                 line.c_str());
  }

  ScaledClock& clock_;
  std::shared_ptr<Inbox> inbox_;
  StationSession session_;
  std::optional<Clock::time_point> due_;
  bool stopTaken_ = false;
  bool closed_ = false;
};

}  // namespace

int RunHeadless(const Options& options) {
  StationParts parts(options);
  auto emergencyLauncher = std::make_shared<HostLauncher>(parts.drive, parts.options.batchRunner);
  auto inbox = std::make_shared<Inbox>();
  WatchStopSignals(
      [inbox] {
        std::lock_guard lock(inbox->mutex);
        inbox->stop = true;
        inbox->changed.notify_all();
      },
      [emergencyLauncher] { CloseAtOnce(*emergencyLauncher); });
  StdinLines operatorEdits([inbox](std::string line) {
    std::lock_guard lock(inbox->mutex);
    inbox->lines.push_back(std::move(line));
    inbox->changed.notify_all();
  });

  HeadlessView view(parts.clock, stdout, stderr);
  HeadlessHost host(parts.clock, options.timeScale, inbox);
  StationSession& session = host.Session();
  session.SetCloseClaim([] { return !exitScriptClaimed.exchange(true); });
  auto form = parts.MakeForm(view, &host);
  session.Attach(*form);
  parts.TellStartNotes(*form, view);
  session.RunInTurn([&] { parts.StartUp(*form); });
  host.Run();
  std::fflush(nullptr);
  return 0;
}

}  // namespace vantrel
