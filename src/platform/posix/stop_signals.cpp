/*
 * Blocks SIGINT, SIGTERM and SIGHUP in the calling thread, whose mask later threads inherit, and
 * lets one detached thread collect them with sigwait and report each as a kClose request.
 */
#include <pthread.h>

#include <csignal>
#include <thread>

#include "platform/stop_signals.h"

namespace vantrel {
namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  return signals;
}

}  // namespace

void HoldStopSignals() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void ReleaseStopSignals() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void WatchStopSignals(std::function<void(StopRequest)> request) {
  // Comes before the thread starts, so the watcher inherits the blocked mask that sigwait needs.
  HoldStopSignals();
  std::thread([request = std::move(request)] {
    const sigset_t signals = StopSignals();
    for (;;) {
      int signal = 0;
      if (sigwait(&signals, &signal) == 0) request(StopRequest::kClose);
    }
  }).detach();
}

void IgnoreBrokenPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace vantrel
