#include "platform/program_search.h"

#include "platform/ascii_case.h"
#include "platform/text_encoding.h"

namespace vantrel {

bool IsBatchFile(const std::filesystem::path& file) {
  const std::string extension = LowerAscii(Utf8FromPath(file.extension()));
  return extension == ".bat" || extension == ".cmd";
}

std::optional<std::filesystem::path> ProgramSearch::InFolder(const std::filesystem::path& folder,
                                                             const std::string& name) {
  std::error_code ec;
  for (const std::string& extension : Extensions()) {
    // Folders on drive C: may be on a file system that tells letter case apart.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (EqualsIgnoreCase(Utf8FromPath(it->path().filename()), name + extension) &&
          it->is_regular_file(ec))
        return it->path();
    }
  }
  return std::nullopt;
}

}  // namespace vantrel
