#pragma once

#include <stdexcept>
#include <string>

namespace vantrel {

// A failure that ends the running task; its message is shown to the operator.
class StationError : public std::runtime_error {
 public:
  explicit StationError(const std::string& message) : std::runtime_error(message) {}
};

// An input/output failure carrying the platform's error number.
class InOutError : public StationError {
 public:
  InOutError(int code, const std::string& message, bool namesItsFile = false)
      : StationError(message), code_(code), namesItsFile_(namesItsFile) {}
  int code() const { return code_; }
  bool namesItsFile() const { return namesItsFile_; }

 private:
  int code_;
  bool namesItsFile_;
};

}  // namespace vantrel
