#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "console/task_poster.h"

namespace vantrel {

// Work posted from any thread, kept until the station's thread takes it.
class PostedTasks : public TaskPoster {
 public:
  void Post(std::function<void()> task) override {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  std::deque<std::function<void()>> Take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(tasks_, {});
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace vantrel
