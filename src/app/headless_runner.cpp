#include "app/headless_runner.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "app/station.h"
#include "console/window/operator_line.h"
#include "platform/stdin_lines.h"

namespace vantrel {
namespace {

// Operator edits from stdin and work posted to the station's thread (a stop
// request), handed over as they come.
struct Inbox {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> lines;
  std::deque<std::function<void()>> work;

  void Add(std::string line) {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
    changed.notify_all();
  }
  void Post(std::function<void()> task) {
    std::lock_guard lock(mutex);
    work.push_back(std::move(task));
    changed.notify_all();
  }
};

// The station's run loop on the terminal: the session's moments and a task's
// waits are waits on the inbox, whose edits and posted work go to the session
// as they come (held back by it while a task runs).
class HeadlessHost : public LoopHost, public Waiter {
 public:
  explicit HeadlessHost(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}

  void Attach(StationLoop& loop, const ScaledClock& clock) {
    loop_ = &loop;
    clock_ = &clock;
  }

  // Until the close task has run.
  void Run() {
    while (!closed_) {
      TakeInboxUntil(due_);
      if (closed_ || !due_ || Clock::now() < *due_) continue;
      due_.reset();
      loop_->OnDue();
    }
  }

  void CallBackIn(std::optional<int> realMs) override {
    if (realMs)
      due_ = Clock::now() + std::chrono::milliseconds(*realMs);
    else
      due_.reset();
  }
  void Closed() override { closed_ = true; }
  void Post(std::function<void()> work) override { inbox_->Post(std::move(work)); }

  void Wait(std::uint32_t milliseconds) override {
    const auto end = Clock::now() + clock_->RealDuration(milliseconds);
    while (Clock::now() < end) TakeInboxUntil(end);
  }

 private:
  using Clock = std::chrono::steady_clock;

  // Waits for input until `deadline` (none: until input comes), then hands
  // what came to the session.
  void TakeInboxUntil(std::optional<Clock::time_point> deadline) {
    std::deque<std::string> edits;
    std::deque<std::function<void()>> work;
    {
      std::unique_lock lock(inbox_->mutex);
      const auto ready = [&] { return !inbox_->work.empty() || !inbox_->lines.empty(); };
      if (deadline)
        inbox_->changed.wait_until(lock, *deadline, ready);
      else
        inbox_->changed.wait(lock, ready);
      edits.swap(inbox_->lines);
      work.swap(inbox_->work);
    }
    for (const std::string& edit : edits) ApplyEdit(edit);
    for (const auto& task : work) task();
  }

  void ApplyEdit(const std::string& line) {
    if (line.empty()) return;
    const auto edit = ParseOperatorLine(line);
    if (edit && loop_->AcceptsOperatorEdit(edit->control, edit->text)) {
      loop_->OperatorEdit(edit->control, edit->text);
      return;
    }
    std::fprintf(stderr, "Vantrel: %s\n", IgnoredLineText(line).c_str());
  }

  std::shared_ptr<Inbox> inbox_;
  StationLoop* loop_ = nullptr;
  const ScaledClock* clock_ = nullptr;
  std::optional<Clock::time_point> due_;
  bool closed_ = false;
};

}  // namespace

int RunHeadless(const Options& options) {
  auto inbox = std::make_shared<Inbox>();
  HeadlessHost host(inbox);
  Station station(options, host);
  host.Attach(station.loop, station.setup.clock);
  station.stop.WatchSignals([inbox](std::function<void()> task) { inbox->Post(std::move(task)); });
  StdinLines operatorEdits([inbox](std::string line) { inbox->Add(std::move(line)); });

  const auto form = station.MakeForm(station.log, host);
  station.StartUp();
  host.Run();
  std::fflush(nullptr);
  return 0;
}

}  // namespace vantrel
