#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/control_table.h"

namespace vantrel {

// What the run loop asks of the station window: to run a task, the timers
// that are due, an operator's edit, and the close.
class StationTasks {
 public:
  virtual ~StationTasks() = default;
  virtual void RunTask(const std::function<void()>& task) = 0;
  // Runs every timer that is due now; `stop` is asked before each tick.
  virtual void RunDueTimers(const std::function<bool()>& stop) = 0;
  virtual std::optional<std::int64_t> NextDueMs() const = 0;
  virtual bool OperatorEdit(ControlId control, const std::string& text) = 0;
  // Safe to ask while a task runs.
  virtual bool AcceptsOperatorEdit(ControlId control, const std::string& text) = 0;
  virtual void Close() = 0;
  virtual void FinishClose() = 0;
};

}  // namespace vantrel
