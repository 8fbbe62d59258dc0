#include "console/window/tick_scheduler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/station_paths.h"
#include "support/virtual_clock.h"

namespace vantrel {
namespace {

// The station as the scheduler sees it: how its publications stand, set by
// the test, and what it was asked to do, in order, at what time.
class FakeStation : public TickScheduler::Mediator {
 public:
  explicit FakeStation(testing::VirtualClock& clock) : clock_(clock) {}

  bool meteorsWait = false;
  bool underWay = false;
  bool siteUnderWay = false;
  bool lastCheckFailed = false;
  bool checkWaits = false;
  // What a publication does: true when it started an upload script.
  std::function<bool()> publishes = [] { return true; };
  std::function<void(std::int64_t, bool)> published;
  std::vector<std::string> done;  // "12.0 Timer1", "22.0 publish 12.0", "3.0 check"

  void Did(const std::string& what) { done.push_back(Seconds(clock_.ElapsedMs()) + " " + what); }
  static std::string Seconds(std::int64_t ms) {
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100);
  }

  bool MeteorsWait() const override { return meteorsWait; }
  bool PublicationUnderWay() override { return underWay || siteUnderWay; }
  bool SiteUploadUnderWay() const override { return siteUnderWay; }
  bool LastCheckFailed() const override { return lastCheckFailed; }
  bool CheckWaitsForScript() const override { return checkWaits; }
  void StartCheckIfScriptEnded() override {
    Did("check");
    checkWaits = false;
  }
  void RunTask(const std::function<void()>& task) override { task(); }
  void PublishCopied(std::int64_t tickBeganMs) override {
    Did("publish " + Seconds(tickBeganMs));
    const bool started = publishes();
    if (published) published(tickBeganMs, started);
  }

 private:
  testing::VirtualClock& clock_;
};

// The scheduler with the window's three timers; the upload tick copies the
// log and waits for it as the window's does, then publishes unless the
// scheduler holds its publication back.
struct SchedulerNight {
  explicit SchedulerNight(std::uint32_t uploadMs = 120000, std::uint32_t checkMs = 0,
                          bool catchUp = true)
      : upload(ControlId::Timer1, uploadMs, 0),
        check(ControlId::Timer2, checkMs, 0),
        clockTick(ControlId::Timer3, 0, 0),
        scheduler(clock,
                  {{{&upload, [this] { UploadTick(); }},
                    {&check, [this] { station.Did("Timer2"); }},
                    {&clockTick, [this] { station.Did("Timer3"); }}}},
                  station, catchUp) {
    station.published = [this](std::int64_t began, bool started) {
      scheduler.UploadTickEnded(began, clock.ElapsedMs(), started);
    };
  }

  void UploadTick() {
    const std::int64_t began = clock.ElapsedMs();
    station.Did("Timer1");
    scheduler.UploadTickBegan();
    clock.Wait(kScriptWaitMs);
    if (!scheduler.PublishLater(began)) station.PublishCopied(began);
  }

  // Runs the timers as the run loop does, until `endMs` of station time.
  void RunUntil(std::int64_t endMs, const std::function<void()>& before = {}) {
    for (;;) {
      const auto due = scheduler.NextDueMs();
      if (!due || *due > endMs) break;
      clock.AdvanceTo(*due);
      if (before) before();
      scheduler.RunDueTimers({});
    }
    clock.AdvanceTo(endMs);
  }

