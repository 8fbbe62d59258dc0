#include "console/pipeline/upload_check_tracker.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_ftp.h"

namespace vantrel {
namespace {

// Runs the work with the server at once, on the test's thread.
struct InlineRunner : BackgroundRunner {
  void Run(std::function<void()> work) override { work(); }
};

// The station as the tracker sees it: an in-memory server, the ends of the
// checks kept until the test hands them to the station's thread, and what
// the tracker told and kept, in order.
class FakeStation : public UploadCheckTracker::Mediator {
 public:
  testing::FakeFtpConnector server;
  std::optional<std::string> accountFault;  // why there is no account, when set
  std::deque<std::function<void()>> posted;
  std::vector<std::string>
      told;  // "status: …", "checked: …", "journal: …", "note: …", "failure: …"
  std::vector<std::string> kept, taken;  // the meteor and what its check found

  LocalTime Now() override { return LocalTime{} + std::chrono::hours(22); }
  UploadAccount Account() override {
    UploadAccount read;
    if (accountFault) {
      read.fault = *accountFault;
    } else {
      read.account = FtpAccount{"ftp.station.net", 21, "hubu", "s3cret"};
    }
    return read;
  }
  std::string Station() const override { return "HUBU1"; }
  std::string Night() const override { return night; }
  std::string NightSpan() const override { return "2026-12-14/15"; }
  std::unique_ptr<UploadCheckRun> RunCheck(UploadCheckRequest request,
                                           std::function<void()> ended) override {
    return std::make_unique<UploadCheckRun>(&runner_, server, request,
                                            [this, ended] { posted.push_back(ended); });
  }
  void SetStatus(StationStatus::Part part, const std::string& text) override {
    if (part == StationStatus::kUploadCheck) told.push_back("status: " + text);
  }
  void UploadChecked(const std::string& line) override { told.push_back("checked: " + line); }
  void JournalLine(const std::string& line) override { told.push_back("journal: " + line); }
  void Note(const std::string& message) override { told.push_back("note: " + message); }
  void ReportFailure(const std::string& message) override { told.push_back("failure: " + message); }
  void KeepCheck(const CheckedUpload& checked) override {
    kept.push_back(checked.meteor.number + " " + checked.found);
  }
  void CheckTaken(const CheckedUpload& checked) override {
    taken.push_back(checked.meteor.number + " " + checked.found);
  }

  // The station's thread takes what the checks posted.
  void TakePosted() {
    while (!posted.empty()) {
      const auto task = std::move(posted.front());
      posted.pop_front();
      task();
    }
  }

  std::string night = "20261214";

 private:
  InlineRunner runner_;
};

MeteorRecord Meteor(const std::string& number) {
  MeteorRecord meteor;
  meteor.number = number;
  meteor.timeDigits = "2015" + std::string(2 - number.size(), '0') + number;
  meteor.timeText = "20:15:" + meteor.timeDigits.substr(4) + " ";
  return meteor;
}

class UploadCheckTrackerTest : public ::testing::Test {
 protected:
  // Meteor `number`'s upload as it arrives on the server.
  void Arrived(const std::string& number) {
    station.server.files["HUBU150.txt"] = "snippet of " + number;
    station.server.files["HUBU150.jpg"] = "JPEG of " + number;
    station.server.times["HUBU150.jpg"] =
        "20261214210" + std::string(3 - number.size(), '0') + number;
  }
  void Check(const std::string& number) {
    tracker.Expect(Meteor(number), station.night, "snippet of " + number);
    tracker.StartIfWaiting();
  }

