/*
 * Tells batch files by extension and finds the file a command name stands for in one folder. The
 * folder is listed once and its names are compared without regard to ASCII case; one that cannot
 * be listed counts as having no match.
 */
#include "platform/program_search.h"

#include "platform/text/ascii_case.h"
#include "platform/text/text_encoding.h"

namespace vantrel {

bool IsBatchFile(const std::filesystem::path& file) {
  const std::string extension = LowerAscii(Utf8FromPath(file.extension()));
  return extension == ".bat" || extension == ".cmd";
}

std::optional<std::filesystem::path> ProgramSearch::InFolder(FileOpener& files,
                                                             const std::filesystem::path& folder,
                                                             const std::string& name) {
  std::vector<std::string> names;
  try {
    names = files.ListNames(folder);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The order of extensions decides, not that of the listing: with .COM before .BAT, go.com wins
  // over go.bat.
  for (const std::string& extension : Extensions()) {
    // Folders on drive C: may be on a file system that tells letter case apart.
    for (const std::string& entry : names) {
      if (!EqualsIgnoreCase(entry, name + extension)) continue;
      const auto path = folder / PathFromUtf8(entry);
      try {
        if (files.Examine(path) == PathKind::kFile) return path;
      } catch (const std::exception&) {
      }
    }
  }
  return std::nullopt;
}

}  // namespace vantrel
