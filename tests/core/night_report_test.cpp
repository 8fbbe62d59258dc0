/*
 * Checks the night's HTML report, from its figures to the page that a running station writes. Some
 * tests fill a NightReport by hand, from ledger steps or from journal files, turn it into HTML and
 * search the text for the markup expected. Others drive a VirtualStation by its timer ticks and
 * read the page back from its drive. The last ones turn a report into the copy for the web site,
 * either in one call or as a draft that another thread finishes. Since the searches are for
 * literal markup, a change to the page's tags or attributes has to be made here too.
 */
#include "publish/night_report.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

#include "console/records/meteor_record_line.h"
#include "console/records/night_report_writer.h"
#include "console/records/published_meteors.h"
#include "platform/atomic_file.h"
#include "support/memory_drive.h"
#include "support/meteor_records.h"
#include "support/metrec_log.h"
#include "support/snapshot_bmp.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::VirtualStation;

// Counts the places where part begins, overlapping ones included, because each search starts one
// character after the last find: "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(NightReport, NightHoursRunFromTheEveningToTheMorningWithoutGaps) {
  // The hours are ordered as a night, not as numbers: 22, 1 and 18 give 18 up to 23, then 0 and 1,
  // with the hours between them filled in. The unreadable "0x0000" neither widens the range nor
  // stops the reading.
  EXPECT_EQ(NightHours({"223000", "013000", "180000", "0x0000"}),
            (std::vector<int>{18, 19, 20, 21, 22, 23, 0, 1}));
  EXPECT_EQ(NightHours({"031500"}), std::vector<int>{3});
  // A night without times has no hours at all, rather than a default range.
  EXPECT_TRUE(NightHours({}).empty());
}

TEST(NightReport, LinksAreRelativeOnTheSameDriveAndFileUrlsOtherwise) {
  // Drive letters are compared without regard to letter case, so c: and C: are one drive. From
  // journal the link climbs two folders to the root, then goes down into metrec.
  EXPECT_EQ(LinkFromFolder("C:\\Vantrel\\journal\\", "c:\\metrec\\data\\20261214\\010937.bmp"),
            "../../metrec/data/20261214/010937.bmp");
  // Folder names also match in either letter case: vantrel is taken for Vantrel, so the link
  // climbs one folder only. The blank must become %20 to stand in a URL.
  EXPECT_EQ(LinkFromFolder("C:\\Vantrel\\journal\\", "C:\\vantrel\\snaps\\a b.bmp"),
            "../snaps/a%20b.bmp");
  // No relative path leads from one drive to another, so the link has to name the drive.
  EXPECT_EQ(LinkFromFolder("C:\\Vantrel\\journal\\", "D:\\MetRec\\data\\20261214\\010937.bmp"),
            "file:///D:/MetRec/data/20261214/010937.bmp");
}

TEST(NightReport, ShowsTotalsABarPerHourStackedByShowerAndTheMeteors) {
  NightReport report;
  report.station = "HUBU1";
  report.nightSpan = "2026-12-14/15";
  report.version = "1.0";
  report.writtenAt = "2026-12-15 03:00:00";
  for (const auto& [n, time, shower] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{"1", "21:05:00", "SPO"},
                                                                      {"2", "21:40:00", "GEM"},
                                                                      {"3", "21:50:00", "GEM"},
                                                                      {"4", "23:10:00", "SPO"},
                                                                      {"5", "01:20:00", "GEM"}})
    report.published.push_back({testing::RecordedMeteor(n, time, shower), "../x.bmp", ""});
  report.waiting = 3;
  report.failedWaiting = 1;
  report.events = {"02:00:00 failure: Disk full.", "01:00:00 note: something"};
  const std::string html = NightReportHtml(report);
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(html.find("<title>Night 2026-12-14/15 at station HUBU1</title>"), std::string::npos);
  // The meteors fall in hours 21, 23 and 1 only; the empty hours 22 and 0 still get a group, so
  // that the time axis has no holes.
  EXPECT_EQ(Count(html, "<g class=\"hour\""), 5);  // 21, 22, 23, 0, 1
  EXPECT_NE(html.find("data-hour=\"21\" data-total=\"3\""), std::string::npos);
  EXPECT_NE(html.find("data-hour=\"22\" data-total=\"0\""), std::string::npos);
  // Hour 21 holds one SPO and two GEM, hence a total of 3 above and a GEM part of 2 here.
  EXPECT_NE(html.find("data-shower=\"GEM\" data-count=\"2\""), std::string::npos);
  EXPECT_EQ(Count(html, "<tr class=\"meteor\">"), 5);
  EXPECT_NE(html.find("id=\"waiting\"><b>3</b>"), std::string::npos);
  EXPECT_NE(html.find("16.9\u00B0"), std::string::npos);  // the log's degree byte, in UTF-8
  // The failure of 02:00:00 stands above the note of 01:00:00, as in the list given to the report:
  // the page does not put events in order of time.
  EXPECT_LT(html.find("Disk full"), html.find("something"));
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // The page must work without a network. The search is for the bare letters, so even a namespace
  // URL on the chart's svg element would fail here.
  EXPECT_EQ(html.find("http"), std::string::npos);
}

