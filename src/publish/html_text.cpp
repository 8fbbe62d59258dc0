#include "publish/html_text.h"

#include "platform/text/text_encoding.h"

namespace vantrel {

std::string HtmlEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char byte = text[i];
    const auto c = static_cast<unsigned char>(byte);
    // A C1 control written as UTF-8 is shown as its code too.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      const auto code = static_cast<unsigned char>(text[++i]);
      out += "\\x";
      out += kHex[code >> 4];
      out += kHex[code & 0xF];
      continue;
    }
    // A UTF-8 character stays whole; a C1 control as a single byte is shown
    // as its code.
    if (c >= 0x80) {
      const std::size_t sequence = Utf8SequenceLength(text.substr(i));
      if (sequence > 1) {
        out.append(text.substr(i, sequence));
        i += sequence - 1;
        continue;
      }
      if (c < 0xA0) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        continue;
      }
    }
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
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += byte;
        }
    }
  }
  return out;
}

}  // namespace vantrel
