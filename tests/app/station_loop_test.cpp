/*
 * Drives a StationLoop on a virtual clock and checks when it runs tasks, applies edits and closes.
 * Work enters through RunInTurn, OperatorEdit, RequestClose or OnDue, and the loop answers through
 * a recording host: when to call back, work to run later, and that it closed. The second fixture
 * also plays the front-end's part, moving the clock to the moments asked for and running the
 * posted work.
 */
#include "app/station_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "console/station_paths.h"
#include "support/evening_station.h"
#include "support/message_facts.h"
#include "support/metrec_log.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::VirtualStation;

// Records what the session asks of its front-end.
class RecordingHost : public LoopHost {
 public:
  // Keeps only the latest request; an empty value means no call is wanted.
  void CallBackIn(std::optional<int> realMs) override { callBack = realMs; }
  void Closed() override { ++closed; }
  void Post(std::function<void()> work) override { posted.Post(std::move(work)); }

  PostedTasks posted;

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
    station.PostTo(session);
  }

  VirtualStation station;
  RecordingHost host;
  // Declared last because it is built from the station's clock and the host; it is therefore also
  // destroyed before them.
  StationLoop session{station.clock, 1.0, host};
};

TEST_F(Session, EditsAndACloseDuringATaskWaitForItsEnd) {
  session.RunInTurn([&] {
    session.OperatorEdit(ControlId::Edit13, "7");
    EXPECT_EQ(station.look().Text(ControlId::Edit13), "0");
    // False means the close is put off: the exit script launches only after this lambda returns.
    EXPECT_FALSE(session.RequestClose());
    EXPECT_EQ(ExitScriptLaunches(station), 0);
  });
  EXPECT_EQ(station.look().Text(ControlId::Edit13), "7");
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
  EXPECT_TRUE(session.RequestClose());
  EXPECT_EQ(ExitScriptLaunches(station), 1);
}

TEST_F(Session, AClaimAlreadyTakenElsewhereKeepsTheExitScriptFromRunningTwice) {
  bool claimed = true;
  // The exchange returns the old value, true, and the negation makes it false: the claim is
  // refused, so the close succeeds without a launch.
  session.SetCloseClaim([&] { return !std::exchange(claimed, true); });
  EXPECT_TRUE(session.RequestClose());
  EXPECT_EQ(ExitScriptLaunches(station), 0);
}

StationSettings Checked() {
  StationSettings settings;
  settings.verifyUpload = settings.journal = settings.catchUp = true;
  return settings;
}

// A night through the loop the programs run, on the virtual clock: each
// moment the session asks to be called back at comes at once.
class SessionNight : public testing::EveningStation {
 protected:
  SessionNight() : EveningStation(Checked()) {
    station.drive.Write("Vantrel/login.cfg", "host ftp.station.net\nuser hubu\npass s3cret\n");
    station.ftp.uploadFolder = station.fileSystem.HostPath("C:\\Vantrel\\upload");
    session.Attach(station.form());
    station.PostTo(session);
  }

  // Steps from call-back to call-back until none is asked for or the next lies past the end, so
  // the clock may stop short: with 5000 ms left and a call-back in 6000, it stays put.
  void RunFor(std::int64_t milliseconds) {
    const std::int64_t end = station.NowMs() + milliseconds;
    for (;;) {
      // An upload check takes no time on the virtual clock: its outcome is
      // posted before the clock goes on.
      while (station.form().Publishing().CheckRunning()) std::this_thread::yield();
      for (const auto& work : host.posted.Take()) work();
      if (!host.callBack || station.NowMs() + *host.callBack > end) break;
      // Emptied before OnDue, so that a request the session does not renew ends the loop instead
      // of being served again.
      station.clock.AdvanceTo(station.NowMs() + *std::exchange(host.callBack, std::nullopt));
      session.OnDue();
    }
  }

  RecordingHost host;
  StationLoop session{station.clock, 1.0, host};
};

TEST_F(SessionNight, PublishesEachMeteorAndTakesEachUploadChecksOutcomeInTurn) {
  std::string log = testing::LogHeader();
  for (int n = 1; n <= 3; ++n) log += testing::SporadicEntry(n, "20:0" + std::to_string(n) + ":00");
  station.drive.WriteMetRecLog(log);
  station.ftp.lost = {2};
  session.RunInTurn([&] { station.form().Start(); });
  RunFor(15 * 60000);
  // Meteor 2 is found missing, then on, before meteor 3 gets its verdict.
  EXPECT_EQ(testing::CheckVerdicts(station.view.checks),
            (std::vector<std::string>{"1 on", "2 missing", "2 on", "3 on"}));
  EXPECT_EQ(station.look().Text(ControlId::Edit13), "3");
  // An edit while nothing runs is taken at once, and the close ends the session.
  session.OperatorEdit(ControlId::Edit13, "2");
  EXPECT_EQ(station.look().Text(ControlId::Edit13), "2");
  EXPECT_TRUE(session.RequestClose());
  EXPECT_EQ(ExitScriptLaunches(station), 1);
}

}  // namespace
}  // namespace vantrel
