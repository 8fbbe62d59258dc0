#pragma once

#include <functional>

namespace vantrel {

// Runs `work` on a thread of its own that nobody waits for: the program may
// end while it runs (what it uses must be its own, shared or static).
// Throws StationError when no thread can be started.
void RunInBackground(std::function<void()> work);

}  // namespace vantrel
