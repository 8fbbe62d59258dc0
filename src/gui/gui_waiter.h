#pragma once

#include "platform/clock.h"

namespace vantrel {

// Blocks the station's work for a while and keeps the window painting. Input
// is held back until the task ends; timers that fall due are left to the
// station's driver, which runs them once the task is over.
class GuiWaiter : public Waiter {
 public:
  explicit GuiWaiter(double timeScale) : timeScale_(timeScale) {}
  void Wait(std::uint32_t milliseconds) override;

 private:
  double timeScale_;
};

}  // namespace vantrel
