#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "console/publishing_pace.h"
#include "console/station_timer.h"
#include "platform/clock.h"

namespace vantrel {

// When the window's three timers fire, and the catch-up rule: with meteors
// waiting, the next upload tick need not wait a whole period; it comes as
// soon as the last publication's script has ended and its check is done,
// but never sooner than kCatchUpGapMs after the previous tick began.
class TickScheduler {
 public:
  struct Tick {
    StationTimer* timer;
    std::function<void()> handler;
  };
  // The upload tick first. `runTask` runs one task under the failure rule.
  TickScheduler(StationClock& clock, std::array<Tick, 3> ticks, PublishingPace& pace, bool catchUp,
                std::function<void(const std::function<void()>&)> runTask);

  // Runs every timer that is due now, once each, earliest first. `stop`, when
  // given, is asked before each tick: a close request waits for no more than
  // the task in hand, however far the ticks are behind.
  void RunDueTimers(const std::function<bool()>& stop);
  std::optional<std::int64_t> NextDueMs() const;

  // An upload tick that began at `beganMs` has ended, having started an
  // upload script or not.
  void UploadTickBegan() { earlyTickAtMs_.reset(); }
  void UploadTickEnded(std::int64_t beganMs, bool published);

 private:
  StationClock& clock_;
  std::array<Tick, 3> ticks_;
  PublishingPace& pace_;
  bool catchUp_;
  std::function<void(const std::function<void()>&)> runTask_;
  std::optional<std::int64_t> earlyTickAtMs_;
  // While an upload check waits for its script's end: when to look again.
  std::optional<std::int64_t> checkLookAtMs_;
};

}  // namespace vantrel
