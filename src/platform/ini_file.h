#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The keys of an INI settings file, read from its bytes by one set of rules
// on every system:
// - "[Section]" lines and "Key=Value" lines; names match without regard to
//   the letter case of ASCII letters, blanks around names and values go;
// - a line whose first character that is not a blank is ';' or '#' is a
//   comment, and so is the rest of a line from a ';' that follows a blank
//   ("CatchUp=1   ; a backlog goes out faster");
// - a UTF-8 byte-order mark at the start is skipped; bytes are kept as they
//   stand;
// - a key given again in its section keeps its first value.
// A line that is none of these, and a key given again, are kept as problems
// ("line 4: ...") and otherwise ignored.
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view bytes);

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // The keys of a section as the file spells them, in the file's order.
  std::vector<std::string> Keys(std::string_view section) const;
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  struct Entry {
    std::string section, key, value;
    int line = 0;
  };
  const Entry* Find(std::string_view section, std::string_view key) const;

  std::vector<Entry> entries_;
  std::vector<std::string> problems_;
};

}  // namespace vantrel
