#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/settings_file.h"
#include "platform/text_encoding.h"

namespace vantrel {

std::optional<std::string> ReadIniValue(const std::filesystem::path& file,
                                        const std::string& section, const std::string& key) {
  // The profile API gives its default for a missing key: one that no file holds.
  const wchar_t* const missing = L"\x1f\x1e";
  const std::wstring path = std::filesystem::absolute(file).wstring();
  std::vector<wchar_t> buffer(4096);
  const DWORD length =
      GetPrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(), missing,
                               buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
  const std::wstring value(buffer.data(), length);
  if (value == missing) return std::nullopt;
  return Utf8FromWide(value);
}

std::vector<std::string> ReadIniKeys(const std::filesystem::path& file,
                                     const std::string& section) {
  const std::wstring path = std::filesystem::absolute(file).wstring();
  std::vector<wchar_t> buffer(16384);
  // Without a key name, the profile API lists the section's keys, each ended
  // by a null character.
  const DWORD length =
      GetPrivateProfileStringW(WideFromUtf8(section).c_str(), nullptr, L"", buffer.data(),
                               static_cast<DWORD>(buffer.size()), path.c_str());
  std::vector<std::string> names;
  for (const wchar_t* key = buffer.data(); key < buffer.data() + length && *key;
       key += std::wcslen(key) + 1)
    names.push_back(Utf8FromWide(key));
  return names;
}

}  // namespace vantrel
