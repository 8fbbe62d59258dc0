#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/background_work.h"

namespace vantrel {

// The station's worker threads, each running one piece of work with the
// upload server. Their owner waits for them at its end, for at most
// `endWait` of real time: the work was cancelled by then, and a server that
// does not let go holds no program's end (what such a thread still uses is
// its own).
class WorkerThreads : public BackgroundRunner {
 public:
  explicit WorkerThreads(std::chrono::milliseconds endWait = std::chrono::seconds(5))
      : endWait_(endWait) {}
  ~WorkerThreads() override { WaitIdle(endWait_); }
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Throws StationError when no thread can be started.
  void Run(std::function<void()> work) override;
  // The work started and not yet ended.
  std::size_t Running() const;
  // Waits at most `limit` for every work to end; whether all did.
  bool WaitIdle(std::chrono::milliseconds limit) const;

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t running = 0;
  };
  std::chrono::milliseconds endWait_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vantrel