  FakeStation station;
  UploadCheckTracker tracker{station, true, 20};
};

// The check runs off the station's thread: what it found is kept and
// followed only once its end is taken on the station's thread.
TEST_F(UploadCheckTrackerTest, TellsAndHandsOnWhatTheCheckFoundOnceItsEndIsTaken) {
  Arrived("5");
  Check("5");
  EXPECT_TRUE(tracker.Pending());
  EXPECT_TRUE(station.taken.empty());
  station.TakePosted();
  EXPECT_FALSE(tracker.Pending());
  EXPECT_EQ(station.kept, std::vector<std::string>{"5 on the server"});
  EXPECT_EQ(station.taken, std::vector<std::string>{"5 on the server"});
  EXPECT_EQ(station.told,
            (std::vector<std::string>{"status: meteor 5 of 20:15:05 is on the server (22:00:00)",
                                      "checked: upload check: meteor 5 on the server",
                                      "journal: upload check: meteor 5 on the server"}));
  StationHealth health;
  tracker.FillHealth(health);
  EXPECT_EQ(health.lastCheckMeteor, "5");
  EXPECT_EQ(health.lastCheckOutcome, "on the server");
}

// The next meteor's check knows tonight's snippets: a stale one on the
// server is named by its meteor.
TEST_F(UploadCheckTrackerTest, ASnippetLeftOnTheServerIsNamedByItsMeteor) {
  Arrived("5");
  Check("5");
  station.TakePosted();
  Check("6");
  station.TakePosted();
  ASSERT_EQ(station.taken.size(), 2u);
  EXPECT_TRUE(station.taken[1].starts_with("6 not on the server: ")) << station.taken[1];
  EXPECT_NE(station.taken[1].find("meteor 5"), std::string::npos) << station.taken[1];
}

// A check that cannot see the server says nothing of the meteor: it stays
// pending, told once however often it is tried, until the server answers.
TEST_F(UploadCheckTrackerTest, AServerItCannotSeeHoldsTheCheckToldOnceUntilItAnswers) {
  station.server.loginFailure = FtpFailure(FtpFailure::Kind::kConnect, "connection refused");
  Arrived("5");
  Check("5");
  station.TakePosted();
  for (int again = 0; again < 3; ++again) {
    EXPECT_TRUE(tracker.Unseen());
    tracker.StartIfWaiting(true);
    station.TakePosted();
  }
  EXPECT_TRUE(tracker.Pending());
  EXPECT_TRUE(station.kept.empty());
  EXPECT_TRUE(station.taken.empty());
  EXPECT_NE(tracker.ServerHold(), "");
  auto count = [&](const std::string& start) {
    return std::count_if(station.told.begin(), station.told.end(),
                         [&](const std::string& line) { return line.starts_with(start); });
  };
  EXPECT_EQ(count("checked: upload check: meteor 5 cannot be checked: "), 1);
  EXPECT_EQ(count("failure: the upload check cannot see the upload server: "), 1);
  EXPECT_EQ(count("status: meteor 5 of 20:15:05 cannot be checked: "), 4);

  station.server.loginFailure.reset();
  station.told.clear();
  tracker.StartIfWaiting(true);
  station.TakePosted();
  EXPECT_EQ(station.taken, std::vector<std::string>{"5 on the server"});
  EXPECT_EQ(tracker.ServerHold(), "");
  ASSERT_FALSE(station.told.empty());
  EXPECT_TRUE(station.told[0].starts_with("note: the upload check sees the upload server again"))
      << station.told[0];
}

// Without an account no check can be made: the meteor is "not checked", and
// the failure is told once a night.
TEST_F(UploadCheckTrackerTest, WithoutAnAccountEachMeteorIsNotCheckedToldOnceANight) {
  station.accountFault = "C:\\Vantrel\\login.cfg is missing";
  Check("5");
  Check("6");
  EXPECT_EQ(station.taken,
            (std::vector<std::string>{"5 not checked: C:\\Vantrel\\login.cfg is missing",
                                      "6 not checked: C:\\Vantrel\\login.cfg is missing"}));
  const auto failures =
      std::count_if(station.told.begin(), station.told.end(),
                    [](const std::string& line) { return line.starts_with("failure: "); });
  EXPECT_EQ(failures, 1);
}

// An end handed over twice, or after the tracker is gone, takes nothing.
TEST_F(UploadCheckTrackerTest, AnEndTakenTwiceOrAfterTheTrackerIsGoneTakesNothing) {
  station.server.loginFailure = FtpFailure(FtpFailure::Kind::kConnect, "connection refused");
  Arrived("5");
  Check("5");
  station.TakePosted();
  station.server.loginFailure.reset();
  tracker.StartIfWaiting(true);
  const auto first = station.posted.front();
  station.TakePosted();
  ASSERT_EQ(station.taken.size(), 1u);
  first();
  EXPECT_EQ(station.taken.size(), 1u);

  auto gone = std::make_unique<UploadCheckTracker>(station, true, 20);
  gone->Expect(Meteor("6"), station.night, "snippet of 6");
  gone->StartIfWaiting();
  gone.reset();
  station.TakePosted();
  EXPECT_EQ(station.taken.size(), 1u);
}

// An account that may neither read nor ask a file's size sees the folder's
// listing only, which some servers give as paths: a file listed under a
// path is there, and what the check cannot see says nothing of the meteor.
TEST_F(UploadCheckTrackerTest, AFileListedUnderAPathIsThere) {
  Arrived("5");
  station.server.readable = false;
  station.server.sizeTold = false;
  for (const std::string under : {"", "./", "/htdocs/meteors/"}) {
    SCOPED_TRACE(under);
    station.server.listedUnder = under;
    station.taken.clear();
    Check("5");
    station.TakePosted();
    ASSERT_EQ(station.taken.size(), 1u);
    EXPECT_EQ(station.taken[0], "5 not checked: ftp.station.net does not let hubu see HUBU150.txt");
  }
}

TEST_F(UploadCheckTrackerTest, AStationThatDoesNotCheckExpectsNothing) {
  UploadCheckTracker off(station, false, 20);
  off.Expect(Meteor("5"), station.night, "snippet of 5");
  off.StartIfWaiting();
  EXPECT_FALSE(off.Pending());
  EXPECT_TRUE(station.posted.empty());
}

}  // namespace
}  // namespace vantrel
