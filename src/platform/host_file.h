#pragma once

#include <cstdio>
#include <filesystem>

namespace vantrel {

// Opens a host file for the text-file classes, for reading (shared for
// reading only, on Windows) or writing (created or emptied). Null with errno
// set when it cannot be opened; on Windows throws InOutError with the
// system's own error number where it has one (32: held open by another
// program; 5: may not be opened).
std::FILE* OpenHostFile(const std::filesystem::path& hostPath, bool forWriting);

}  // namespace vantrel
