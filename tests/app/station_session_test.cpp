/*
 * Checks how a StationSession orders edits, timers and closing, with a virtual station below it
 * and a recording host above. Tasks go in through RunInTurn; the tests then look at the form, the
 * launched scripts and what the host was told.
 */
#include "app/station_session.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/station_paths.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::VirtualStation;

// Records what the session asks of its front-end.
class RecordingHost : public SessionHost {
 public:
  void CallBackIn(std::optional<int> realMs) override { callBack = realMs; }
  void Closed() override { ++closed; }

  std::optional<int> callBack;
  int closed = 0;
};

int ExitScriptLaunches(const VirtualStation& station) {
  const auto paths = station.launcher.Paths();
  return static_cast<int>(std::count(paths.begin(), paths.end(), kExitScript));
}

class Session : public ::testing::Test {
 protected:
  Session() {
    station.LayOutStation();
    session.Attach(station.form());
  }

  VirtualStation station;
  RecordingHost host;
  // Takes references to the two members above, so it must stay below them.
  StationSession session{station.clock, 1.0, host};
};

TEST_F(Session, EditsAndACloseDuringATaskWaitForItsEnd) {
  session.RunInTurn([&] {
    session.OperatorEdit("Edit13", "7");
    EXPECT_EQ(station.form().Edit13.Text(), "0");
    // The close is refused for now but remembered: it completes when the task ends, after the edit
    // is applied.
    EXPECT_FALSE(session.RequestClose());
    EXPECT_EQ(ExitScriptLaunches(station), 0);
  });
  EXPECT_EQ(station.form().Edit13.Text(), "7");
  EXPECT_EQ(ExitScriptLaunches(station), 1);
  EXPECT_EQ(host.closed, 1);
  EXPECT_FALSE(host.callBack);
}

TEST_F(Session, AsksToBeCalledWhenTheNextTimerIsDue) {
  session.RunInTurn([&] { station.form().Start(); });
  ASSERT_TRUE(host.callBack);
  EXPECT_GT(*host.callBack, 0);
  EXPECT_TRUE(session.RequestClose());
  EXPECT_EQ(ExitScriptLaunches(station), 1);
  // Asking again after the close still gives true, but the launch count stays at one.
  EXPECT_TRUE(session.RequestClose());
  EXPECT_EQ(ExitScriptLaunches(station), 1);
}

TEST_F(Session, AClaimAlreadyTakenElsewhereKeepsTheExitScriptFromRunningTwice) {
  bool claimed = true;
  // Yields false, since claimed was already true: no launch follows.
  session.SetCloseClaim([&] { return !std::exchange(claimed, true); });
  EXPECT_TRUE(session.RequestClose());
  EXPECT_EQ(ExitScriptLaunches(station), 0);
}

}  // namespace
}  // namespace vantrel
