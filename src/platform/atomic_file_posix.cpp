/*
 * Syncs a stdio file's descriptor; fsync does not see stdio's own buffer, so the caller must flush
 * that first.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/host_file.h"
#include "platform/io_errors.h"

namespace vantrel {

void SyncFileToDisk(std::FILE* file) {
  if (fsync(fileno(file)) != 0) throw MakeInOutError(CodeFromErrno(errno, true));
}

}  // namespace vantrel
