#pragma once

#include <functional>

namespace vantrel {

// Requests to stop the station from outside: SIGINT, SIGTERM and SIGHUP on
// POSIX; Ctrl-C, Ctrl-Break, the console window closing, log-off and
// shut-down on Windows.

// Keeps the stop signals from every thread started from now on, toolkits'
// threads included, so that only the watcher takes them: a signal that comes
// before the watcher starts waits for it. Called first thing in main.
void HoldStopSignals();

// Lets the stop signals end the program as by default again: for the
// one-shot commands, which run no station.
void ReleaseStopSignals();

// What a stop request asks for.
enum class StopRequest {
  kClose,        // SIGINT, SIGTERM, SIGHUP; Ctrl-C, Ctrl-Break: close as the operator would
  kSessionEnds,  // the console closing, log-off, shut-down: the process is ended soon after
};

// Calls `request` for each stop request, on a thread of its own: it must own
// (or outlive) what it uses. After a `kSessionEnds` request returns, the
// system may end the process at any moment. Called once.
void WatchStopSignals(std::function<void(StopRequest)> request);

// A reader of the station's output that goes away (a closed pipe, a
// journal reader that ended) must not end the station: on POSIX, SIGPIPE is
// ignored and the write fails instead. Called once at the start, in every mode.
void IgnoreBrokenPipes();

}  // namespace vantrel
