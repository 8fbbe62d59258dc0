#include "console/pipeline/site_uploads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_ftp.h"

namespace vantrel {
namespace {

struct InlineRunner : BackgroundRunner {
  void Run(std::function<void()> work) override { work(); }
};

// The station as the site uploads see it: its time and whether a meteor's
// publication is under way, set by the test; an in-memory server; the ends
// of the uploads kept until the test hands them to the station's thread.
class FakeStation : public SiteUploads::Mediator {
 public:
  testing::FakeFtpConnector server;
  std::int64_t nowMs = 0;
  bool publishing = false;
  bool onThreads = false;  // the uploads run on threads of their own
  std::optional<std::string> accountFault;
  std::deque<std::function<void()>> posted;
  std::vector<std::string> notes, journal;
  std::string failing;  // the status line's part

  std::int64_t ElapsedMs() override { return nowMs; }
  std::string StationName() const override { return "HUBU1"; }
  bool PublicationUnderWay() override { return publishing; }
  std::function<std::string()> SiteFileMaker(SiteFile file) override {
    // What is known is taken now; the file is made as it goes up.
    const std::string made =
        (file == SiteFile::kStatus ? "status at " : "report at ") + std::to_string(nowMs / 1000);
    return [made] { return made; };
  }
  UploadAccount Account() override {
    UploadAccount read;
    if (accountFault)
      read.fault = *accountFault;
    else
      read.account = FtpAccount{"ftp.station.net", 21, "hubu", "s3cret"};
    return read;
  }
  std::unique_ptr<FtpRun<SiteUploadOutcome>> RunWithServer(
      const FtpAccount& account, std::chrono::seconds timeout, FtpRun<SiteUploadOutcome>::Work work,
      FtpRun<SiteUploadOutcome>::Unopened unopened, std::function<void()> ended) override {
    std::function<void()> post;
    if (ended) {
      post = [this, ended] {
        const std::lock_guard lock(mutex_);
        posted.push_back(ended);
      };
    }
    return std::make_unique<FtpRun<SiteUploadOutcome>>(onThreads ? nullptr : &runner_, server,
                                                       account, timeout, std::move(work),
                                                       std::move(unopened), std::move(post));
  }
  void Note(const std::string& message) override { notes.push_back(message); }
  void JournalLine(const std::string& line) override { journal.push_back(line); }
  void SiteUploadFailing(const std::string& text) override { failing = text; }

  void TakePosted() {
    std::deque<std::function<void()>> tasks;
    {
      const std::lock_guard lock(mutex_);
      tasks.swap(posted);
    }
    for (const auto& task : tasks) task();
  }
  std::optional<std::string> OnServer(const std::string& name) { return server.writes->File(name); }
  std::size_t Stored(const std::string& name) {
    const auto requests = server.writes->Requests();
    return static_cast<std::size_t>(
        std::count(requests.begin(), requests.end(), "STOR " + name + ".tmp"));
  }

 private:
  InlineRunner runner_;
  std::mutex mutex_;
};

StationSettings BothUp() {
  StationSettings settings;
  settings.statusUpload = true;
  settings.reportUpload = true;
  return settings;
}

class SiteUploadsAlone : public ::testing::Test {
 protected:
  // A turn after a task at `ms`, as the window gives one, and its end taken.
  void TurnAt(std::int64_t ms) {
    station.nowMs = ms;
    uploads.TakeTurn();
    station.TakePosted();
  }

