#pragma once

#include <filesystem>
#include <string_view>

#include "platform/file_opener.h"

namespace vantrel {

// Replaces a file's content so that a crash or power cut at any moment leaves
// either the old or the new content: writes a new file beside it, hands it to
// the disk, renames it over the old one, and hands the folder's entries to
// the disk. Throws InOutError.
void WriteFileAtomically(FileOpener& files, const std::filesystem::path& hostPath,
                         std::string_view bytes);

}  // namespace vantrel
