#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// Text from outside (a server's reply, a file's line, a typed line) made fit
// to be shown or stored: every control byte (C0, DEL, and C1 whether a single
// byte or UTF-8) becomes a visible "\xNN", so that it can neither cut a line,
// break a file's format nor drive a terminal; beyond `limit` bytes the text is
// cut, with a mark that says how much was left out. Other bytes stay.
std::string ShownText(std::string_view text, std::size_t limit = 1000);

// A C0 control byte or DEL: what no name, value or typed text may hold.
constexpr bool IsControlByte(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Appends `byte` as "\xNN" (lower-case hex digits).
void AppendHexEscape(std::string& out, unsigned char byte);

// The length of the control character that `text` begins with (C0, DEL, or
// C1 as a lone byte or as UTF-8): 1 or 2; 0 when it begins with none.
std::size_t ControlCharacterLength(std::string_view text);

// The first control character of `text` (C0, DEL, or C1 as a lone byte or
// as UTF-8), its bytes as they stand; empty when there is none.
std::string_view FirstControlCharacter(std::string_view text);

// " (text)" after the words it explains; nothing when there is no text (a
// server's reply that was not kept).
std::string InParentheses(std::string_view text);

// `text` with every occurrence of `secret` (a password) replaced by asterisks;
// unchanged when the secret is empty.
std::string WithoutSecret(std::string text, std::string_view secret);

}  // namespace vantrel
