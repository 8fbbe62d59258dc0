#include "platform/host_file.h"

namespace vantrel {

std::FILE* OpenHostFile(const std::filesystem::path& hostPath, FileMode mode) {
  const char* const modes[] = {"rb", "wb", "ab"};
  return std::fopen(hostPath.c_str(), modes[static_cast<int>(mode)]);
}

}  // namespace vantrel
