#pragma once

#include <functional>

namespace vantrel {

// Hands work to the station's thread from any thread: it runs there as a
// task of its own, after the task in hand.
class TaskPoster {
 public:
  virtual ~TaskPoster() = default;
  virtual void Post(std::function<void()> task) = 0;
};

}  // namespace vantrel
