/*
 * Writes the new content under a second name and touches the real file only by the rename, so a
 * failure before that leaves the old content.
 */
#include "platform/atomic_file.h"

#include "platform/io_errors.h"

namespace vantrel {

void WriteFileAtomically(FileOpener& files, const std::filesystem::path& hostPath,
                         std::string_view bytes) {
  std::filesystem::path fresh = hostPath;
  fresh += ".new";
  try {
    const auto file = files.Open(fresh, FileMode::kWrite);
    file->Write(bytes);
    file->Sync();
    file->Close();
  } catch (const InOutError&) {
    // A failing removal is swallowed, so that the caller gets the first error.
    try {
      files.Remove(fresh);
    } catch (const InOutError&) {
    }
    throw;
  }
  try {
    files.Rename(fresh, hostPath);
  } catch (const InOutError&) {
    try {
      files.Remove(fresh);
    } catch (const InOutError&) {
    }
    throw;
  }
  // A throw from here comes after the rename: the new content already stands under hostPath.
  files.SyncFolder(hostPath.parent_path());
}

}  // namespace vantrel
