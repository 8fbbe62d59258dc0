#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "app/station_loop.h"
#include "platform/launcher.h"
#include "platform/stop_signals.h"

namespace vantrel {

// How every front-end stops the station. A request to stop (a signal, a
// console event, the operator closing the window) closes the station as the
// operator would: at once, or when the running task ends. A request that
// comes while that close waits ends the program at once. The exit script is
// launched exactly once either way.
class StationStop {
 public:
  // Hands work to the station's thread; called from any thread.
  using Post = std::function<void(std::function<void()>)>;
  // Starts watching, calling its argument for each request (on a thread of
  // its own).
  using Watch = std::function<void(std::function<void(StopRequest)>)>;

  // `emergencyLauncher` launches the exit script from a signal's thread when
  // the station's own thread is busy. When the system ends the session, the
  // station's thread has `sessionEndWait` to launch the exit script before
  // the signal's thread launches it.
  StationStop(StationLoop& loop, std::unique_ptr<Launcher> emergencyLauncher,
              std::chrono::milliseconds sessionEndWait = std::chrono::seconds(3));
  ~StationStop();
  StationStop(const StationStop&) = delete;
  StationStop& operator=(const StationStop&) = delete;

  // From now on the system's stop requests (SIGINT, SIGTERM, SIGHUP; Ctrl-C,
  // the console closing, log-off, shut-down) are posted to the station's
  // thread with `post`; the second one ends the program where it comes. The
  // end of the session (the console closing, log-off, shut-down) closes at
  // once and ends the program before the system does: the exit script is
  // launched by the station's thread, or by the signal's when that thread
  // does not take it in time.
  void WatchSignals(Post post, const Watch& watch = WatchStopSignals);
  // On the station's thread: the operator closes the window. True when it may
  // close now.
  bool WindowCloses();
  // On the station's thread: the system ends the session (log-off, shut-down,
  // an update's restart). The close runs now, inside a running task if need
  // be, and the program ends.
  [[noreturn]] void SessionEnds();

 private:
  struct Shared;
  // On the station's thread: a request to close.
  void Close();
  [[noreturn]] void CloseAtOnce();

  StationLoop& loop_;
  // What a signal's thread uses, which may outlive this object.
  std::shared_ptr<Shared> shared_;
};

}  // namespace vantrel