TEST(NightReport, AMeteorNumberedBelowTheOneBeforeBeginsARestartedLog) {
  NightReport report;
  for (const auto& [n, time] : std::vector<std::pair<std::string, std::string>>{
           {"8", "21:05:00"}, {"9", "21:06:00"}, {"1", "23:00:00"}, {"2", "23:01:00"}})
    report.published.push_back({testing::RecordedMeteor(n, time, "SPO"), "x.bmp", ""});
  const std::string html = NightReportHtml(report);
  // The numbers 8, 9, 1, 2 fall once, from 9 to 1, so one restart row is expected; the two
  // comparisons below place it between those meteors.
  EXPECT_EQ(Count(html, "<tr class=\"restart\">"), 1);
  EXPECT_LT(html.find("<td>9</td>"), html.find("<tr class=\"restart\">"));
  EXPECT_LT(html.find("<tr class=\"restart\">"), html.find("<td>1</td>"));
}

// The ledger's steps of a night in which meteor 8 was uploaded again after a
// check did not find it, and MetRec's log was restarted after meteor 9.
TEST(NightReport, CountsMeteorsNotUploadsWithTheirDelays) {
  // The clock is the station's time, as the ledger writes it, while the meteor's time is UT. The
  // two differ by the offset given to PublishedMeteors.
  const auto step = [](const std::string& clock, LedgerStep kind, const std::string& n,
                       const std::string& time, const std::string& detail = "") {
    return LedgerEntry{clock, kind, testing::RecordedMeteor(n, time, "SPO"), detail};
  };
  const std::vector<LedgerEntry> steps = {
      step("22:05:40", LedgerStep::kIntended, "8", "21:05:00"),
      step("22:05:40", LedgerStep::kLaunched, "8", "21:05:00", "process 9, started x"),
      step("22:05:52", LedgerStep::kChecked, "8", "21:05:00", "not on the server: missing"),
      step("22:06:10", LedgerStep::kIntended, "9", "21:06:00"),
      step("22:06:10", LedgerStep::kFailed, "9", "21:06:00", "disk full"),
      step("22:07:00", LedgerStep::kIntended, "8", "21:05:00"),
      step("22:07:00", LedgerStep::kLaunched, "8", "21:05:00", "process 10, started x"),
      step("22:08:30", LedgerStep::kChecked, "8", "21:05:00", "on the server"),
      step("22:09:00", LedgerStep::kIntended, "9", "21:06:00"),
      step("22:09:00", LedgerStep::kLaunched, "9", "21:06:00", "process 11, started x"),
      step("22:09:20", LedgerStep::kChecked, "9", "21:06:00", "not checked: no answer"),
      // After midnight UT: the meteor at 23:59:50 UT, launched at 00:00:20 UT.
      step("01:00:20", LedgerStep::kIntended, "1", "23:59:50"),
      step("01:00:20", LedgerStep::kLaunched, "1", "23:59:50", "process 12, started x"),
  };
  NightReport report;
  report.published = PublishedMeteors(steps, 60);  // the station an hour ahead of UT
  report.checked = true;
  // Thirteen steps come down to three meteors, in the order of their first steps. The test stops
  // here if that fails, because the lines below index the list.
  ASSERT_EQ(report.published.size(), 3u);
  const auto& eight = report.published[0];
  // Both launches of meteor 8 count as uploads, and the second is the one after which the check
  // found it.
  EXPECT_EQ(eight.uploads, 2u);
  EXPECT_EQ(eight.onServerAt, 2u);
  // Meteor 8 at 21:05:00 UT is 22:05:00 on the station's clock. Its first launch at 22:05:40 gives
  // 40 seconds, and the check that found it at 22:08:30 gives 210. The second launch does not
  // restart either count.
  EXPECT_EQ(eight.toLaunchSeconds, 40);
  EXPECT_EQ(eight.toServerSeconds, 3 * 60 + 30);
  // The attempt that failed at 22:06:10 never reached a launch, so it is no upload. The delay runs
  // from 22:06:00 station time to the launch at 22:09:00, which is 180 seconds.
  EXPECT_EQ(report.published[1].uploads, 1u);
  EXPECT_EQ(report.published[1].toLaunchSeconds, 3 * 60);
  EXPECT_EQ(report.published[1].check, "not checked: no answer");
  // A check that got no answer says nothing of the server, so there is no delay to it.
  EXPECT_EQ(report.published[1].toServerSeconds, std::nullopt);
  // The ledger's clock has no date, so the difference must wrap at midnight: from 23:59:50 to
  // 00:00:20 UT is 30 seconds, not almost a day backwards.
  EXPECT_EQ(report.published[2].toLaunchSeconds, 30);
  // Without the offset, station time and UT cannot be compared, so a delay is left out rather than
  // given wrong by whole hours.
  EXPECT_EQ(PublishedMeteors(steps, std::nullopt)[0].toLaunchSeconds, std::nullopt);

  const std::string html = NightReportHtml(report);
  EXPECT_EQ(Count(html, "<tr class=\"meteor\">"), 3);
  EXPECT_NE(html.find("id=\"published\"><b>3</b>meteors published"), std::string::npos);
  EXPECT_NE(html.find("id=\"failed\"><b>0</b>failed publications to retry"), std::string::npos);
  EXPECT_NE(html.find("id=\"on-server\"><b>1 of 3</b>"), std::string::npos);
  // Two launches of meteor 8 and one each of the others make 4 uploads for 3 meteors.
  EXPECT_NE(html.find("id=\"uploads\"><b>4</b>"), std::string::npos);
  EXPECT_NE(html.find("on the server at the 2nd upload"), std::string::npos);
  EXPECT_NE(html.find("40 s to the upload, 3 min 30 s to the server"), std::string::npos);
  // The delays to the upload are 40, 180 and 30 seconds, so the median is 40 and the worst 180.
  // Only meteor 8 was found on the server, so its 210 seconds are both median and worst there.
  EXPECT_NE(html.find("From MetRec's log to the upload: median 40 s, worst 3 min 00 s; to the "
                      "server: median 3 min 30 s, worst 3 min 30 s."),
            std::string::npos)
      << html;
}

