#include "platform/file_opener.h"

#include "platform/host_file.h"

namespace vantrel {
namespace {

class HostFileOpener : public FileOpener {
 public:
  std::FILE* Open(const std::filesystem::path& hostPath, FileMode mode) override {
    return OpenHostFile(hostPath, mode);
  }
};

}  // namespace

FileOpener& HostFiles() {
  static HostFileOpener files;
  return files;
}

}  // namespace vantrel
