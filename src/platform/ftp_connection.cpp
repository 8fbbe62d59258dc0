/*
 * Checks an MDTM reply's shape and cuts out the time; the digits are not checked as a real date.
 */
#include "platform/ftp_connection.h"

namespace vantrel {

std::optional<std::string> ModifiedTimeDigits(std::string_view reply) {
  // Four characters of "213 " and fourteen digits make 18.
  if (!reply.starts_with("213 ") || reply.size() < 18) return std::nullopt;
  const std::string_view digits = reply.substr(4, 14);
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  // A fifteenth digit, for example, makes the reply invalid.
  if (reply.size() > 18 && reply[18] != '.' && reply[18] != ' ') return std::nullopt;
  return std::string(digits);
}

}  // namespace vantrel
