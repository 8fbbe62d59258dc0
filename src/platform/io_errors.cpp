/*
 * Turns C library and system errors into the station's error numbers and InOutError exceptions.
 * ThrowFromErrno checks the parent folder, CodeFromErrno picks the number, and MakeInOutError adds
 * the message.
 */
#include "platform/io_errors.h"

#include <cerrno>
#include <filesystem>

namespace vantrel {

namespace {

std::string InOutMessage(int code) {
  switch (code) {
    case kFileNotFound:
      return "File not found";
    case kPathNotFound:
      return "Invalid filename";
    case kTooManyOpenFiles:
      return "Too many open files";
    case kAccessDenied:
      return "File access denied";
    case kDiskFull:
      return "Disk full";
    default:
      // Numbers without a text of their own land here: kSharingViolation gives "I/O error 32".
      return "I/O error " + std::to_string(code);
  }
}

}  // namespace

InOutError MakeInOutError(int code) {
  return InOutError(code, InOutMessage(code));
}

int CodeFromErrno(int err, bool parentExists) {
  switch (err) {
    case ENOENT:
      // ENOENT alone cannot tell a missing file from a missing folder, so the caller's knowledge
      // of the parent decides between 2 and 3.
      return parentExists ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return kDiskFull;
    case EBUSY:
    case ETXTBSY:
      return kSharingViolation;
    default:
      // An errno value without a mapping is passed on unchanged.
      return err;
  }
}

int CodeFromErrorCode(const std::error_code& error, bool parentExists) {
  // A system error number is already in the station's numbering and needs no mapping.
  if (const auto code = SystemErrorNumber(error)) return *code;
  return CodeFromErrno(error.value(), parentExists);
}

void ThrowFromErrno(int err, const std::string& hostPath) {
  std::error_code ec;
  const auto parent = std::filesystem::path(hostPath).parent_path();
  // A bare file name has no parent part and lies in the current directory, which is taken to
  // exist. A parent that cannot be examined counts as missing.
  const bool parentExists = parent.empty() || std::filesystem::is_directory(parent, ec);
  throw MakeInOutError(CodeFromErrno(err, parentExists));
}

}  // namespace vantrel