  FakeStation station;
  SiteUploads uploads{station, BothUp()};
};

constexpr std::int64_t kMinute = 60000;

TEST_F(SiteUploadsAlone, TheStatusGoesUpAtStartAndEachPeriodTheReportAfterAPublication) {
  uploads.Begin();
  TurnAt(0);
  EXPECT_EQ(station.OnServer("HUBU1_status.json"), "status at 0");
  EXPECT_FALSE(station.OnServer("HUBU1_status.json.tmp"));
  TurnAt(9 * kMinute);
  EXPECT_EQ(station.Stored("HUBU1_status.json"), 1u);
  TurnAt(10 * kMinute);
  EXPECT_EQ(station.OnServer("HUBU1_status.json"), "status at 600");

  // The report at the next turn after a publication, then at most every
  // kReportGapMs however many meteors go up.
  uploads.Published();
  TurnAt(11 * kMinute);
  EXPECT_EQ(station.OnServer("HUBU1_report.html"), "report at 660");
  for (const std::int64_t minute : {12, 15, 20}) {
    uploads.Published();
    TurnAt(minute * kMinute);
  }
  EXPECT_EQ(station.Stored("HUBU1_report.html"), 1u);
  uploads.Published();
  TurnAt(21 * kMinute);
  EXPECT_EQ(station.OnServer("HUBU1_report.html"), "report at 1260");
  EXPECT_TRUE(station.notes.empty());
}

// A site upload never starts while a meteor's publication is under way; it
// goes up at the first turn after.
TEST_F(SiteUploadsAlone, NoneStartsWhileAPublicationIsUnderWay) {
  uploads.Begin();
  station.publishing = true;
  TurnAt(0);
  uploads.TakeTickTurn();
  EXPECT_EQ(station.Stored("HUBU1_status.json"), 0u);
  station.publishing = false;
  station.nowMs = 30000;
  uploads.TakeTickTurn();
  station.TakePosted();
  EXPECT_EQ(station.OnServer("HUBU1_status.json"), "status at 30");
}

// A failure is told once, shown while it lasts, tried again at its next time
// (a server that is down is not hammered), and its end is told.
TEST_F(SiteUploadsAlone, AFailureIsToldOnceTriedAtItsNextTimeAndItsEndTold) {
  station.server.writes->refusal = "552 Quota exceeded.";
  uploads.Begin();
  TurnAt(0);
  TurnAt(kMinute);
  TurnAt(10 * kMinute);
  EXPECT_EQ(station.Stored("HUBU1_status.json"), 2u);
  ASSERT_EQ(station.notes.size(), 1u);
  EXPECT_TRUE(station.notes[0].starts_with("the status upload failed: ")) << station.notes[0];
  EXPECT_NE(station.notes[0].find("552 Quota exceeded."), std::string::npos);
  EXPECT_TRUE(station.failing.starts_with("status upload failed: ")) << station.failing;

  station.server.writes->refusal.reset();
  TurnAt(20 * kMinute);
  EXPECT_EQ(station.notes.back(), "the status upload works again");
  EXPECT_EQ(station.failing, "");
}

TEST_F(SiteUploadsAlone, WithoutAnAccountNothingGoesUpAndWhyIsToldOnce) {
  station.accountFault = "C:\\Vantrel\\login.cfg is missing";
  uploads.Begin();
  TurnAt(0);
  TurnAt(10 * kMinute);
  EXPECT_EQ(station.server.opens, 0);
  EXPECT_EQ(station.notes,
            std::vector<std::string>{"the status upload failed: C:\\Vantrel\\login.cfg is missing; "
                                     "it is tried again later, and publishing goes on"});
}

// Past two periods without the status, it is told once and goes up before
// the next meteor: a tick does not make it give way.
TEST_F(SiteUploadsAlone, AStatusOverdueIsToldOnceAndDoesNotGiveWay) {
  station.onThreads = true;
  uploads.Begin();
  station.publishing = true;
  TurnAt(0);
  TurnAt(21 * kMinute);
  EXPECT_TRUE(station.notes.empty());
  station.publishing = false;
  station.server.writes->Hold(true);
  station.nowMs = 21 * kMinute;
  uploads.TakeTurn();
  EXPECT_TRUE(uploads.Running());
  EXPECT_FALSE(uploads.GiveWay());
  ASSERT_EQ(station.notes.size(), 1u);
  EXPECT_EQ(station.notes[0],
            "the status has not gone up for 21 minutes; it now goes up before the next meteor");
  EXPECT_EQ(station.failing, "the status has not gone up for 21 minutes");
  station.server.writes->Hold(false);
  while (uploads.Running()) std::this_thread::yield();
  station.TakePosted();
  EXPECT_EQ(station.failing, "");
}

// A status in its time gives way to the tick: cancelled, it goes up at a
// turn to come, and the cancel is no failure.
TEST_F(SiteUploadsAlone, AStatusInItsTimeGivesWayAndGoesUpLater) {
  station.onThreads = true;
  uploads.Begin();
  station.server.writes->Hold(true);
  station.nowMs = 0;
  uploads.TakeTurn();
  ASSERT_TRUE(uploads.Running());
  EXPECT_TRUE(uploads.GiveWay());
  EXPECT_FALSE(uploads.Running());
  station.server.writes->Hold(false);
  station.TakePosted();
  EXPECT_TRUE(station.notes.empty());
  station.onThreads = false;
  TurnAt(30000);
  EXPECT_EQ(station.OnServer("HUBU1_status.json"), "status at 30");
}

// At close the status goes up once more, waited for; a failure then is kept
// in the journal only, and nothing goes up after.
TEST_F(SiteUploadsAlone, AtCloseTheStatusGoesUpOnceMoreAndNothingAfter) {
  uploads.Begin();
  TurnAt(0);
  station.nowMs = 5 * kMinute;
  uploads.AtClose();
  EXPECT_EQ(station.OnServer("HUBU1_status.json"), "status at 300");
  uploads.Published();
  TurnAt(30 * kMinute);
  EXPECT_EQ(station.Stored("HUBU1_status.json"), 2u);
  EXPECT_EQ(station.Stored("HUBU1_report.html"), 0u);

  FakeStation refused;
  refused.server.writes->refusal = "552 Quota exceeded.";
  SiteUploads closing(refused, BothUp());
  closing.AtClose();
  ASSERT_EQ(refused.journal.size(), 1u);
  EXPECT_TRUE(refused.journal[0].starts_with("the status upload at close failed: "));
  EXPECT_TRUE(refused.notes.empty());
}

}  // namespace
}  // namespace vantrel