TEST(NightReport, TellsWhenTheStationRanAndWhenMetRecObservedTonight) {
  VirtualStation station;
  station.drive.Write("Vantrel/journal/20261214.meteors.txt",
                      MeteorRecordLine(testing::RecordedMeteor("1", "21:05:00", "SPO")) + "\r\n");
  // Three runs that each lack something or end differently. The first has no start line, so it
  // counts from the first line of the journal. The second has no close before the next start, so
  // it ends at its last line, 21:00:00. The third has both.
  station.drive.Write("Vantrel/journal/20261214.txt",
                      "11:00:00 removed 2 journal files\r\n13:00:00 close\r\n"
                      "20:00:00 start\r\n21:00:00 note: x\r\n22:00:00 start\r\n"
                      "23:00:00 close\r\n");
  station.drive.WriteMetRecLog(testing::LogHeader() + testing::SporadicEntry(1));
  NightReportSources sources;
  sources.night = "20261214";
  // The same log copy lies on the drive in both rounds; only the flag says whether it belongs to
  // this night. If it does not, its start of observation must stay off the page, while the
  // station's runs are told either way.
  for (const bool tonight : {false, true}) {
    sources.logCopyOfTheNight = tonight;
    const std::string html = NightReportHtml(GatherNightReport(station.fileSystem, sources));
    EXPECT_NE(html.find("Station running (station time): 11:00:00 to 13:00:00; 20:00:00 to "
                        "21:00:00 (it stopped without closing); 22:00:00 to 23:00:00"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("MetRec: Start of observation at 17:02:11") != std::string::npos, tonight);
  }
}

TEST(NightReport, TheChartCoversTheHoursTheStationRanInUt) {
  NightReport report;
  report.published.push_back({testing::RecordedMeteor("1", "21:05:00", "SPO"), "x.bmp", ""});
  report.runs = {{"20:10:00", "23:30:00", true}};  // station time, an hour ahead of UT
  // The runs are in station time and the chart is in UT, so without an offset they cannot be
  // placed, and the meteor's own hour 21 is all that is drawn.
  EXPECT_EQ(Count(NightReportHtml(report), "<g class=\"hour\""), 1);  // the offset unknown
  report.utcOffsetMinutes = 60;
  const std::string html = NightReportHtml(report);
  // With 60 minutes taken off, 20:10 to 23:30 becomes 19:10 to 22:30, which touches four hours.
  EXPECT_EQ(Count(html, "<g class=\"hour\""), 4);  // 19h to 22h UT
  EXPECT_NE(html.find("data-hour=\"19\" data-total=\"0\""), std::string::npos);
  EXPECT_NE(html.find("data-hour=\"22\" data-total=\"0\""), std::string::npos);
}

TEST(NightReport, TextFromTheLogIsEscaped) {
  NightReport report;
  report.station = "<b>";
  MeteorRecord hostile = testing::RecordedMeteor("7", "21:00:00", "<script>alert(1)</script>");
  hostile.positionText = "\"'><img src=x onerror=alert(1)>&amp;\x1b[31m";
  // The literal is in two parts because a hex escape takes in all hex digits that follow it:
  // written together, 9b and 31 would be read as one number.
  hostile.frames =
      "3\x9b"
      "31m";  // a single-byte C1 control, shown as UTF-8
  report.published.push_back({hostile, "a\"b", ""});
  const std::string html = NightReportHtml(report);
  EXPECT_NE(html.find(">3\\x9b31m<"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<img src=x"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  // An ampersand that already begins an entity is escaped again, so the reader sees the log's own
  // characters. The escape byte comes out as visible text.
  EXPECT_NE(html.find("&amp;amp;\\x1b[31m"), std::string::npos);
  EXPECT_NE(html.find("href=\"a&quot;b\""), std::string::npos);
}

// Settings for the tests with a running station. The journal is turned on with the report, since
// the page is written to the journal folder and told from the records kept there.
StationSettings ReportOn() {
  StationSettings settings;
  settings.journal = settings.report = true;
  return settings;
}

// Nothing is published unrecorded: a ledger that cannot be written holds
// publishing, and the meteor goes up, and into the report, once it can.
TEST(NightReport, AMeteorIsPublishedOnlyOnceTheLedgerCanRecordIt) {
  VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", ReportOn());
  station.LayOutStation("HUBU1");
  station.drive.MakeDir("metrec/data/20261214");
  station.form().Start();
  station.RunUntilTick(ControlId::Timer2);
  station.drive.WriteMetRecLog(testing::LogHeader() + testing::SporadicEntry(1, "21:01:00"));
  // Opening the ledger now fails with access denied, for as long as this entry stands.
  station.fileSystem.failOpen["20261214.ledger"] = kAccessDenied;
  station.RunUntilTick(ControlId::Timer1);
  const auto launches = station.launcher.Paths();
  // The upload script is counted over all launches, since the station may have started other
  // programs before.
  EXPECT_EQ(std::count(launches.begin(), launches.end(), "C:\\Vantrel\\FTP_Sidral.bat"), 0);
  EXPECT_NE(std::find_if(station.view.errors.begin(), station.view.errors.end(),
                         [](const std::string& error) {
                           return error.find(
                                      "the ledger C:\\Vantrel\\journal\\20261214.ledger "
                                      "cannot be written: File access denied") != std::string::npos;
                         }),
            station.view.errors.end());
  // The fault ends and no new meteor is logged, so what the next tick publishes can only be the
  // one held back.
  station.fileSystem.failOpen.clear();
  station.RunUntilTick(ControlId::Timer1);
  EXPECT_EQ(station.launcher.Paths().back(), "C:\\Vantrel\\FTP_Sidral.bat");
  EXPECT_EQ(Count(station.drive.Read("Vantrel/journal/20261214.html"), "<tr class=\"meteor\">"), 1);
}

TEST(NightReport, ARunningStationRewritesItAfterEachPublicationAndFailure) {
  VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", ReportOn());
  station.LayOutStation("HUBU1");
  station.drive.MakeDir("metrec/data/20261214");
  station.form().Start();
  station.RunUntilTick(ControlId::Timer2);
  station.drive.WriteMetRecLog(testing::LogHeader() +
                                                testing::SporadicEntry(1, "21:01:00") +
                                                testing::ShowerEntry(2, "21:02:00") +
                                                testing::SporadicEntry(3, "22:03:00"));
  station.RunUntilTick(ControlId::Timer1);
  const std::string first = station.drive.Read("Vantrel/journal/20261214.html");
  EXPECT_EQ(Count(first, "<tr class=\"meteor\">"), 1);
  // Three meteors are in the log and one tick publishes one of them, so two wait.
  EXPECT_NE(first.find("id=\"waiting\"><b>2</b>"), std::string::npos);
  EXPECT_NE(first.find("id=\"published\"><b>1</b>meteor published<"), std::string::npos);
  EXPECT_NE(first.find("href=\"../../metrec/data/20261214/210100.bmp\""), std::string::npos);
  station.RunUntilTick(ControlId::Timer1);
  // The log copy goes away after the second publication, so the third tick fails. The page must
  // still be rewritten, with both meteors kept and the failure told.
  station.drive.Remove("metrec/metrec2.log");
  station.RunUntilTick(ControlId::Timer1);  // a failure: the log copy is missing
  const std::string later = station.drive.Read("Vantrel/journal/20261214.html");
  EXPECT_EQ(Count(later, "<tr class=\"meteor\">"), 2);
  EXPECT_NE(later.find("failure: File not found: c:\\metrec\\metrec2.log."), std::string::npos);
}

// On the web site the page stands alone: the last snapshots embedded, the
// older ones named only, nothing linked to the station's disk.
TEST(NightReport, ForTheSiteEmbedsTheLastSnapshotsAndLinksNothingOnTheStation) {
  testing::MemoryDrive drive;
  NightReport report;
  report.station = "HUBU1";
  // Two more than the site embeds: here 32 for 30, so that the two oldest fall outside.
  const std::size_t count = kSiteThumbnails + 2;
  for (std::size_t n = 1; n <= count; ++n) {
    // The number serves as the minute of the time and of the file's name, padded to two digits.
    // This holds only while count stays below 60.
    const std::string minute = (n < 10 ? "0" : "") + std::to_string(n);
    report.published.push_back(
        {testing::RecordedMeteor(std::to_string(n), "21:" + minute + ":00", "SPO"),
         "../../metrec/data/20261214/21" + minute + "00.bmp", ""});
    // The newest meteor gets no file, to show that a missing snapshot costs its picture but not
    // its row.
    if (n != count)
      drive.Write("metrec/data/20261214/21" + minute + "00.bmp",
                  testing::GreySnapshotBmp(768, 576));
  }
  const NightReport site = ForTheSite(drive.files(), report, "c:\\metrec\\data\\20261214\\");
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_TRUE(site.published[i].snapshotLink.empty());
    // The two oldest are named only; the newest has no snapshot on the disk.
    EXPECT_EQ(site.published[i].thumbnail.starts_with("data:image/jpeg;base64,/9j/"),
              i >= 2 && i + 1 < count)
        << i;
  }
  const std::string html = NightReportHtml(site);
  EXPECT_EQ(Count(html, "href="), 0);
  EXPECT_EQ(Count(html, "src=\""), Count(html, "src=\"data:image/jpeg;base64,"));
  // The newest takes one of the 30 places although it has no picture, and no older meteor moves up
  // in its stead: 29 images remain, for indexes 2 to 30.
  EXPECT_EQ(Count(html, "src=\""), static_cast<int>(kSiteThumbnails) - 1);
  EXPECT_NE(html.find("Snapshots of the last 30 meteors of the 32 published."), std::string::npos);
  EXPECT_NE(html.find(">210100.bmp<"), std::string::npos);
  // A limit on the whole page, 409600 bytes, which the 29 embedded images have to share with the
  // text.
  EXPECT_LT(html.size(), 400u * 1024);
}

// The station's thread only reads the disk for the site's page: the
// snapshots are made small where the page is finished (the upload's thread),
// each once, and what a later page finds kept is not read again.
TEST(NightReport, TheSitesThumbnailsAreMadeWhereThePageIsFinishedAndEachOnce) {
  testing::MemoryDrive drive;
  NightReport report;
  for (const char* minute : {"01", "02"}) {
    report.published.push_back(
        {testing::RecordedMeteor(minute, std::string("21:") + minute + ":00", "SPO"),
         std::string("../../metrec/data/20261214/21") + minute + "00.bmp", ""});
    drive.Write(std::string("metrec/data/20261214/21") + minute + "00.bmp",
                testing::GreySnapshotBmp(768, 576));
  }
  const std::string folder = "c:\\metrec\\data\\20261214\\";
  // Shared, because the draft is moved to another thread while the station keeps the cache for its
  // next page.
  const auto cache = std::make_shared<ThumbnailCache>();
  SiteReportDraft draft = DraftForTheSite(drive.files(), report, folder, cache);
  ASSERT_EQ(draft.snapshots.size(), 2u);
  // Nothing has been made small yet: the draft holds the two snapshots as read, and its thumbnails
  // stay empty until it is finished.
  for (const auto& published : draft.report.published) EXPECT_EQ(published.thumbnail, "");

  NightReport site;
  // The draft is given away by the move and must not be used afterwards. The join ends the thread
  // before site is read, so the two threads need no lock on it.
  std::thread([&] { site = FinishForTheSite(std::move(draft)); }).join();
  for (const auto& published : site.published)
    EXPECT_TRUE(published.thumbnail.starts_with("data:image/jpeg;base64,/9j/"));

  // A third meteor: only its snapshot is read and made small.
  report.published.push_back({testing::RecordedMeteor("3", "21:03:00", "SPO"),
                              "../../metrec/data/20261214/210300.bmp", ""});
  drive.Write("metrec/data/20261214/210300.bmp", testing::GreySnapshotBmp(768, 576));
  const SiteReportDraft next = DraftForTheSite(drive.files(), report, folder, cache);
  ASSERT_EQ(next.snapshots.size(), 1u);
  // The index of the meteor in the report, from 0, so 2 is the third one.
  EXPECT_EQ(next.snapshots[0].meteor, 2u);
  // These come from the cache at the drafting, before anything is finished: the first two pictures
  // are already in the new draft and equal to those of the page before.
  EXPECT_EQ(next.report.published[0].thumbnail, site.published[0].thumbnail);
  EXPECT_EQ(next.report.published[1].thumbnail, site.published[1].thumbnail);
}

}  // namespace
}  // namespace vantrel
