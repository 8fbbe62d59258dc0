#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Text to a signed 32-bit whole number: leading spaces, an optional sign, then
// decimal digits or a hexadecimal number after "$", "x", "X", "0x" or "0X".
// Anything else, an empty text or a value out of range throws
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);
// The same conversion; nothing where StrToInt throws.
std::optional<std::int32_t> TryStrToInt(const std::string& text);

// Text made only of decimal digits (a port, a process id, a size, a date's
// fields), never read through the locale; nothing for anything else or a
// value beyond 64 bits.
std::optional<std::uint64_t> DecimalDigits(std::string_view text);

}  // namespace vantrel
