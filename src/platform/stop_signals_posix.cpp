/*
 * Hands the first stop signal to `first` and the next to `second`, on a detached thread that takes
 * both with sigwait and then ends.
 */
#include <pthread.h>

#include <csignal>
#include <thread>

#include "platform/stop_signals.h"

namespace vantrel {

void WatchStopSignals(std::function<void()> first, std::function<void()> second) {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  // Blocked here, before other threads start, the signals reach only sigwait.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals, first = std::move(first), second = std::move(second)] {
    int signal = 0;
    sigwait(&signals, &signal);
    first();
    // A signal that comes while `first` runs stays pending, so this then returns at once.
    sigwait(&signals, &signal);
    second();
  }).detach();
}

void IgnoreBrokenPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace vantrel
