/*
 * Finds control characters in text and makes them visible, cuts long text and masks a secret.
 * ShownText and FirstControlCharacter both ask ControlCharacterLength at each step. They move on
 * by whole UTF-8 sequences, so that a later byte of a letter is not taken for a lone C1 control.
 */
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
  // The limit counts bytes of `text`, not of the output, and a sequence that begins before it is
  // kept whole: with limit 1000, two bytes at 999 end at 1001.
  while (i < text.size() && i < limit) {
    const std::size_t control = ControlCharacterLength(text.substr(i));
    const std::size_t sequence = Utf8SequenceLength(text.substr(i));
    if (control > 0) {
      // A C1 control as UTF-8 is shown by its code, the byte after 0xC2.
      AppendHexEscape(out, static_cast<unsigned char>(text[i + control - 1]));
      i += control;
    } else if (sequence > 1) {
      out.append(text.substr(i, sequence));
      i += sequence;
    } else {
      // ASCII, or a byte that starts no sequence: it goes out alone, so the scan still moves on.
      out += text[i++];
    }
  }
  if (i < text.size()) out += " [... " + std::to_string(text.size() - i) + " more bytes left out]";
  return out;
}

std::size_t ControlCharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = static_cast<unsigned char>(text[0]);
  if (IsControlByte(text[0])) return 1;
  const std::size_t sequence = Utf8SequenceLength(text);
  if (byte >= 0x80 && byte < 0xA0 && sequence != 1) return 1;  // a lone C1 byte
  // 0xC2 0x85 is a control, 0xC2 0xA0 is not.
  if (sequence == 2 && byte == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) return 2;
  return 0;
}

std::string_view FirstControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t control = ControlCharacterLength(text.substr(i)))
      return text.substr(i, control);
    const std::size_t sequence = Utf8SequenceLength(text.substr(i));
    i += sequence == 0 ? 1 : sequence;
  }
  return {};
}

std::string InParentheses(std::string_view text) {
  return text.empty() ? std::string() : " (" + std::string(text) + ")";
}

std::string WithoutSecret(std::string text, std::string_view secret) {
  if (secret.empty()) return text;
  // The search goes on after the eight asterisks: a secret such as "*" would otherwise be found in
  // its own mask forever.
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 8))
    text.replace(at, secret.size(), "********");
  return text;
}

}  // namespace vantrel
