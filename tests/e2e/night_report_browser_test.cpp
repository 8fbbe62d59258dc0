/*
 * Checks the night report as a browser ends up holding it, by searching the text of the rendered
 * DOM. One night is made by hand, so its counts are known beforehand; another comes from a demo
 * run, whose printed upload lines give the number to match. Attribute and Bars turn the chart's
 * elements back into counts for both. A night without meteors needs no browser: its exit code,
 * message and absent page are checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "console/records/meteor_record_line.h"
#include "e2e/program_paths.h"
#include "support/chromium.h"
#include "support/meteor_records.h"
#include "support/metrec_log.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

// The value of attribute `name` in the tag that begins at `at`.
std::string Attribute(const std::string& dom, std::size_t at, const std::string& name) {
  // The tag's closing bracket bounds the search, so a later tag's attribute is not taken for this
  // one's. This relies on such a bracket within a value being escaped.
  const std::size_t tagEnd = dom.find('>', at);
  const std::size_t begin = dom.find(name + "=\"", at);
  if (begin == std::string::npos || begin > tagEnd) return "";
  const std::size_t valueBegin = begin + name.size() + 2;
  return dom.substr(valueBegin, dom.find('"', valueBegin) - valueBegin);
}

// Stacked counts per hour, as the chart's elements say: hour -> shower -> count.
std::map<int, std::map<std::string, int>> Bars(const std::string& dom) {
  std::map<int, std::map<std::string, int>> bars;
  for (auto hour = dom.find("<g class=\"hour\""); hour != std::string::npos;
       hour = dom.find("<g class=\"hour\"", hour + 1)) {
    // Indexing creates the hour even when it has no bars, so an empty hour gives an empty map. A
    // missing data-hour makes std::stoi throw on the empty string, which fails the test.
    auto& counts = bars[std::stoi(Attribute(dom, hour, "data-hour"))];
    const std::size_t end = dom.find("</g>", hour);
    // When no bar is left, find gives npos, which is never below end, so the loop stops there too.
    for (auto bar = dom.find("<rect class=\"bar\"", hour); bar < end;
         bar = dom.find("<rect class=\"bar\"", bar + 1))
      counts[Attribute(dom, bar, "data-shower")] = std::stoi(Attribute(dom, bar, "data-count"));
  }
  return bars;
}

class NightReportInBrowser : public ::testing::Test {
 protected:
  void SetUp() override { VANTREL_NEEDS_CHROMIUM(); }
};

// A hand-made night whose counts per hour and shower are known, written by
// `vantrel --report` from its ledger, journal and log copy.
TEST_F(NightReportInBrowser, ShowsTheNightsCountsMeteorsAndFailures) {
  TempDrive drive;
  drive.LayOutStation("HUBU1");
  const std::string hostile = "<img src=x onerror=alert(1)>";
  // Hour 21 gets SPO 2 (meteors 1 and 4) and GEM 3 (2, 3 and 5), hour 22 nothing. 21:59:59 and
  // 23:00:00 sit on the edges of their hours, and the last two fall after midnight, in hour 0 of
  // the same night.
  const std::vector<MeteorRecord> night = {testing::RecordedMeteor("1", "21:05:00", "SPO"),
                                           testing::RecordedMeteor("2", "21:10:00", "GEM"),
                                           testing::RecordedMeteor("3", "21:20:00", "GEM"),
                                           testing::RecordedMeteor("4", "21:30:00", "SPO"),
                                           testing::RecordedMeteor("5", "21:59:59", "GEM"),
                                           testing::RecordedMeteor("6", "23:00:00", "GEM"),
                                           testing::RecordedMeteor("7", "00:10:00", "COM"),
                                           testing::RecordedMeteor("8", "00:50:00", hostile)};
  drive.Write("Vantrel/journal/20261214.ledger", testing::LedgerOf(night));
  drive.Write("Vantrel/journal/20261214.txt",
              "21:00:00 start\r\n22:00:00 failure: File not found: c:\\metrec\\metrec2.log.\r\n"
              "23:30:00 note: the upload script started at 23:29:00 is still running\r\n");
  // Meteor 8 is in the ledger too, but 9 and 10 are not: counted as waiting, they would make 2
  // where 0 is expected below.
  drive.WriteMetRecLog(testing::LogHeader() + testing::SporadicEntry(8, "00:50:00") +
                                        testing::SporadicEntry(9, "01:00:00") +
                                        testing::SporadicEntry(10, "01:05:00"));
  // The chart's hours are UT: the station's clock is UT here.
  const auto run = RunProcess(
      {testing::VantrelBinary(), "--report", "20261214", "--drive-c", drive.root().string()}, "",
      20000, {"TZ=UTC"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string dom =
      testing::RenderedDom("file://" + (drive.root() / "Vantrel/journal/20261214.html").string());
  using Counts = std::map<std::string, int>;
  // std::map sorts by key, so this compares the hours and counts but not the order in which the
  // page draws them.
  EXPECT_EQ(Bars(dom), (std::map<int, Counts>{
                           {21, Counts{{"SPO", 2}, {"GEM", 3}}},
                           {22, Counts{}},
                           {23, Counts{{"GEM", 1}}},
                           // the DOM's own escaping of the attribute
                           {0, Counts{{"COM", 1}, {"&lt;img src=x onerror=alert(1)&gt;", 1}}}}))
      << dom;
  // The first cells must read 1, 2, 3 and so on; the count goes up inside the expectation, once
  // per row.
  int meteors = 0;
  const std::string row = "<tr class=\"meteor\"><td>";
  for (auto at = dom.find(row); at != std::string::npos; at = dom.find(row, at + 1))
    EXPECT_EQ(dom.substr(at + row.size(), dom.find('<', at + row.size()) - at - row.size()),
              std::to_string(++meteors));
  EXPECT_EQ(meteors, 8);
  EXPECT_NE(dom.find(R"(id="published"><b>8</b>)"), std::string::npos);
  // The log copy's 9 and 10 are tonight's, not this past night's.
  EXPECT_NE(dom.find(R"(id="waiting"><b>0</b>)"), std::string::npos);
  EXPECT_NE(dom.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  // The DOM is written out with quoted attribute values, so a live image element made from the
  // shower's name would appear in this form, not as it was typed.
  EXPECT_EQ(dom.find("<img src=\"x\""), std::string::npos);
  EXPECT_NE(dom.find(R"(<img class="thumb" src="../../metrec/data/20261214/210500.bmp")"),
            std::string::npos);
  EXPECT_NE(dom.find("Station running (station time): 21:00:00 to 23:30:00"), std::string::npos);
  // The chart's scale, 0 to 5, and its counts in a table.
  EXPECT_NE(dom.find(R"(<text class="tick" x="26.0" y="22.0" text-anchor="end">5</text>)"),
            std::string::npos)
      << dom;
  // The cells run 21, 22, 23, 0, and an hour without a GEM meteor is left blank, not 0.
  EXPECT_NE(dom.find(R"(<tr data-shower="GEM"><th>GEM</th><td>3</td><td></td><td>1</td><td></td>)"),
            std::string::npos);
  EXPECT_NE(dom.find("16.9\u00B0/s"), std::string::npos);
  EXPECT_NE(dom.find("2.1 mag"), std::string::npos);
  EXPECT_LT(dom.find("note: the upload script"), dom.find("failure: File not found"));
  EXPECT_NE(dom.find(R"(href="../../metrec/data/20261214/210500.bmp")"), std::string::npos);
}

TEST(ReportCommand, ANightWithoutMeteorsWritesNoPageAndFails) {
  TempDrive drive;
  drive.LayOutStation("HUBU1");
  drive.Write("Vantrel/journal/20261214.txt", "21:00:00 start\r\n21:30:00 close\r\n");
  const auto run = RunProcess(
      {testing::VantrelBinary(), "--report", "20261214", "--drive-c", drive.root().string()}, "",
      20000);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "Vantrel: no meteor was published in night 20261214 "
            "(C:\\Vantrel\\journal\\20261214.ledger holds none): no report is written\n");
  EXPECT_FALSE(drive.Exists("Vantrel/journal/20261214.html"));
}

// A demo night's report: one row per meteor the demo published.
TEST_F(NightReportInBrowser, ADemoNightsReportHoldsEveryMeteorPublished) {
  TempDrive folder;
  const auto demo = folder.root() / "demo";
  // 3000 ms at 2400 times real time is about two station hours. The demo writes the page itself,
  // with no --report run.
  const auto run = RunProcess({testing::VantrelBinary(), "--demo", demo.string(), "--headless",
                               "--time-scale", "2400", "--start-time", "2026-12-14 21:00:00"},
                              "", 3000, {}, {SIGTERM}, 300, "drive C: is");
  int published = 0;
  for (const std::string& line : testing::Lines(run.out))
    if (line.find("ListBox3 += ") != std::string::npos) ++published;
  // Without this, the comparisons below could hold with zero on both sides.
  ASSERT_GT(published, 3) << run.out;
  const std::string dom =
      testing::RenderedDom("file://" + (demo / "Vantrel/journal/20261214.html").string());
  int rows = 0;
  for (auto at = dom.find("<tr class=\"meteor\">"); at != std::string::npos;
       at = dom.find("<tr class=\"meteor\">", at + 1))
    ++rows;
  EXPECT_EQ(rows, published);
  // Summing the bars over hours and showers checks the chart separately from the table's rows.
  int barTotal = 0;
  for (const auto& [hour, counts] : Bars(dom))
    for (const auto& [shower, n] : counts) barTotal += n;
  EXPECT_EQ(barTotal, published);
}

}  // namespace
}  // namespace vantrel
