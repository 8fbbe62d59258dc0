/*
 * Writes and reads the escaped fields of a tab-separated line. TabField leaves no raw tab in a
 * field, which is why SplitTabFieldsInto can count and cut at tabs first and undo the escapes
 * afterwards, field by field. Joining the fields with tabs is left to the caller.
 */
#include "console/records/tab_fields.h"

#include <algorithm>
#include <charconv>

#include "platform/text/shown_text.h"
#include "platform/text/text_encoding.h"

namespace vantrel {

std::string TabField(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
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
      default: {
        // A control character (C1 too, as UTF-8) is escaped byte for byte, so
        // that it reads back as it was; another character is kept whole.
        const std::size_t control = ControlCharacterLength(text.substr(i));
        // At least one byte is taken, so the loop moves on even where no sequence length is found.
        const std::size_t length =
            control > 0 ? control : std::max<std::size_t>(1, Utf8SequenceLength(text.substr(i)));
        for (std::size_t k = 0; k < length; ++k)
          if (control > 0)
            AppendHexEscape(out, static_cast<unsigned char>(text[i + k]));
          else
            out += text[i + k];
        i += length;
        // Goes on with the outer loop, past the ++i below, as i has already moved by the whole
        // length.
        continue;
      }
    }
    ++i;
  }
  return out;
}

namespace {

bool AppendUnescaped(std::string_view text, std::string& out) {
  for (;;) {
    const std::size_t escape = text.find('\\');
    // Without a backslash the position is npos, and this appends all the rest.
    out.append(text.substr(0, escape));
    if (escape == std::string_view::npos) return true;
    text.remove_prefix(escape + 1);
    // A backslash that ends the field has nothing to escape and counts as damage.
    if (text.empty()) return false;
    switch (text.front()) {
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
        if (text.size() < 3) return false;
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 3, byte, 16);
        // Both digits must be used: "\x1g" stops after the 1 and is refused.
        if (error != std::errc() || end != text.data() + 3) return false;
        out += static_cast<char>(byte);
        // Drops the x and the first digit; the shared step below drops the second.
        text.remove_prefix(2);
        break;
      }
      default:
        return false;
    }
    text.remove_prefix(1);
  }
}

}  // namespace

bool SplitTabFieldsInto(std::string_view line, std::vector<std::string>& fields) {
  // One field more than there are tabs, so an empty line gives a single empty field and a trailing
  // tab an empty last one.
  const auto count = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
  // The fields' strings are kept for the next line: a long ledger is read
  // without a new allocation for each of its fields.
  fields.resize(count);
  for (std::string& field : fields) {
    const std::size_t tab = line.find('\t');
    field.clear();
    // After a false return the fields are not to be used: those behind the damaged one may still
    // hold the previous line's text.
    if (!AppendUnescaped(line.substr(0, tab), field)) return false;
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
  }
  return true;
}

std::optional<std::vector<std::string>> SplitTabFields(std::string_view line) {
  std::vector<std::string> fields;
  if (!SplitTabFieldsInto(line, fields)) return std::nullopt;
  return fields;
}

}  // namespace vantrel
