#pragma once

#include <string>

#include "platform/station_error.h"

namespace vantrel {

// Runs `work`; an input/output failure in it is reported with the file or
// folder it concerns ("File not found: c:\metrec\metrec2.log"), as the
// operator knows it.
template <typename Work>
decltype(auto) AboutFile(const std::string& path, Work&& work) {
  try {
    return work();
  } catch (const InOutError& error) {
    if (error.namesItsFile()) throw;
    throw InOutError(error.code(), std::string(error.what()) + ": " + path, true);
  }
}

}  // namespace vantrel
