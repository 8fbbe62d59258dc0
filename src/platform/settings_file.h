#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// A value of an INI settings file, as the text after the equals sign without
// the blanks around it. Empty (nullopt) when the file, the section or the key
// is missing. Sections and keys are matched without regard to letter case.
std::optional<std::string> ReadIniValue(const std::filesystem::path& file,
                                        const std::string& section, const std::string& key);

// The keys of a section, as the file spells them; none when the file or the
// section is missing.
std::vector<std::string> ReadIniKeys(const std::filesystem::path& file, const std::string& section);

}  // namespace vantrel
