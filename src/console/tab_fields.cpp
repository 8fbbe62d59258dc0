/*
 * Turns text into one field of a tab-separated line and splits such a line back into its fields.
 * Since an escaped field holds no raw tab, the split cuts at tabs first and undoes the escapes in
 * each piece afterwards.
 */
#include "console/tab_fields.h"

#include <charconv>

#include "platform/shown_text.h"

namespace vantrel {

std::string TabField(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (IsControlByte(c)) {
          static constexpr char kHex[] = "0123456789abcdef";
          // Unsigned, so that the shift and the mask give indexes from 0 to 15: 0x1b becomes \x1b.
          const auto byte = static_cast<unsigned char>(c);
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out;
}

namespace {

std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        unsigned byte = 0;
        // The x itself and two digits must still be there.
        if (text.size() - i < 3) return std::nullopt;
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16);
        // from_chars stops without an error at a character that is no digit: \x1g reads as 1 but
        // ends one short, and is refused.
        if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace

// An empty line gives one empty field, a trailing tab an empty last one; a single bad escape
// refuses the whole line.
std::optional<std::vector<std::string>> SplitTabFields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    auto field = Unescaped(line.substr(0, tab));
    if (!field) return std::nullopt;
    fields.push_back(std::move(*field));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

}  // namespace vantrel
