#include "app/station_stop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "console/station_paths.h"
#include "platform/stop_signals.h"

namespace vantrel {

struct StationStop::Shared {
  std::unique_ptr<Launcher> emergencyLauncher;
  std::atomic<bool> exitScriptClaimed{false};
  std::atomic<int> signals{0};
  std::chrono::milliseconds sessionEndWait{};
  std::mutex mutex;
  std::condition_variable launched;
  bool exitScriptLaunched = false;
  Post post;                       // none once the station has gone
  StationStop* station = nullptr;  // used only on the station's thread

  // Whoever claims it first launches the exit script.
  bool ClaimExitScript() { return !exitScriptClaimed.exchange(true); }
  void ExitScriptLaunched() {
    std::lock_guard lock(mutex);
    exitScriptLaunched = true;
    launched.notify_all();
  }

  bool WaitForExitScript(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex);
    return launched.wait_for(lock, wait, [this] { return exitScriptLaunched; });
  }

  // The station's thread may be busy for long, so the exit script is launched
  // from here, unless the close has claimed it: then the program ends once
  // the close has launched it, or `waitForClose` has passed.
  [[noreturn]] void EndAtOnce(const char* why, std::chrono::milliseconds waitForClose) {
    if (!ClaimExitScript()) {
      if (WaitForExitScript(waitForClose))
        std::fprintf(stderr, "Vantrel: %s: closing at once; the close launched %s\n", why,
                     kExitScript);
    } else {
      try {
        emergencyLauncher->Launch(kExitScript, "C:\\");
        std::fprintf(stderr, "Vantrel: %s: closing at once; %s launched\n", why, kExitScript);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "Vantrel: %s\n", error.what());
      }
    }
    std::fflush(nullptr);
    std::_Exit(0);
  }
};

StationStop::StationStop(StationLoop& loop, std::unique_ptr<Launcher> emergencyLauncher,
                         std::chrono::milliseconds sessionEndWait)
    : loop_(loop), shared_(std::make_shared<Shared>()) {
  shared_->emergencyLauncher = std::move(emergencyLauncher);
  shared_->sessionEndWait = sessionEndWait;
  shared_->station = this;
  loop_.SetCloseClaim([shared = shared_] { return shared->ClaimExitScript(); },
                      [shared = shared_] { shared->ExitScriptLaunched(); });
}

StationStop::~StationStop() {
  std::lock_guard lock(shared_->mutex);
  shared_->post = nullptr;
  shared_->station = nullptr;
}

void StationStop::WatchSignals(Post post, const Watch& watch) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->post = std::move(post);
  }
  watch([shared = shared_](StopRequest request) {
    const bool sessionEnds = request == StopRequest::kSessionEnds;
    if (!sessionEnds && shared->signals.fetch_add(1) > 0)
      shared->EndAtOnce("a second signal", std::chrono::seconds(10));
    {
      std::lock_guard lock(shared->mutex);
      if (shared->post)
        shared->post([shared, sessionEnds] {
          if (!shared->station) return;
          if (sessionEnds)
            shared->station->SessionEnds();
          else
            shared->station->Close();
        });
    }
    if (!sessionEnds) return;
    // The system ends the process soon: the station's thread has a while to
    // close, then the exit script is launched from here.
    if (shared->WaitForExitScript(shared->sessionEndWait)) {
      std::fflush(nullptr);
      std::_Exit(0);
    }
    shared->EndAtOnce("the session ends", std::chrono::seconds(1));
  });
}

void StationStop::Close() {
  if (loop_.ClosePending()) CloseAtOnce();
  loop_.Close();
}

bool StationStop::WindowCloses() {
  if (loop_.ClosePending()) CloseAtOnce();
  return loop_.RequestClose();
}

void StationStop::SessionEnds() {
  CloseAtOnce();
}

void StationStop::CloseAtOnce() {
  loop_.CloseAtOnce();
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace vantrel
