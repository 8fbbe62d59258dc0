/*
 * Loads the INI file anew at each call, so an edit is seen by the next; a failed load reads as
 * missing.
 */
#include "platform/settings_file.h"

// Values are single-byte text, kept as their bytes.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace vantrel {

std::optional<std::string> ReadIniValue(const std::filesystem::path& file,
                                        const std::string& section, const std::string& key) {
  CSimpleIniA ini;  // keys and sections ignore letter case
  if (ini.LoadFile(file.c_str()) < 0) return std::nullopt;
  // The null default tells a missing key from one whose value is empty, which comes back as an
  // empty string.
  const char* value = ini.GetValue(section.c_str(), key.c_str(), nullptr);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> ReadIniKeys(const std::filesystem::path& file,
                                     const std::string& section) {
  CSimpleIniA ini;
  if (ini.LoadFile(file.c_str()) < 0) return {};
  CSimpleIniA::TNamesDepend keys;
  ini.GetAllKeys(section.c_str(), keys);
  // SimpleIni collects keys in its own sorted order; this puts them back in the file's.
  keys.sort(CSimpleIniA::Entry::LoadOrder());
  std::vector<std::string> names;
  for (const auto& key : keys) names.emplace_back(key.pItem);
  return names;
}

}  // namespace vantrel
