/*
 * Parses INI text in one pass into a flat list of entries, each with its section name and line
 * number, and a list of problems. The constructor does all the parsing, so bad input never throws
 * but is reported in words. Lookups then scan the entries in file order, ignoring ASCII case, so a
 * section that appears twice acts as one.
 */
#include "platform/ini_file.h"

#include "platform/text/ascii_case.h"

namespace vantrel {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The value without a comment that follows it after a blank.
std::string_view WithoutComment(std::string_view value) {
  // Starts at 1 because a ';' needs a blank before it: "a;b" stays whole, "1  ; note" is cut to "1
  // " and the caller trims it to "1".
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (value[i] == ';' && IsBlank(value[i - 1])) return value.substr(0, i);
  }
  return value;
}

// Quotes a line for a problem message: at most 60 bytes, with control characters shown as '?' and
// "..." marking a cut.
std::string LineText(std::string_view line) {
  constexpr std::size_t kShown = 60;
  std::string text(line.substr(0, kShown));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return "\"" + text + (line.size() > kShown ? "...\"" : "\"");
}

}  // namespace

IniFile::IniFile(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string section;
  bool sectionBroken = false;  // the keys under a broken [Section] line are ignored with it
  int number = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // A last line without a newline takes all that is left, which ends the loop.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      const std::string_view after =
          close == std::string_view::npos ? "x" : Trimmed(line.substr(close + 1));
      // Only a comment may follow the bracket: "[Main] ; note" is a section, while "[Main] x" and
      // "[Main" are not.
      if (close == std::string_view::npos || (!after.empty() && after.front() != ';')) {
        problems_.push_back(where + LineText(line) +
                            " is not a [Section]; it is ignored, and so are its keys");
        sectionBroken = true;
        continue;
      }
      // For "[ Main ]" this takes " Main " from between the brackets and trims it to "Main".
      section = Trimmed(line.substr(1, close - 1));
      sectionBroken = false;
      continue;
    }
    // Skipped without a problem of their own, since the message for the section line already
    // covers them.
    if (sectionBroken) continue;
    const std::size_t equals = line.find('=');
    const std::string_view key =
        equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
    // Catches both a line without '=' and one with nothing before it, such as "=5". An empty value
    // is accepted.
    if (key.empty()) {
      problems_.push_back(where + LineText(line) + " is not a Key=Value setting; it is ignored");
      continue;
    }
    const std::string_view value = Trimmed(WithoutComment(line.substr(equals + 1)));
    // The pointer leads into entries_, so it must not be used after the push_back below.
    if (const Entry* first = Find(section, key)) {
      problems_.push_back(where + std::string(key) + " is given again in [" + section +
                          "]; the first, in line " + std::to_string(first->line) + ", is taken");
      continue;
    }
    entries_.push_back({section, std::string(key), std::string(value), number});
  }
}

// Keys that stand before the first section line are stored under an empty section name and are
// found with one.
const IniFile::Entry* IniFile::Find(std::string_view section, std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (EqualsIgnoreCase(entry.section, section) && EqualsIgnoreCase(entry.key, key)) return &entry;
  }
  return nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  if (const Entry* entry = Find(section, key)) return entry->value;
  return std::nullopt;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  for (const Entry& entry : entries_) {
    if (EqualsIgnoreCase(entry.section, section)) keys.push_back(entry.key);
  }
  return keys;
}

}  // namespace vantrel