  testing::VirtualClock clock{LocalTime{}};
  FakeStation station{clock};
  StationTimer upload, check, clockTick;
  TickScheduler scheduler;
};

class TickSchedulerTest : public ::testing::Test, public SchedulerNight {
 protected:
  using SchedulerNight::SchedulerNight;
};

class TwoTimers : public TickSchedulerTest {
 protected:
  TwoTimers() : TickSchedulerTest(30000, 20000) {}
};

TEST_F(TwoTimers, FireInTheOrderTheyFallDueAndATickMissedWhileBusyComesOnce) {
  station.publishes = [] { return false; };
  RunUntil(60000);
  EXPECT_EQ(station.done, (std::vector<std::string>{
                              "20.0 Timer2", "30.0 Timer1", "40.0 publish 30.0", "40.0 Timer2",
                              "60.0 Timer1", "70.0 publish 60.0", "70.0 Timer2"}));
  // Several periods of each pass unseen: each timer comes once, earliest due
  // first, then at its next period.
  station.done.clear();
  clock.AdvanceTo(150000);
  scheduler.RunDueTimers({});
  EXPECT_EQ(station.done, (std::vector<std::string>{"150.0 Timer2", "150.0 Timer1",
                                                    "160.0 publish 150.0", "160.0 Timer2"}));
}

TEST_F(TwoTimers, AStopRequestEndsTheRunBeforeTheNextTick) {
  station.publishes = [] { return false; };
  clock.AdvanceTo(61000);
  int asked = 0;
  scheduler.RunDueTimers([&] { return ++asked > 1; });
  EXPECT_EQ(station.done, std::vector<std::string>{"61.0 Timer2"});
}

// With meteors waiting, the next upload tick comes kCatchUpGapMs after the
// publication's copy began; without, or without CatchUp, at its period.
TEST_F(TickSchedulerTest, CatchUpBringsTheNextTickSoonerOnlyWhileMeteorsWait) {
  station.meteorsWait = true;
  RunUntil(150000);
  EXPECT_EQ(station.done, (std::vector<std::string>{"120.0 Timer1", "130.0 publish 120.0",
                                                    "140.0 Timer1", "150.0 publish 140.0"}));
  station.done.clear();
  station.meteorsWait = false;
  RunUntil(300000);
  EXPECT_EQ(station.done, (std::vector<std::string>{"160.0 Timer1", "170.0 publish 160.0",
                                                    "280.0 Timer1", "290.0 publish 280.0"}));
}

class WithoutCatchUp : public TickSchedulerTest {
 protected:
  WithoutCatchUp() : TickSchedulerTest(120000, 0, false) {}
};

TEST_F(WithoutCatchUp, TheUploadTicksComeAtTheirPeriodWhateverWaits) {
  station.meteorsWait = true;
  station.underWay = true;
  RunUntil(250000);
  EXPECT_EQ(station.done, (std::vector<std::string>{"120.0 Timer1", "130.0 publish 120.0",
                                                    "240.0 Timer1", "250.0 publish 240.0"}));
}

// An early tick whose publication finds the last one under way waits for its
// end, looked for every kCatchUpLookMs; a failed check since drops it.
TEST(TickScheduler, AnEarlyTicksPublicationWaitsForTheLastOneToEndUnlessItsCheckFailed) {
  for (const bool checkFailed : {false, true}) {
    SCOPED_TRACE(checkFailed ? "the check failed" : "the check found the meteor");
    SchedulerNight night;
    night.station.meteorsWait = true;
    night.RunUntil(135000);
    night.station.underWay = true;
    night.RunUntil(152500);
    night.station.underWay = false;
    night.station.lastCheckFailed = checkFailed;
    // Dropped, the next tick comes at its period (240 s).
    night.RunUntil(checkFailed ? 239000 : 160000);
    std::vector<std::string> done = {"120.0 Timer1", "130.0 publish 120.0", "140.0 Timer1"};
    if (!checkFailed) done.push_back("153.0 publish 140.0");
    EXPECT_EQ(night.station.done, done);
  }
}

TEST_F(TickSchedulerTest, ASiteUploadInFlightPutsTheEarlyTickOffUntilItEnds) {
  station.meteorsWait = true;
  RunUntil(135000);
  station.siteUnderWay = true;
  RunUntil(143500);
  station.siteUnderWay = false;
  RunUntil(155000);
  EXPECT_EQ(station.done, (std::vector<std::string>{"120.0 Timer1", "130.0 publish 120.0",
                                                    "144.0 Timer1", "154.0 publish 144.0"}));
}

// A snapshot brings an upload tick at once; while its entry is not in the
// log copy, again kSnapshotLookMs later, kSnapshotLooks ticks in all.
TEST_F(TickSchedulerTest, ASnapshotBringsTicksUntilOnePublishesOrItsLooksAreSpent) {
  station.publishes = [] { return false; };
  clock.AdvanceTo(5000);
  scheduler.SnapshotWritten();
  RunUntil(60000);
  EXPECT_EQ(station.done,
            (std::vector<std::string>{"5.0 Timer1", "15.0 publish 5.0", "20.0 Timer1",
                                      "30.0 publish 20.0", "35.0 Timer1", "45.0 publish 35.0"}));
  station.done.clear();
  int publications = 0;
  station.publishes = [&] { return ++publications == 1; };
  clock.AdvanceTo(70000);
  scheduler.SnapshotWritten();
  RunUntil(110000);
  EXPECT_EQ(station.done, (std::vector<std::string>{"70.0 Timer1", "80.0 publish 70.0"}));
}

TEST_F(TickSchedulerTest, ACheckWaitingForItsScriptIsStartedAtTheNextLook) {
  RunUntil(2500);
  station.checkWaits = true;
  scheduler.RunDueTimers({});
  RunUntil(10000);
  EXPECT_EQ(station.done, std::vector<std::string>{"3.5 check"});
}

}  // namespace
}  // namespace vantrel
