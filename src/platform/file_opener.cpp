/*
 * Carries out file and folder operations on the real disk with std::filesystem and the host file
 * functions. The std::filesystem calls use their error_code forms, and Fail turns an error into
 * the station's InOutError. HostFiles hands out one shared opener, which holds no state of its
 * own.
 */
#include "platform/file_opener.h"

#include "platform/host_file.h"
#include "platform/io_errors.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

bool ParentExists(const std::filesystem::path& hostPath) {
  std::error_code ec;
  return std::filesystem::is_directory(hostPath.parent_path(), ec);
}

// Passes on whether the parent folder exists, because the system's error alone may not tell a
// missing file from a missing folder.
[[noreturn]] void Fail(const std::error_code& error, const std::filesystem::path& hostPath) {
  throw MakeInOutError(CodeFromErrorCode(error, ParentExists(hostPath)));
}

class HostFileOpener : public FileOpener {
 public:
  std::unique_ptr<OpenFile> Open(const std::filesystem::path& hostPath, FileMode mode) override {
    return OpenHostFile(hostPath, mode);
  }
  PathKind Examine(const std::filesystem::path& hostPath) override;
  void CreateFolders(const std::filesystem::path& hostPath) override;
  std::vector<std::string> ListNames(const std::filesystem::path& hostFolder) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Remove(const std::filesystem::path& hostPath) override;
  void SyncFolder(const std::filesystem::path& hostFolder) override {
    SyncFolderToDisk(hostFolder);
  }
};

PathKind HostFileOpener::Examine(const std::filesystem::path& hostPath) {
  std::error_code ec;
  const auto status = std::filesystem::status(hostPath, ec);
  // Tested before ec, since status may set ec for a missing path too, and missing is an answer
  // here, not a failure.
  if (status.type() == std::filesystem::file_type::not_found) return PathKind::kMissing;
  if (ec) Fail(ec, hostPath);
  if (status.type() == std::filesystem::file_type::regular) return PathKind::kFile;
  if (status.type() == std::filesystem::file_type::directory) return PathKind::kFolder;
  return PathKind::kOther;
}

void HostFileOpener::CreateFolders(const std::filesystem::path& hostPath) {
  std::error_code ec;
  std::filesystem::create_directories(hostPath, ec);
  if (ec) Fail(ec, hostPath);
}

std::vector<std::string> HostFileOpener::ListNames(const std::filesystem::path& hostFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(hostFolder, ec), end; !ec && it != end;
       it.increment(ec))
    names.push_back(Utf8FromPath(it->path().filename()));
  // A failed step also ends the loop, so the error is looked at afterwards; a partly read folder
  // throws instead of returning a short list.
  if (ec) Fail(ec, hostFolder);
  return names;
}

void HostFileOpener::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  // The error is judged by the new name's folder, not the old one's.
  if (ec) Fail(ec, to);
}

void HostFileOpener::Remove(const std::filesystem::path& hostPath) {
  std::error_code ec;
  // A missing file makes remove return false without setting ec, so it does not throw.
  std::filesystem::remove(hostPath, ec);
  if (ec) Fail(ec, hostPath);
}

}  // namespace

FileOpener& HostFiles() {
  static HostFileOpener files;
  return files;
}

}  // namespace vantrel
