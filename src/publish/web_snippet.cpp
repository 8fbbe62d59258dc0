#include "publish/web_snippet.h"

namespace vantrel {
namespace {

std::string EscapeForPageScript(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\'':
        out += "\\'";
        break;
      default:
        out += c;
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

std::string WebSnippetPath(const std::string& uploadDirectory, const std::string& station) {
  return uploadDirectory + station + "50.txt";
}

}  // namespace vantrel
