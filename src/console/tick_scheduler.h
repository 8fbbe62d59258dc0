#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace vantrel {

class TForm1;

// When the form's three timers fire, and the early upload tick: with meteors
// waiting, the next upload tick need not wait a whole period; it comes as
// soon as the running upload script has ended.
class TickScheduler {
 public:
  explicit TickScheduler(TForm1& form) : form_(form) {}

  // Runs every timer that is due now, once each, earliest first. `stop`, when
  // given, is asked before each tick: a close request waits for no more than
  // the task in hand, however far the ticks are behind.
  void RunDueTimers(const std::function<bool()>& stop);
  std::optional<std::int64_t> NextDueMs() const;

  void EarlyUploadTickAt(std::int64_t elapsedMs) { earlyTickAtMs_ = elapsedMs; }
  void CancelEarlyUploadTick() { earlyTickAtMs_.reset(); }

 private:
  TForm1& form_;
  std::optional<std::int64_t> earlyTickAtMs_;
  // While an upload is to be checked: when to look whether the check can start or has ended.
  std::optional<std::int64_t> checkLookAtMs_;
};

}  // namespace vantrel
