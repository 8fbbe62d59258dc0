#include <windows.h>

#include <string>
#include <vector>

#include "platform/settings_file.h"

namespace vantrel {
namespace {

std::wstring Wide(const std::string& text) {
  return std::filesystem::path(text).wstring();
}

}  // namespace

std::optional<std::string> ReadIniValue(const std::filesystem::path& file,
                                        const std::string& section, const std::string& key) {
  // The profile API gives its default for a missing key: one that no file holds.
  const wchar_t* const missing = L"\x1f\x1e";
  const std::wstring path = std::filesystem::absolute(file).wstring();
  std::vector<wchar_t> buffer(4096);
  const DWORD length =
      GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), missing, buffer.data(),
                               static_cast<DWORD>(buffer.size()), path.c_str());
  const std::wstring value(buffer.data(), length);
  if (value == missing) return std::nullopt;
  return std::filesystem::path(value).string();
}

}  // namespace vantrel
