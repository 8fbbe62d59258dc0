#pragma once

#include <csignal>
#include <string>
#include <vector>

namespace vantrel::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// What the program's stdin is: a pipe closed once `input` is written, a pipe
// that stays open, or a terminal (a pty) that stays open, as when a person
// runs it from a shell.
enum class Stdin { kClosedAfterInput, kOpenPipe, kTerminal };

// Runs a program with `input` on its stdin, sends it `signals` (SIGTERM) after
// `runMilliseconds` of real time, one every `signalGapMs` (unless it ended
// before), and collects its output. One that has not ended 30 s after the
// last signal is killed (exit code 137). With `countFrom`, the run's time
// counts from the moment its stdout first holds that text. With `stopWhen`,
// the signals come as soon as stdout holds that text, or at the end of the run.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         int runMilliseconds, const std::vector<std::string>& extraEnvironment = {},
                         const std::vector<int>& signals = {SIGTERM}, int signalGapMs = 300,
                         const std::string& countFrom = "",
                         Stdin stdinKind = Stdin::kClosedAfterInput,
                         const std::string& stopWhen = "");

// Waits until no process whose command line holds `text` runs (scripts that
// outlived the program that started them), up to `limitMs` for each.
void WaitForProcessesNaming(const std::string& text, int limitMs = 30000);

std::vector<std::string> Lines(const std::string& text);
// The lines of a headless station's output that hold `part`, without their
// "hh:mm:ss " stamp.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& part);

}  // namespace vantrel::testing
