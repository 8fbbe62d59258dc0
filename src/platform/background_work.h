#pragma once

#include <functional>

namespace vantrel {

// Runs `work` on a thread of its own that nobody waits for: the program may
// end while it runs (what it uses must be its own, shared or static).
// Throws StationError when no thread can be started.
void RunInBackground(std::function<void()> work);

// Where the station runs its work with the upload server: given to it, so
// that a test may run that work inline, on the station's own thread.
class BackgroundRunner {
 public:
  virtual ~BackgroundRunner() = default;
  // Runs `work`, or starts it; throws StationError when it cannot.
  virtual void Run(std::function<void()> work) = 0;
};

}  // namespace vantrel
