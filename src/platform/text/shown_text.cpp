#include "platform/text/shown_text.h"

#include <algorithm>

#include "platform/text/text_encoding.h"

namespace vantrel {
void AppendHexEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

std::string ShownText(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(std::min(text.size(), limit) + 16);
  std::size_t i = 0;
  while (i < text.size() && i < limit) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t sequence = Utf8SequenceLength(text.substr(i));
    if (IsControlByte(text[i]) || (byte >= 0x80 && byte < 0xA0 && sequence != 1)) {
      AppendHexEscape(out, byte);
      ++i;
    } else if (sequence == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      AppendHexEscape(out, static_cast<unsigned char>(text[i + 1]));  // a C1 control as UTF-8
      i += 2;
    } else if (sequence > 1) {
      out.append(text.substr(i, sequence));
      i += sequence;
    } else {
      out += text[i++];
    }
  }
  if (i < text.size()) out += " [... " + std::to_string(text.size() - i) + " more bytes left out]";
  return out;
}

std::string_view FirstControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t sequence = Utf8SequenceLength(text.substr(i));
    if (IsControlByte(text[i]) || (byte >= 0x80 && byte < 0xA0 && sequence != 1))
      return text.substr(i, 1);
    if (sequence == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
      return text.substr(i, 2);
    i += sequence == 0 ? 1 : sequence;
  }
  return {};
}

std::string InParentheses(std::string_view text) {
  return text.empty() ? std::string() : " (" + std::string(text) + ")";
}

std::string WithoutSecret(std::string text, std::string_view secret) {
  if (secret.empty()) return text;
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 8))
    text.replace(at, secret.size(), "********");
  return text;
}

}  // namespace vantrel
