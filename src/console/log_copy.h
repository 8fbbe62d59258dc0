#pragma once

#include <cstdint>

#include "console/told_once.h"
#include "platform/launcher.h"
#include "platform/local_time.h"

namespace vantrel {

class TForm1;

// The log-copy script, started at each upload tick. One that has not ended
// is not started once more: hung ones would pile up, one per tick. The copy
// is then read as it stands, and the operator is told once per run.
class LogCopy {
 public:
  explicit LogCopy(TForm1& form) : form_(form) {}

  void Launch();

 private:
  TForm1& form_;
  LaunchId last_ = 0;
  LocalTime start_{};
  std::int64_t startMs_ = 0;
  ToldOnce told_;
};

}  // namespace vantrel
