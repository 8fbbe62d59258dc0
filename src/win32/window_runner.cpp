#include "win32/window_runner.h"

#include "app/headless_runner.h"

namespace vantrel {

int RunWin32Window(const Options& options) {
  return RunHeadless(options);
}

}  // namespace vantrel
