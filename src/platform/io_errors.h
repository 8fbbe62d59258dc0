#pragma once

#include <optional>
#include <system_error>

#include "platform/station_error.h"

namespace vantrel {

// Error numbers as the station reports them (the Windows numbering).
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kSharingViolation = 32;
inline constexpr int kDiskFull = 101;

InOutError MakeInOutError(int code);

// Maps a C library errno value to the station's error numbers. A missing
// file whose folder exists is "file not found"; a missing folder on the way
// is "path not found".
int CodeFromErrno(int err, bool parentExists);

// The same for an error code of the standard library: a system error is a
// Windows error number on Windows and an errno value elsewhere.
int CodeFromErrorCode(const std::error_code& error, bool parentExists);

// The system's own error number in an error code, where it is one (Windows);
// nothing where the code holds an errno value.
std::optional<int> SystemErrorNumber(const std::error_code& error);

// Throws the failure that matches errno for an operation on hostPath.
[[noreturn]] void ThrowFromErrno(int err, const std::string& hostPath);

}  // namespace vantrel
