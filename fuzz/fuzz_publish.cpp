// What is published of a hostile log entry: the snippet's texts stay inside
// their page-script strings, the upload script's lines hold nothing that the
// command interpreter gives a meaning, and the night report shows the log's
// texts escaped. Input: an entry's first and second line, split at a line feed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "console/records/meteor_record_line.h"
#include "meteorlog/meteor_record.h"
#include "meteorlog/read_metrec_log.h"
#include "publish/night_report.h"
#include "publish/upload_script.h"
#include "publish/web_snippet.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

std::string WithoutCarriageReturns(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// document.write('…'); with no quote of the text's own ending the string, no
// tag but the fixed line breaks, no line break.
void CheckSnippetLine(const std::string& line) {
  const std::string_view open = "document.write(";
  Check(line.starts_with(open) && line.ends_with("');"));
  std::size_t i = line.find('\'', open.size());
  Check(i != std::string::npos);
  for (++i; i < line.size() && line[i] != '\''; ++i)
    if (line[i] == '\\') ++i;
  Check(i == line.size() - 3);
  std::size_t tags = 0, breaks = 0;
  for (std::size_t at = line.find('<'); at != std::string::npos; at = line.find('<', at + 1)) {
    ++tags;
    if (line.compare(at, 4, "<br>") == 0) ++breaks;
  }
  Check(tags == breaks);
  Check(line.find('\n') == std::string::npos);
}

void CheckScriptLine(const std::string& line) {
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    Check(byte >= 0x20 && std::string_view("&|^%<>\"").find(c) == std::string_view::npos);
  }
}

constexpr std::size_t npos = std::string_view::npos;

std::string ReportPage(const vantrel::MeteorRecord& meteor) {
  vantrel::NightReport report;
  report.station = "HUBU1";
  report.nightSpan = "2026-12-14/15";
  report.published.push_back({meteor, "../../metrec/data/20261214/" + meteor.timeDigits + ".bmp"});
  return vantrel::NightReportHtml(report);
}

// The names of the page's tags ("td", "/td", "!DOCTYPE").
std::set<std::string> TagNames(const std::string& page) {
  std::set<std::string> names;
  for (std::size_t at = page.find('<'); at != npos; at = page.find('<', at + 1)) {
    std::size_t end = at + 1;
    while (end < page.size() && page[end] != ' ' && page[end] != '>' && page[end] != '\n') ++end;
    names.insert(page.substr(at + 1, end - at - 1));
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t feed = text.find('\n');
  const std::string first = WithoutCarriageReturns(text.substr(0, feed));
  const std::string second =
      feed == std::string_view::npos ? "" : WithoutCarriageReturns(text.substr(feed + 1));
  if (first.find('\n') != std::string::npos || second.find('\n') != std::string::npos) return 0;
  const std::string number = vantrel::ReadMetrecLog(first, "Meteor #", " at");
  const vantrel::MeteorRecord meteor = vantrel::ParseMeteorEntry(number, first, second);

  for (const std::string& line : vantrel::WebSnippetLines(meteor, "2026-12-14/15"))
    CheckSnippetLine(line);

  if (vantrel::IsPublishableRecord(meteor)) {
    vantrel::UploadScriptInputs inputs{"c:\\metrec\\data\\20261214\\",
                                       meteor.timeDigits,
                                       "c:\\Vantrel\\upload\\",
                                       "HUBU1",
                                       "ftp.example.org",
                                       true};
    for (const std::string& line : vantrel::UploadScriptHead(inputs)) CheckScriptLine(line);
    for (const std::string& line : vantrel::UploadScriptTail(inputs)) CheckScriptLine(line);
  }

  // The page of a meteor whose texts hold none of the characters that HTML
  // gives a meaning has every tag that the hostile meteor's page may have.
  vantrel::MeteorRecord tame = meteor;
  for (std::string* field :
       {&tame.number, &tame.timeText, &tame.timeDigits, &tame.frames, &tame.velocity,
        &tame.duration, &tame.shower, &tame.brightness, &tame.positionText}) {
    std::erase_if(*field, [](char c) { return std::string_view("<>&\"'").find(c) != npos; });
  }
  const auto tags = TagNames(ReportPage(meteor));
  const auto tameTags = TagNames(ReportPage(tame));
  Check(std::includes(tameTags.begin(), tameTags.end(), tags.begin(), tags.end()));
  return 0;
}
