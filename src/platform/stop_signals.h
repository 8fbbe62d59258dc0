#pragma once

#include <functional>

namespace vantrel {

// Requests to stop the station from outside: SIGINT, SIGTERM and SIGHUP on
// POSIX; Ctrl-C, Ctrl-Break and the console window closing on Windows.
// `first` runs on the first request, `second` on the next one, each on a
// thread of their own: they must own (or outlive) what they use. Called once,
// before the program starts other threads.
void WatchStopSignals(std::function<void()> first, std::function<void()> second);

// A reader of the station's output that goes away (a closed pipe, a
// journal reader that ended) must not end the station: on POSIX, SIGPIPE is
// ignored and the write fails instead. Called once at the start, in every mode.
void IgnoreBrokenPipes();

}  // namespace vantrel
