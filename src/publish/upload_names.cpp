#include "publish/upload_names.h"
#include "platform/text/conversion.h"
#include "platform/text/text_encoding.h"

#include <cstdio>

namespace vantrel {
namespace {

constexpr std::size_t kLongestStationName = 64;
constexpr std::size_t kLongestHostName = 253;

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Printable ASCII is quoted as it is, other bytes in hex: a line feed gives "it has the byte
// 0x0A".
std::string CharacterFault(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte >= 0x7F) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", byte);
    return std::string("it has the byte ") + code;
  }
  return std::string("it has the character '") + c + "'";
}

}  // namespace

std::optional<std::string> StationNameFault(std::string_view name) {
  for (char c : name)
    if (!IsLetterOrDigit(c) && c != '_' && c != '-') return CharacterFault(c);
  // Only ASCII gets this far, so the size in bytes is the number of characters.
  if (name.size() > kLongestStationName)
    return "it is longer than " + std::to_string(kLongestStationName) + " characters";
  return std::nullopt;
}

std::string CannotStandText(const std::string& subject, std::string_view text,
                            const std::string& fault) {
  return subject + " \"" + std::string(text) +
         "\" cannot stand in file names and the upload script: " + fault;
}

std::optional<std::string> FolderPathFault(std::string_view path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      if (const std::size_t length = Utf8SequenceLength(path.substr(i)))
        return "it has the character '" + std::string(path.substr(i, length)) + "'";
      return CharacterFault(c);
    }
    // The interpreter's own characters, and what `copy` reads as its
    // arguments' ends or as joining files (blanks, , ; = and +).
    if (byte < 0x20 || byte == 0x7F ||
        std::string_view("&|^%<>\" ,;=+").find(c) != std::string_view::npos)
      return CharacterFault(c);
  }
  return std::nullopt;
}

std::string FtpScriptPath(const std::string& station) {
  return "C:\\Vantrel\\Script_" + station + ".txt";
}

std::optional<std::string> HostNameFault(std::string_view host) {
  if (host.empty()) return "it is empty";
  if (const std::size_t scheme = host.find("://"); scheme != std::string_view::npos)
    return "it is an address (" + std::string(host.substr(0, scheme + 3)) +
           "...): give the host alone, without " +
           std::string(host.substr(0, scheme + 3)) + " and without a path";
  const std::size_t colon = host.find(':');
  const std::string_view name = host.substr(0, colon);
  if (name.empty()) return "it has no host name before the ':'";
  for (char c : name)
    if (!IsLetterOrDigit(c) && c != '.' && c != '-') return CharacterFault(c);
  if (name.front() == '-' || name.front() == '.') return CharacterFault(name.front()) + " first";
  if (name.size() > kLongestHostName)
    return "it is longer than " + std::to_string(kLongestHostName) + " characters";
  if (colon == std::string_view::npos) return std::nullopt;
  // Windows' ftp takes a host only, and ncftpput's login file has no port.
  return "it names a port (" + std::string(host.substr(colon)) +
         "), which the upload script cannot follow: its ftp and ncftpput reach FTP's own port 21 "
         "only; give the host alone";
}

}  // namespace vantrel
