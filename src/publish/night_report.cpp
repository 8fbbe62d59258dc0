/*
 * Builds the HTML page of one night's meteors as a single string. NightReportHtml first puts the
 * showers in order and hands that order to the legend, Chart and HourTable, so that they list the
 * showers alike. Chart and HourTable take their columns from ChartHours, which turns the times of
 * meteors and runs into an unbroken series of UT hours through NightHours. Text from the report
 * passes through HtmlText on its way into the page, while numbers and colours are formed here.
 */
#include "publish/night_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>

#include "platform/drive_c.h"
#include "platform/text/ascii_case.h"
#include "platform/text/conversion.h"
#include "platform/text/decimal_text.h"
#include "platform/text/text_encoding.h"
#include "publish/html_text.h"

namespace vantrel {
namespace {

// The station's text (the log's single bytes, or UTF-8) in the page's UTF-8, escaped.
std::string HtmlText(const std::string& text) {
  // The conversion must come first: HtmlEscaped expects UTF-8, and would show the bytes 0x80 to
  // 0x9F of single-byte text as "\x" codes.
  return HtmlEscaped(StationTextAsUtf8(text));
}

// This goes into the page unescaped. Its class names are the ones that the functions below give to
// their elements, so a name has to change in both places.
constexpr const char* kStyle = R"(
body{font-family:system-ui,-apple-system,"Segoe UI",Roboto,Arial,sans-serif;margin:1rem auto;max-width:60rem;padding:0 .75rem;color:#222;background:#fff}
h1{font-size:1.4rem;margin:.2rem 0}h2{font-size:1.1rem;margin:1.4rem 0 .4rem}
.meta{color:#555;font-size:.9rem}
.totals{display:flex;flex-wrap:wrap;gap:.5rem;margin:.8rem 0}
.total{border:1px solid #ddd;border-radius:.4rem;padding:.4rem .7rem;min-width:7rem}
.total b{display:block;font-size:1.3rem}
.legend{display:flex;flex-wrap:wrap;gap:.3rem .9rem;font-size:.85rem;margin:.3rem 0}
.swatch{display:inline-block;width:.8rem;height:.8rem;margin-right:.3rem;vertical-align:-.1rem;border-radius:.15rem}
svg{width:100%;max-width:46rem;height:auto;display:block}
svg text{font-size:11px;fill:#333}
table{border-collapse:collapse;width:100%;font-size:.85rem}
th,td{border-bottom:1px solid #e5e5e5;padding:.25rem .4rem;text-align:left;vertical-align:top}
th{background:#f5f5f5}
.wrap{overflow-x:auto}
ul.events{padding-left:1.1rem;font-size:.85rem}
.failure{color:#a40000}
.restart td{background:#fff4e0;font-style:italic}
img.thumb{width:4rem;height:auto;vertical-align:middle;margin-right:.4rem}
table.hours{width:auto}table.hours td{text-align:right}
@media print{body{max-width:none}.total{border-color:#999}a{color:inherit}}
)";

// ShowerColour picks an entry by hash modulo the number of entries, so adding, removing or moving
// one gives showers other colours than on pages already written.
constexpr const char* kPalette[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728",
                                    "#9467bd", "#8c564b", "#e377c2", "#bcbd22",
                                    "#17becf", "#393b79", "#637939", "#ad494a"};

// Evening hours before morning ones: 12 h counts as the night's first hour.
int NightOrder(int hour) {
  // 12 to 23 h become 0 to 11, and 0 to 11 h become 12 to 23: 22 h gives 10 and 3 h gives 15.
  // Applying the same sum to a key gives the hour back, as NightHours does.
  return (hour + 12) % 24;
}

// Reads two characters without a check, so the text must have passed HasHour's tests first.
int HourOf(const std::string& timeDigits) {
  return (timeDigits[0] - '0') * 10 + (timeDigits[1] - '0');
}

// The size and digit tests must stand before the call of HourOf, which relies on them. "24" to
// "29" pass those tests and are turned away by the last one.
bool HasHour(const std::string& timeDigits) {
  return timeDigits.size() >= 2 && timeDigits[0] >= '0' && timeDigits[0] <= '2' &&
         timeDigits[1] >= '0' && timeDigits[1] <= '9' && HourOf(timeDigits) < 24;
}

std::string Number(std::size_t value) {
  return std::to_string(value);
}

// A coordinate of the chart: one decimal.
std::string Decimal(double value) {
  return FixedDecimal(value, 1);
}

std::string Place(double x, double y) {
  return " x=\"" + Decimal(x) + "\" y=\"" + Decimal(y) + "\"";
}

// Works byte by byte, so a UTF-8 character of two bytes becomes two codes, and a space becomes
// %20. Slash and colon stay, to keep the path's folders and drive readable as such. A '%' becomes
// %25, so a path must not go through here twice.
std::string PercentEncoded(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char byte : path) {
    const auto c = static_cast<unsigned char>(byte);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '.' || c == '-' || c == '_' || c == '~' || c == ':';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// "hh:mm:ss" of the station's clock as UT time digits (hhmmss).
std::string UtDigits(const std::string& clock, int offsetMinutes) {
  // The size is tested before the character is read. A clock text that is too short or lacks a
  // digit gives an empty string, which HasHour later turns away.
  for (const std::size_t at : std::initializer_list<std::size_t>{0, 1, 3, 4, 6, 7})
    if (clock.size() < 8 || clock[at] < '0' || clock[at] > '9') return "";
  const std::string_view text(clock);
  const auto minutes =
      static_cast<int>(*DecimalDigits(text.substr(0, 2)) * 60 + *DecimalDigits(text.substr(3, 2)));
  // The remainder of a negative number is negative in C++, hence the second round: 00:30 at an
  // offset of 60 minutes gives -30, then 1410, which is 23:30 of the day before.
  const int ut = ((minutes - offsetMinutes) % 1440 + 1440) % 1440;
  char digits[8];
  // The offset is in whole minutes, so the seconds go over unchanged. Six digits and the closing
  // null fit in the buffer.
  std::snprintf(digits, sizeof digits, "%02d%02d%s", ut / 60, ut % 60, clock.substr(6, 2).c_str());
  return digits;
}

// The chart's hours: those of the meteors, and those the station ran, when
// its clock's offset from UT is known.
std::vector<int> ChartHours(const NightReport& report) {
  std::vector<std::string> times;
  for (const auto& p : report.published) times.push_back(p.meteor.timeDigits);
  if (report.utcOffsetMinutes) {
    for (const NightReport::Run& run : report.runs) {
      // The two ends of a run are enough, since NightHours fills in the hours between them.
      times.push_back(UtDigits(run.from, *report.utcOffsetMinutes));
      times.push_back(UtDigits(run.to, *report.utcOffsetMinutes));
    }
  }
  // Times that are empty or malformed need no filter here, as NightHours skips them.
  return NightHours(times);
}

// The chart: a bar per hour of the night, stacked by shower, counts on top.
std::string Chart(const NightReport& report, const std::vector<std::string>& showers) {
  if (report.published.empty()) return "<p>No meteor published yet.</p>\n";
  const std::vector<int> hours = ChartHours(report);
  std::map<int, std::map<std::string, std::size_t>> counts;
  // Starting at 1 keeps the divisions by the scale below valid even when no meteor has a usable
  // hour.
  std::size_t most = 1;
  for (const auto& p : report.published) {
    if (!HasHour(p.meteor.timeDigits)) continue;
    auto& hour = counts[HourOf(p.meteor.timeDigits)];
    ++hour[p.meteor.shower];
    std::size_t total = 0;
    for (const auto& [shower, n] : hour) total += n;
    most = std::max(most, total);
  }
  // The scale: a round step, at most five of them up to the tallest bar.
  std::size_t step = 1;
  // The first step that reaches the tallest bar in five or fewer is taken: for 23 meteors, steps
  // of 1 and 2 would need 23 and 12, while 5 needs just five. Above 5000 the step stays at 1000
  // and there are more than five.
  for (const std::size_t candidate :
       std::initializer_list<std::size_t>{1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000}) {
    step = candidate;
    if ((most + candidate - 1) / candidate <= 5) break;
  }
  // Rounded up to a whole step, so that the topmost line is a tick with a label: 23 with a step of
  // 5 gives 25.
  most = (most + step - 1) / step * step;
  // These are viewBox units, which the browser scales to the page's width. The top margin holds
  // the count over the tallest bar, the left one the tick labels.
  const double barWidth = 36, gap = 10, top = 18, plot = 180, left = 34;
  // Room for a whole night of hours, so that a few bars keep their shape.
  const double slots = std::max<double>(static_cast<double>(hours.size()), 14);
  // With the least number of slots this is 34 + 8 + 14 * 46 = 686 units.
  const double width = left + 8 + slots * (barWidth + gap);
  std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " +
                    Number(static_cast<std::size_t>(width)) + " " +
                    Number(static_cast<std::size_t>(top + plot + 24)) +
                    "\" role=\"img\" aria-label=\"Meteors per hour (UT)\">\n";
  svg += "<g class=\"axis\">";
  for (std::size_t tick = 0; tick <= most; tick += step) {
    // SVG counts y downwards, so tick 0 lies at 18 + 180 = 198 and the topmost tick at 18.
    const double y = top + plot - plot * static_cast<double>(tick) / static_cast<double>(most);
    svg += "<line x1=\"" + Decimal(left - 4) + "\" y1=\"" + Decimal(y) + "\" x2=\"" +
           Decimal(width - 8) + "\" y2=\"" + Decimal(y) + "\" stroke=\"#e5e5e5\"/>";
    svg += "<text class=\"tick\"" + Place(left - 8, y + 4) + " text-anchor=\"end\">" +
           Number(tick) + "</text>";
  }
  svg += "</g>\n";
  for (std::size_t i = 0; i < hours.size(); ++i) {
    const int hour = hours[i];
    const double x = left + static_cast<double>(i) * (barWidth + gap);
    std::size_t total = 0;
    // An hour without meteors gets an empty entry from the map here. Its column is still drawn,
    // with a total of 0, so that gaps in the night stay visible.
    for (const auto& [shower, n] : counts[hour]) total += n;
    svg += "<g class=\"hour\" data-hour=\"" + Number(static_cast<std::size_t>(hour)) +
           "\" data-total=\"" + Number(total) + "\">";
    // The stack grows upwards from the base line. A rectangle is placed by its top left corner, so
    // y is moved up by the height before each one is drawn. On a scale up to 25, ten meteors are
    // 180 * 10 / 25 = 72 units high.
    double y = top + plot;
    for (const std::string& shower : showers) {
      const auto found = counts[hour].find(shower);
      if (found == counts[hour].end()) continue;
      const double height = plot * static_cast<double>(found->second) / static_cast<double>(most);
      y -= height;
      svg += "<rect class=\"bar\" data-shower=\"" + HtmlText(shower) + "\" data-count=\"" +
             Number(found->second) + "\"" + Place(x, y) + " width=\"" + Decimal(barWidth) +
             "\" height=\"" + Decimal(height) + "\"" + " fill=\"" + ShowerColour(shower) +
             "\"><title>" + HtmlText(shower) + ": " + Number(found->second) + "</title></rect>";
    }
    // After the loop y is the top of the stack, or the base line for an empty hour, so the total
    // stands just above it.
    svg += "<text" + Place(x + barWidth / 2, y - 4) + " text-anchor=\"middle\">" + Number(total) +
           "</text>";
    svg += "<text" + Place(x + barWidth / 2, top + plot + 16) + " text-anchor=\"middle\">" +
           (hour < 10 ? "0" : "") + Number(static_cast<std::size_t>(hour)) + "h</text></g>\n";
  }
  return svg + "</svg>\n";
}

// The chart's counts as a table: a row per shower, a column per hour.
std::string HourTable(const NightReport& report, const std::vector<std::string>& showers) {
  // Chart already says that there are no meteors, so the table adds nothing.
  if (report.published.empty()) return "";
  const std::vector<int> hours = ChartHours(report);
  std::map<std::string, std::map<int, std::size_t>> counts;
  // A meteor without a usable hour is left out of this table and of the chart, but still counts in
  // the legend and in the page's totals.
  for (const auto& p : report.published)
    if (HasHour(p.meteor.timeDigits)) ++counts[p.meteor.shower][HourOf(p.meteor.timeDigits)];
  std::string html = "<div class=\"wrap\"><table class=\"hours\"><thead><tr><th>Shower</th>";
  for (const int hour : hours)
    html += std::string("<th>") + (hour < 10 ? "0" : "") + Number(static_cast<std::size_t>(hour)) +
            "h</th>";
  html += "</tr></thead><tbody>\n";
  for (const std::string& shower : showers) {
    html += "<tr data-shower=\"" + HtmlText(shower) + "\"><th>" +
            HtmlText(shower.empty() ? "(none)" : shower) + "</th>";
    for (const int hour : hours) {
      // An hour in which this shower had no meteor gives an empty cell, not a 0.
      const auto found = counts[shower].find(hour);
      html += "<td>" + (found == counts[shower].end() ? std::string() : Number(found->second)) +
              "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</tbody></table></div>\n";
}

// "1st", "2nd", "3rd", "4th".
std::string Ordinal(std::size_t n) {
  // The last two digits are looked at first, because 11 to 13 take "th" in spite of their last
  // digit: 21 gives "21st", but 11 gives "11th" and 112 gives "112th".
  const std::size_t tens = n % 100, ones = n % 10;
  const char* suffix = tens >= 11 && tens <= 13 ? "th"
                       : ones == 1              ? "st"
                       : ones == 2              ? "nd"
                       : ones == 3              ? "rd"
                                                : "th";
  return std::to_string(n) + suffix;
}

// The snapshot: linked to the station's file, or embedded as a thumbnail on
// a page that stands alone, or named only.
std::string SnapshotCell(const NightReport::Published& p) {
  const std::string name = HtmlText(p.meteor.timeDigits) + ".bmp";
  // A link wins over a thumbnail when both are given. The linked images load lazily, so a long
  // table does not fetch all of its pictures at once.
  if (!p.snapshotLink.empty())
    return "<a href=\"" + HtmlText(p.snapshotLink) + "\"><img class=\"thumb\" src=\"" +
           HtmlText(p.snapshotLink) + "\" alt=\"\" loading=\"lazy\">" + name + "</a>";
  if (!p.thumbnail.empty())
    return "<img class=\"thumb\" src=\"" + HtmlText(p.thumbnail) + "\" alt=\"\">" + name;
  return name;
}

// Either delay may be unknown. Both together read "40 s to the upload, 1 min 05 s to the server";
// with neither, the cell stays empty.
std::string RowDelay(const NightReport::Published& p) {
  std::string text;
  if (p.toLaunchSeconds) text = DelayText(*p.toLaunchSeconds) + " to the upload";
  if (p.toServerSeconds)
    text += (text.empty() ? "" : ", ") + DelayText(*p.toServerSeconds) + " to the server";
  return text;
}

// "median 1 min 05 s, worst 4 min 10 s" of the delays known.
std::string MedianAndWorst(std::vector<int> delays) {
  // The list must hold at least one delay, or the reads of the middle and the last one would fall
  // outside it. DelaySummary makes sure of that before each call. The list is a copy, so sorting
  // it leaves the caller's order alone.
  std::sort(delays.begin(), delays.end());
  const std::size_t middle = delays.size() / 2;
  // An even count takes the mean of the middle two, rounded down to whole seconds: 40, 65, 70 and
  // 250 give (65 + 70) / 2 = 67.
  const int median = delays.size() % 2 ? delays[middle] : (delays[middle - 1] + delays[middle]) / 2;
  return "median " + DelayText(median) + ", worst " + DelayText(delays.back());
}

// The night's delays from MetRec's log to the upload and to the server.
std::string DelaySummary(const NightReport& report) {
  std::vector<int> toLaunch, toServer;
  for (const auto& p : report.published) {
    if (p.toLaunchSeconds) toLaunch.push_back(*p.toLaunchSeconds);
    if (p.toServerSeconds) toServer.push_back(*p.toServerSeconds);
  }
  // Delays to the server are told only together with delays to the upload.
  if (toLaunch.empty()) return "";
  std::string html = "<p class=\"delays\" id=\"delays\">From MetRec's log to the upload: " +
                     MedianAndWorst(toLaunch);
  if (!toServer.empty()) html += "; to the server: " + MedianAndWorst(toServer);
  return html + ".</p>\n";
}

}  // namespace

std::string ShowerColour(const std::string& shower) {
  // This grey is not in the palette, so no other shower can take it. Two other showers may share a
  // colour, as the palette has twelve.
  if (shower == "SPO") return "#9e9e9e";
  std::uint32_t hash = 2166136261u;  // FNV-1a: the same colour for a code on every page
  for (char c : shower) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return kPalette[hash % (sizeof kPalette / sizeof kPalette[0])];
}

// Works on the keys of NightOrder, so that a night across midnight is one rising range. Times at
// 22 h and 3 h have the keys 10 and 15, and the loop gives 22, 23, 0, 1, 2, 3. Times without a
// usable hour are skipped, and if none is left the list is empty.
std::vector<int> NightHours(const std::vector<std::string>& timeDigits) {
  std::set<int> order;
  for (const std::string& t : timeDigits)
    if (HasHour(t)) order.insert(NightOrder(HourOf(t)));
  std::vector<int> hours;
  if (order.empty()) return hours;
  for (int key = *order.begin(); key <= *order.rbegin(); ++key) hours.push_back((key + 12) % 24);
  return hours;
}

std::string LinkFromFolder(const std::string& pageFolder, const std::string& target) {
  const bool bothOnDrives =
      pageFolder.size() >= 2 && target.size() >= 2 && pageFolder[1] == ':' && target[1] == ':';
  // No relative link leads from one drive to another, so such a target, or a path without a drive,
  // gets an absolute file URL. Drive letters are compared without regard to case.
  if (!bothOnDrives || LowerAscii(pageFolder[0]) != LowerAscii(target[0])) {
    std::string path = target;
    std::replace(path.begin(), path.end(), '\\', '/');
    return "file:///" + PercentEncoded(path);
  }
  const auto from = SplitPathComponents(pageFolder.substr(2));
  const auto to = SplitPathComponents(target.substr(2));
  std::size_t common = 0;
  // The target's last component is kept out of the comparison, so that the link still names the
  // file itself. From C:\a\b to C:\a\c\d.bmp one component is common, which gives one "../" and
  // then "c/d.bmp".
  while (common < from.size() && common + 1 < to.size() &&
         EqualsIgnoreCase(from[common], to[common]))
    ++common;
  std::string link;
  for (std::size_t i = common; i < from.size(); ++i) link += "../";
  for (std::size_t i = common; i < to.size(); ++i) link += (i > common ? "/" : "") + to[i];
  return PercentEncoded(link);
}

// The unit grows with the delay: 45 gives "45 s", 65 gives "1 min 05 s" and 3725 gives "1 h 02
// min". From an hour on the seconds are dropped, not rounded.
std::string DelayText(int seconds) {
  const auto two = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  if (seconds < 60) return std::to_string(seconds) + " s";
  if (seconds < 3600) return std::to_string(seconds / 60) + " min " + two(seconds % 60) + " s";
  return std::to_string(seconds / 3600) + " h " + two(seconds / 60 % 60) + " min";
}

std::string NightReportHtml(const NightReport& report) {
  std::vector<std::string> showers;  // SPO first, then by count, then by name
  std::map<std::string, std::size_t> byShower;
  for (const auto& p : report.published) ++byShower[p.meteor.shower];
  for (const auto& [shower, n] : byShower) showers.push_back(shower);
  // The names come out of the map in order, and the stable sort keeps that order among showers
  // with equal counts. A plain sort could mix them.
  std::stable_sort(showers.begin(), showers.end(), [&](const auto& a, const auto& b) {
    if ((a == "SPO") != (b == "SPO")) return a == "SPO";
    return byShower[a] > byShower[b];
  });

  const std::string title = "Night " + report.nightSpan + " at station " + report.station;
  // Room for the whole page at once: a long night's page grown by doubling
  // would hold twice its size while it is copied.
  std::string html;
  // This is an estimate, not a limit: 100 meteors and 10 events reserve 66384 bytes, and a longer
  // page still grows as needed.
  html.reserve(16384 + 480 * report.published.size() + 200 * report.events.size());
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      HtmlText(title) + "</title>\n<style>" + kStyle + "</style></head>\n<body>\n";
  html += "<h1>" + HtmlText(title) + "</h1>\n<p class=\"meta\">Written " +
          HtmlText(report.writtenAt) + " by Vantrel " + HtmlText(report.version) + "</p>\n";

  if (!report.runs.empty()) {
    html += "<p class=\"observing\">Station running (station time): ";
    for (std::size_t i = 0; i < report.runs.size(); ++i) {
      const NightReport::Run& run = report.runs[i];
      // An unclosed run is said to have stopped only if another follows it; the last one may still
      // be going on.
      html += std::string(i ? "; " : "") + HtmlText(run.from) + " to " + HtmlText(run.to) +
              (run.closed || i + 1 == report.runs.size() ? "" : " (it stopped without closing)");
    }
    html += "</p>\n";
  }
  if (!report.metrecStarts.empty()) {
    html += "<p class=\"observing\">MetRec: ";
    for (std::size_t i = 0; i < report.metrecStarts.size(); ++i)
      html += std::string(i ? "; " : "") + HtmlText(report.metrecStarts[i]);
    html += "</p>\n";
  }

  html += "<div class=\"totals\">";
  // The label of one, then of any other number.
  const auto total = [&](const char* id, const char* one, const char* more, std::size_t value) {
    html += "<div class=\"total\" id=\"" + std::string(id) + "\"><b>" + Number(value) + "</b>" +
            (value == 1 ? one : more) + "</div>";
  };
  total("published", "meteor published", "meteors published", report.published.size());
  total("waiting", "meteor waiting", "meteors waiting", report.waiting);
  total("failed", "failed publication to retry", "failed publications to retry",
        report.failedWaiting);
  if (report.checked) {
    std::size_t onServer = 0, uploads = 0;
    for (const auto& p : report.published) {
      // A value above 0 is the number of the upload after which the meteor was on the server,
      // counted from 1.
      onServer += p.onServerAt > 0 ? 1 : 0;
      uploads += p.uploads;
    }
    html += "<div class=\"total\" id=\"on-server\"><b>" + Number(onServer) + " of " +
            Number(report.published.size()) + "</b>on the server</div>";
    // Shown only when something was sent more than once. The sum is then at least 2, so the label
    // for one can stay empty.
    if (uploads > report.published.size())
      total("uploads", "", "uploads, some meteors sent again", uploads);
  }
  html += "</div>\n" + DelaySummary(report);

  html += "<h2>Meteors per hour (UT)</h2>\n<div class=\"legend\">";
  for (const std::string& shower : showers) {
    // The attribute keeps an empty shower code as it is; only the visible label turns it into
    // "(none)".
    html += "<span class=\"shower\" data-shower=\"" + HtmlText(shower) + "\" data-count=\"" +
            Number(byShower[shower]) +
            "\"><span class=\"swatch\" style=\"background:" + ShowerColour(shower) + "\"></span>" +
            HtmlText(shower.empty() ? "(none)" : shower) + " " + Number(byShower[shower]) +
            "</span>";
  }
  html += "</div>\n" + Chart(report, showers) + HourTable(report, showers);

  html +=
      "<h2>Meteors</h2>\n<div class=\"wrap\"><table class=\"meteors\"><thead><tr><th>No.</th>"
      "<th>Time</th><th>Shower</th><th>Brightness</th><th>Velocity</th><th>Duration</th>"
      "<th>Frames</th><th>Position</th><th>Snapshot</th><th>Uploads</th><th>Delay</th>" +
      std::string(report.checked ? "<th>Upload check</th>" : "") + "</tr></thead><tbody>\n";
  // MetRec restarted in the night numbers its log from 1 again: a meteor
  // numbered below the one before begins anew.
  long previous = -1;
  // The restart notice has to span the whole table, so this must follow the number of header cells
  // above.
  const std::string columns = report.checked ? "12" : "11";
  // A missing value stays empty instead of becoming a unit without a number.
  const auto unit = [](const std::string& value, const char* suffix) {
    return value.empty() ? value : value + suffix;
  };
  for (const auto& p : report.published) {
    const MeteorRecord& m = p.meteor;
    const long number = TryStrToInt(m.number).value_or(-1);
    // The starting value of -1 keeps the first row from being taken for a restart. With the
    // numbers 7, 8, 1 the notice comes just before the row of 1; a repeated number brings none.
    if (previous >= 0 && number < previous)
      html += "<tr class=\"restart\"><td colspan=\"" + columns +
              "\">MetRec's log was restarted: its numbers begin again</td></tr>\n";
    previous = number;
    html += "<tr class=\"meteor\"><td>" + HtmlText(m.number) + "</td><td>" + HtmlText(m.timeText) +
            "</td><td>" + HtmlText(m.shower) + "</td><td>" + HtmlText(unit(m.brightness, " mag")) +
            "</td><td>" + HtmlText(unit(m.velocity, "/s")) + "</td><td>" + HtmlText(m.duration) +
            "</td><td>" + HtmlText(m.frames) + "</td><td>" + HtmlText(m.positionText) +
            "</td><td>" + SnapshotCell(p) + "</td><td class=\"uploads\">" + Number(p.uploads) +
            "</td><td class=\"delay\">" + HtmlText(RowDelay(p)) + "</td>";
    if (report.checked) {
      const bool on = p.onServerAt > 0;
      // The upload's number is told only for a meteor sent more than once: three uploads with
      // onServerAt at 2 read "on the server at the 2nd upload". In other cases the check's own
      // text is shown, if there is one.
      const std::string check = on && p.uploads > 1
                                    ? "on the server at the " + Ordinal(p.onServerAt) + " upload"
                                : p.check.empty() ? "not checked"
                                                  : p.check;
      html += std::string("<td class=\"check") +
              (on                ? " on"
               : p.check.empty() ? ""
                                 : " off") +
              "\">" + HtmlText(check) + "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody></table></div>\n";
  if (!report.snapshotsNote.empty())
    html += "<p class=\"note\">" + HtmlText(report.snapshotsNote) + "</p>\n";

  html += "<h2>Failures and notes</h2>\n";
  if (report.events.empty()) {
    html += "<p>None.</p>\n";
  } else {
    html += "<ul class=\"events\">\n";
    for (const std::string& event : report.events) {
      // A failure is known by its wording alone, with the blanks around "failure:" included.
      // Events worded otherwise are listed as plain notes, without the red.
      const bool failure = event.find(" failure: ") != std::string::npos;
      html += std::string("<li") + (failure ? " class=\"failure\"" : "") + ">" + HtmlText(event) +
              "</li>\n";
    }
    html += "</ul>\n";
  }
  html += "</body></html>\n";
  return html;
}

}  // namespace vantrel
