/*
 * Finds a program by name along the system's search path, trying the extensions in the order of
 * PATHEXT. The list is read afresh on each search, and the first hit wins.
 */
#include <windows.h>

#include <string_view>

#include "platform/program_search.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

std::wstring Environment(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  // The size asked for counts the closing null, the second call's result does not, so this resize
  // drops it.
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

}  // namespace

std::vector<std::string> ProgramSearch::Extensions() {
  std::wstring text = Environment(L"PATHEXT");
  if (text.empty()) text = L".COM;.EXE;.BAT;.CMD";
  std::vector<std::string> extensions;
  std::wstring_view rest = text;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(L';');
    const std::wstring_view part = rest.substr(0, semicolon);
    // Empty parts are skipped: ".EXE;;.BAT" gives two extensions.
    if (!part.empty()) extensions.push_back(Utf8FromWide(part));
    if (semicolon == std::wstring_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return extensions;
}

bool ProgramSearch::SearchesProgramPath() {
  return true;
}

std::optional<std::filesystem::path> ProgramSearch::OnProgramPath(const std::string& name) {
  const std::wstring wideName = WideFromUtf8(name);
  for (const std::string& extension : Extensions()) {
    const std::wstring wideExtension = WideFromUtf8(extension);
    wchar_t found[MAX_PATH];
    // SearchPathW adds the extension only to a name that has none.
    if (SearchPathW(nullptr, wideName.c_str(), wideExtension.c_str(), MAX_PATH, found, nullptr))
      return std::filesystem::path(found);
  }
  return std::nullopt;
}

}  // namespace vantrel
