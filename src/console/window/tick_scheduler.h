#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "console/window/station_timer.h"
#include "platform/clock.h"

namespace vantrel {

// When the window's three timers fire, and the catch-up rule: with meteors
// waiting, the next upload tick need not wait a whole period. It begins
// kCatchUpGapMs after the previous tick began, while the last publication
// may still be under way, so that its log copy and wait overlap that
// publication's end; its own publication then waits for the last one to
// end. Two publications are never sooner than kCatchUpGapMs apart.
class TickScheduler {
 public:
  struct Tick {
    StationTimer* timer;
    std::function<void()> handler;
  };
  // What the scheduler asks of the station: how its publications stand, and
  // to run the ticks.
  class Mediator {
   public:
    virtual ~Mediator() = default;
    // Meteors waited after the last upload tick: in the log copy, or to be
    // published again.
    virtual bool MeteorsWait() const = 0;
    // The last publication is under way (its upload script runs, or its
    // check is pending), or a site upload is in flight: the next waits.
    virtual bool PublicationUnderWay() = 0;
    // A file of the web site's own (the status, the report) goes up now.
    virtual bool SiteUploadUnderWay() const = 0;
    // The last check found its meteor not on the server.
    virtual bool LastCheckFailed() const = 0;
    // An upload check waits for its script's end to start.
    virtual bool CheckWaitsForScript() const = 0;
    // Starts that check once the script has ended.
    virtual void StartCheckIfScriptEnded() = 0;
    // Runs one task under the failure rule.
    virtual void RunTask(const std::function<void()>& task) = 0;
    // Publishes from the log copy of the upload tick that began at
    // `tickBeganMs`, once the last publication has ended.
    virtual void PublishCopied(std::int64_t tickBeganMs) = 0;
  };
  // The upload tick first.
  TickScheduler(StationClock& clock, std::array<Tick, 3> ticks, Mediator& station, bool catchUp);

  // Runs every timer that is due now, once each, earliest first. `stop`, when
  // given, is asked before each tick: a close request waits for no more than
  // the task in hand, however far the ticks are behind.
  void RunDueTimers(const std::function<bool()>& stop);
  std::optional<std::int64_t> NextDueMs() const;

  void UploadTickBegan() { earlyTickAtMs_.reset(); }
  // MetRec wrote a snapshot: an upload tick now, as an early one; while the
  // ticks it brings publish nothing (the snapshot's entry not yet in the log
  // copy), again kSnapshotLookMs later, kSnapshotLooks times in all.
  void SnapshotWritten();
  // The upload tick that began at `beganMs` has copied the log and waited:
  // true when its publication is to wait (with CatchUp, while the last one
  // is under way or began less than kCatchUpGapMs ago); the scheduler then
  // runs it.
  bool PublishLater(std::int64_t beganMs);
  // The upload tick that began at `beganMs` has ended, having started an
  // upload script or not; its publication began at `publishingBeganMs`.
  void UploadTickEnded(std::int64_t beganMs, std::int64_t publishingBeganMs, bool published);

 private:
  struct WaitingPublication {
    std::int64_t tickBeganMs;
    bool earlyTick;
  };
  // A tick that waits to publish, when the last publication has ended.
  bool RunWaitingPublication();
  // The last publication is under way, or began less than kCatchUpGapMs ago.
  bool MustWait();

  StationClock& clock_;
  std::array<Tick, 3> ticks_;
  Mediator& station_;
  bool catchUp_;
  std::optional<std::int64_t> earlyTickAtMs_;
  bool earlyTickRuns_ = false;
  std::optional<WaitingPublication> waiting_;
  std::optional<std::int64_t> lastPublicationMs_;
  // While an upload check waits for its script's end, or a publication for
  // the last one's: when to look again (a script's end comes with no event).
  std::optional<std::int64_t> lookAtMs_;
  int snapshotLooks_ = 0;  // the upload ticks a snapshot still brings
};

}  // namespace vantrel
