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

  // A second signal: the station's thread may be busy for long, so the exit
  // script is launched from here, unless the close has claimed it: then the
  // program ends once the close has launched it.
  [[noreturn]] void EndAtOnce() {
    if (!ClaimExitScript()) {
      std::unique_lock lock(mutex);
      if (launched.wait_for(lock, std::chrono::seconds(10), [this] { return exitScriptLaunched; }))
        std::fprintf(stderr, "Vantrel: a second signal: closing at once; the close launched %s\n",
                     kExitScript);
    } else {
      try {
        emergencyLauncher->Launch(kExitScript, "C:\\");
        std::fprintf(stderr, "Vantrel: a second signal: closing at once; %s launched\n",
                     kExitScript);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "Vantrel: %s\n", error.what());
      }
    }
    std::fflush(nullptr);
    std::_Exit(0);
  }
};

StationStop::StationStop(StationSession& session, std::unique_ptr<Launcher> emergencyLauncher)
    : session_(session), shared_(std::make_shared<Shared>()) {
  shared_->emergencyLauncher = std::move(emergencyLauncher);
  shared_->station = this;
  session_.SetCloseClaim([shared = shared_] { return shared->ClaimExitScript(); },
                         [shared = shared_] { shared->ExitScriptLaunched(); });
}

StationStop::~StationStop() {
  std::lock_guard lock(shared_->mutex);
  shared_->post = nullptr;
  shared_->station = nullptr;
}

void StationStop::WatchSignals(Post post) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->post = std::move(post);
  }
  WatchStopSignals([shared = shared_] {
    if (shared->signals.fetch_add(1) > 0) shared->EndAtOnce();
    std::lock_guard lock(shared->mutex);
    if (!shared->post) return;
    shared->post([shared] {
      if (shared->station) shared->station->Close();
    });
  });
}

void StationStop::Close() {
  if (session_.ClosePending()) CloseAtOnce();
  session_.Close();
}

bool StationStop::WindowCloses() {
  if (session_.ClosePending()) CloseAtOnce();
  return session_.RequestClose();
}

void StationStop::SessionEnds() {
  CloseAtOnce();
}

void StationStop::CloseAtOnce() {
  session_.CloseAtOnce();
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace vantrel
