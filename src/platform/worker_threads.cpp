#include "platform/worker_threads.h"

#include <utility>

namespace vantrel {

void WorkerThreads::Run(std::function<void()> work) {
  {
    const std::lock_guard lock(state_->mutex);
    ++state_->running;
  }
  // The count ends once the work and what it holds are gone, whether its
  // thread started or not.
  const std::shared_ptr<void> ending(nullptr, [state = state_](void*) {
    {
      const std::lock_guard lock(state->mutex);
      --state->running;
    }
    state->ended.notify_all();
  });
  RunInBackground([ending, work = std::move(work)]() mutable {
    work();
    work = nullptr;
  });
}

std::size_t WorkerThreads::Running() const {
  const std::lock_guard lock(state_->mutex);
  return state_->running;
}

bool WorkerThreads::WaitIdle(std::chrono::milliseconds limit) const {
  std::unique_lock lock(state_->mutex);
  return state_->ended.wait_for(lock, limit, [this] { return state_->running == 0; });
}

}  // namespace vantrel
