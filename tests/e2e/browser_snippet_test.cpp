/*
 * Runs the real program on a temporary drive until it has published a meteor's snippet, then
 * serves that snippet with a small station page over loopback and renders it in headless Chromium.
 * The page's own script reports the visible text, the elements the snippet created and the title,
 * and the tests compare those lines. One test takes an ordinary meteor, the other a log full of
 * markup and quotes, which must come out as text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "e2e/program_paths.h"
#include "support/chromium.h"
#include "support/loopback_file_server.h"
#include "support/metrec_log.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

// The station's page: includes the snippet, then reports what the snippet made of it.
constexpr const char* kPage = R"(<!DOCTYPE html>
<html><head><meta charset="iso-8859-1"><title>Station</title></head><body>
<div id="meteor"><script src="HUBU150.txt"></script></div>
<pre id="result"></pre>
<script>
var meteor = document.getElementById('meteor');
var tags = Array.from(meteor.querySelectorAll('*')).map(function (e) { return e.tagName; });
document.getElementById('result').textContent =
    meteor.innerText + '\n#ELEMENTS ' + tags.join(',') + '\n#TITLE ' + document.title;
</script></body></html>
)";

// Publishes the first meteor of `log` with the real binary and returns the snippet.
std::string PublishedSnippet(const std::string& log) {
  // The drive holds just what publishing needs: the night's folder, the upload folder, the station
  // name, the log, and an empty file in the converter's place.
  TempDrive drive;
  drive.MakeDir("metrec/data/20261214");
  drive.MakeDir("Vantrel/upload");
  drive.Write("Vantrel/Vantrel_init.txt", "HUBU1\r\n");
  drive.Write("Program Files/IrfanView/i_view32.exe", "");
  drive.WriteMetRecLog(log);
  // At time scale 600, the one second before SIGTERM gives the station ten minutes, and its
  // 15-second start-up wait takes 25 ms. The second is meant to run from the "drive C: is" line,
  // once the station is starting.
  RunProcess(
      {testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(), "--ftp-host",
       "ftp.station.net", "--time-scale", "600", "--start-time", "2026-12-14 20:00:00"},
      "", 1000, {}, {SIGTERM}, 300, "drive C: is");
  // The file name is the station name HUBU1 followed by 50.txt; the 50 is not the meteor's number.
  return drive.Read("Vantrel/upload/HUBU150.txt");
}

std::string Unescape(std::string text) {
  // The ampersand must come last. Decoded first, "&amp;lt;" would turn into "&lt;" and then into
  // "<", though the page showed "&lt;".
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                          {"&quot;", "\""}, {"&#39;", "'"},
                                                          {"&nbsp;", " "},  {"&amp;", "&"}};
  // Each search goes on one past the character just put in, so "&amp;amp;" becomes "&amp;" and is
  // not decoded a second time.
  for (const auto& [entity, plain] : entities)
    for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), plain);
  return text;
}

// Lines of the rendered text, trimmed, with runs of spaces as one; empty lines dropped.
std::vector<std::string> RenderedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    std::string collapsed;
    for (char c : line) {
      // Also drops leading spaces, because nothing has been collected yet: "  a   b " becomes "a b
      // " here, and the loop below takes off the last space.
      if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
      collapsed += c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    if (!collapsed.empty()) lines.push_back(collapsed);
  }
  return lines;
}

// Renders the snippet in headless Chromium; returns the page's report lines.
std::vector<std::string> RenderInBrowser(const std::string& snippet) {
  TempDrive site;
  site.Write("index.html", kPage);
  site.Write("HUBU150.txt", snippet);
  testing::LoopbackFileServer server(site.root());
  const std::string dom =
      testing::RenderedDom("http://127.0.0.1:" + std::to_string(server.port()) + "/index.html");
  // If the opening tag is missing, the second search starts at npos and finds nothing either, so
  // one test after both is enough.
  const auto begin = dom.find("<pre id=\"result\">");
  const auto end = dom.find("</pre>", begin);
  if (begin == std::string::npos || end == std::string::npos) {
    // This records the failure without leaving the function; an ASSERT cannot be used in a
    // function that returns a value.
    ADD_FAILURE() << "no report in the page: " << dom;
    return {};
  }
  const auto start = begin + std::string("<pre id=\"result\">").size();
  return RenderedLines(Unescape(dom.substr(start, end - start)));
}

class BrowserSnippet : public ::testing::Test {
 protected:
  // Stands in SetUp because a skip or fatal failure there keeps the test's body from running.
  void SetUp() override { VANTREL_NEEDS_CHROMIUM(); }
};

TEST_F(BrowserSnippet, ShowsTheMeteorAsThePageWouldShowIt) {
  // Empty lines are dropped from the report, so the breaks are checked by the list of elements:
  // the script itself and nine BR.
  const auto lines = RenderInBrowser(PublishedSnippet(testing::SporadicEntry(25)));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Meteor 25 --- 01:09:37 UT --- 2026-12-14/15",
                       "Shower = SPO",
                       "Velocity = 16.9deg/sec",
                       "Brightness = 3.7mag",
                       "Frames = 3",
                       "Duration = 0.14s",
                       "Position =",
                       "(6.567h,27.78deg) -> (6.639h,26.00deg)",
                       "#ELEMENTS SCRIPT,BR,BR,BR,BR,BR,BR,BR,BR,BR",
                       "#TITLE Station",
                   }));
}

TEST_F(BrowserSnippet, HostileLogTextRendersAsLiteralText) {
  // Each part tries another way out: the quote and backslash out of a script string, "</script>"
  // out of the script element, the image by running code that changes the title, and "&amp;" by
  // being shown as a bare "&".
  const std::string hostile = "it's\\ </script><img src=x onerror=document.title='pwned'> &amp;";
  const std::string log =
      "01:09:37 Meteor #25 at (0.1,0.2)->(0.3,0.4) frames=<b>3 dur=0.1'); pixel=1 "
      "vel=16.9\xF8/s snr=1\r\n"
      "         shower=" +
      hostile +
      " bright=2.0mag raddist=1\xF8 exp vel=2\xF8/s "
      "(1h,2\xF8) -> </script>(3h,4\xF8) acc=1'\r\n";
  // The elements must be the same as for the ordinary meteor, with no B or IMG among them, and the
  // title must still be Station, which shows that the onerror code never ran.
  const auto lines = RenderInBrowser(PublishedSnippet(log));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Meteor 25 --- 01:09:37 UT --- 2026-12-14/15",
                       "Shower = " + hostile,
                       "Velocity = 16.9deg/sec",
                       "Brightness = 2.0mag",
                       "Frames = <b>3",
                       "Duration = 0.1');",
                       "Position =",
                       // Every "/s" starts a piece of the position, the one in "</script>" too.
                       "cript><img src=x onerror=document.title='pwned'> &amp; bright=2.0mag "
                       "raddist=1deg exp vel=2deg/s (1h,2deg) -> </script>(3h,4deg) (1h,2deg) -> "
                       "</script>(3h,4deg) cript>(3h,4deg)",
                       "#ELEMENTS SCRIPT,BR,BR,BR,BR,BR,BR,BR,BR,BR",
                       "#TITLE Station",
                   }));
}

}  // namespace
}  // namespace vantrel
