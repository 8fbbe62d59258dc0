#include "platform/host_file.h"

namespace vantrel {

std::FILE* OpenHostFile(const std::filesystem::path& hostPath, bool forWriting) {
  return std::fopen(hostPath.c_str(), forWriting ? "wb" : "rb");
}

}  // namespace vantrel
