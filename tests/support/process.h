#pragma once

#include <string>
#include <vector>

namespace vantrel::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a program with `input` on its stdin, sends it SIGTERM after
// `runMilliseconds` of real time (unless it ended before), and collects its output.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         int runMilliseconds,
                         const std::vector<std::string>& extraEnvironment = {});

std::vector<std::string> Lines(const std::string& text);

}  // namespace vantrel::testing
