#pragma once

#include <cstdio>
#include <filesystem>

#include "platform/file_opener.h"

namespace vantrel {

// The host's side of HostFiles().Open.
std::FILE* OpenHostFile(const std::filesystem::path& hostPath, FileMode mode);

}  // namespace vantrel
