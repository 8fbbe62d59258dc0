#include "publish/web_snippet.h"

#include "publish/html_text.h"

namespace vantrel {
namespace {

// A value in the page's script string: made safe for the page first (its
// control bytes, line breaks too, become visible "\xNN"), then for the
// single-quoted string, where a backslash and the line separators U+2028 and
// U+2029 (which end a string in older browsers) are escaped.
std::string EscapeForPageScript(const std::string& value) {
  const std::string html = HtmlEscaped(value);
  std::string out;
  out.reserve(html.size());
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '\\') {
      out += "\\\\";
    } else if (html.compare(i, 2, "\xE2\x80") == 0 && i + 2 < html.size() &&
               (html[i + 2] == '\xA8' || html[i + 2] == '\xA9')) {
      out += html[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += html[i];
    }
  }
  return out;
}

}  // namespace

std::string ShownVelocity(const std::string& velocity) {
  const std::string shown = velocity.empty() ? velocity : velocity.substr(0, velocity.size() - 1);
  return EscapeForPageScript(shown) + "deg/sec";
}

std::vector<std::string> WebSnippetLines(const MeteorRecord& m, const std::string& nightSpan) {
  const auto e = EscapeForPageScript;
  const std::string close = "<br>');";
  return {
      "document.write('Meteor " + e(m.number) + "  ---  " + e(m.timeText) + " UT --- " +
          e(nightSpan) + "<br><br>');",
      "document.write(   'Shower = " + e(m.shower) + close,
      "document.write(   'Velocity = " + ShownVelocity(m.velocity) + close,
      "document.write(   'Brightness = " + e(m.brightness) + "mag" + close,
      "document.write(   'Frames = " + e(m.frames) + close,
      "document.write(   'Duration = " + e(m.duration) + close,
      "document.write(   'Position = <br>');",
      "document.write(   '" + e(m.positionText) + close,
  };
}

std::string WebSnippetText(const MeteorRecord& meteor, const std::string& nightSpan) {
  std::string text;
  for (const std::string& line : WebSnippetLines(meteor, nightSpan)) text += line + "\r\n";
  return text;
}

std::string WebSnippetPath(const std::string& uploadDirectory, const std::string& station) {
  return uploadDirectory + station + "50.txt";
}

}  // namespace vantrel
