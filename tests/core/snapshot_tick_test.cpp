// [Upload] OnSnapshot=1: MetRec's snapshot brings the upload tick, and the
// log copy's wait ends with its script.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/window/snapshot_watch.h"
#include "support/evening_station.h"
#include "support/metrec_log.h"

namespace vantrel {
namespace {

constexpr const char* kUploadScriptPath = "C:\\Vantrel\\FTP_Sidral.bat";

StationSettings OnSnapshot(bool on = true) {
  StationSettings settings;
  settings.onSnapshot = on;
  settings.catchUp = true;
  settings.uploadPeriodSeconds = 30;
  return settings;
}

class SnapshotTickTest : public testing::EveningStation {
 protected:
  explicit SnapshotTickTest(StationSettings settings = OnSnapshot()) : EveningStation(settings) {
    WriteLog(testing::LogHeader());  // MetRec's log of tonight, no meteor yet
  }

  // MetRec logs a meteor at `clock` (hh:mm:ss, the station's time now),
  // its snapshot first; the watch tells of the snapshot when `told`.
  void MetRecLogs(int number, const std::string& clock, bool told = true) {
    std::string digits = clock;
    digits.erase(5, 1);
    digits.erase(2, 1);
    log_ += testing::SporadicEntry(number, clock);
    WriteLog(testing::LogHeader() + log_);
    if (told) station.folderWatch.Written(digits + ".bmp");
  }
  std::vector<std::int64_t> UploadLaunches() {
    std::vector<std::int64_t> at;
    for (const auto& launch : station.launcher.launches)
      if (launch.path == kUploadScriptPath) at.push_back(launch.atMs);
    return at;
  }
  std::string log_;
};

TEST_F(SnapshotTickTest, AMeteorGoesUpAsSoonAsItsSnapshotIsWritten) {
  StartNight();
  EXPECT_EQ(station.folderWatch.watched,
            station.fileSystem.HostPath("c:\\metrec\\data\\20261214\\"));
  station.RunFor(5 * 60000 + 12000 - station.NowMs());  // 20:05:12, between two ticks
  MetRecLogs(1, "20:05:12");
  station.RunFor(2000);
  ASSERT_EQ(UploadLaunches().size(), 1u);
  EXPECT_LE(UploadLaunches()[0] - (5 * 60000 + 12000), 500) << "within the log copy's run";
}

// Another name written into the folder brings no tick.
TEST_F(SnapshotTickTest, OnlyASnapshotsNameBringsATick) {
  for (const char* name : {"201530.bmp", "201530.BMP"}) EXPECT_EQ(SnapshotTimeDigits(name), "201530");
  for (const char* name : {"201530.jpg", "20153.bmp", "2015301.bmp", "2o1530.bmp", "metrec.log"})
    EXPECT_EQ(SnapshotTimeDigits(name), "") << name;
}

// The snapshot is written before its entry: the entry is looked for again a
// few seconds later, a bounded number of times.
TEST_F(SnapshotTickTest, AnEntryThatComesAfterItsSnapshotIsLookedForAgain) {
  StartNight();
  station.RunFor(5 * 60000 + 12000 - station.NowMs());
  station.folderWatch.Written("200512.bmp");
  station.RunFor(3000);
  EXPECT_TRUE(UploadLaunches().empty());
  MetRecLogs(1, "20:05:15", false);
  station.RunFor(4000);
  ASSERT_EQ(UploadLaunches().size(), 1u);
  EXPECT_LE(UploadLaunches()[0], 5 * 60000 + 12000 + 5500);
}

// One publication at a time: a snapshot written while an upload script
// runs waits for its end, and never starts a second script beside it.
TEST_F(SnapshotTickTest, ASnapshotWhileAScriptRunsWaitsForItsEnd) {
  station.launcher.runsForMs[kUploadScriptPath] = 20000;
  StartNight();
  station.RunFor(5 * 60000 + 12000 - station.NowMs());
  MetRecLogs(1, "20:05:12");
  station.RunFor(2000);
  MetRecLogs(2, "20:05:14");
  station.RunFor(60000);
  const auto at = UploadLaunches();
  ASSERT_EQ(at.size(), 2u);
  EXPECT_GE(at[1], at[0] + 20000);
  EXPECT_LE(at[1], at[0] + 20000 + 5000) << "as soon as the first has ended";
}

class PeriodOnlyTest : public SnapshotTickTest {
 protected:
  PeriodOnlyTest() : SnapshotTickTest(OnSnapshot(false)) {}
};

// Without the setting, the window behaves as before: the tick comes at its
// period, and the log copy is waited for 10 s.
TEST_F(PeriodOnlyTest, WithoutTheSettingTheTickComesAtItsPeriod) {
  StartNight();
  EXPECT_TRUE(station.folderWatch.watched.empty());
  station.RunFor(5 * 60000 + 12000 - station.NowMs());
  MetRecLogs(1, "20:05:12");
  station.RunFor(60000);
  ASSERT_EQ(UploadLaunches().size(), 1u);
  EXPECT_GE(UploadLaunches()[0] - (5 * 60000 + 12000), 10000);
}

// A folder the system cannot watch is told once; the period's ticks go on.
TEST_F(SnapshotTickTest, AFolderThatCannotBeWatchedIsToldOnce) {
  station.folderWatch.refusal = "No space left on device";
  StartNight();
  station.RunFor(10 * 60000);
  const auto told = std::count_if(station.view.notes.begin(), station.view.notes.end(),
                                  [](const std::string& note) {
                                    return note.find("cannot be watched for MetRec's snapshots") !=
                                           std::string::npos;
                                  });
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace vantrel
