#include "win32/window_runner.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/station.h"
#include "app/tee_view.h"
#include "console/posted_tasks.h"
#include "console/window/fitted_layout.h"
#include "win32/station_window_win32.h"

namespace vantrel {
namespace {

constexpr UINT_PTR kDueTimer = 1;

// The loop's moments as a Win32 timer of the window; the end as the window's.
// Posted work waits in the host, which outlives the window: a message only
// wakes the window to take it, so work posted as the window goes is freed
// with the host, never lost in a queue that the system drops.
class Win32Host : public LoopHost {
 public:
  void CallBackIn(std::optional<int> realMs) override {
    const HWND target = window.load();
    if (!target) return;
    if (realMs)
      SetTimer(target, kDueTimer, static_cast<UINT>(std::max(*realMs, 1)), nullptr);
    else
      KillTimer(target, kDueTimer);
  }
  void Closed() override {
    const HWND target = window.load();
    if (target && IsWindow(target)) DestroyWindow(target);
  }
  // From any thread.
  void Post(std::function<void()> work) override {
    posted.Post(std::move(work));
    if (const HWND target = window.load()) PostMessageW(target, kPostedWork, 0, 0);
  }

  // Work posted before the window was there is run once it is.
  void Attach(HWND target) {
    window = target;
    PostMessageW(target, kPostedWork, 0, 0);
  }

  std::atomic<HWND> window = nullptr;
  PostedTasks posted;
};

// A task's wait: the window keeps painting and takes messages, which the
// loop holds back until the task ends.
class Win32Waiter : public Waiter {
 public:
  explicit Win32Waiter(const ScaledClock& clock) : clock_(clock) {}
  void Wait(std::uint32_t milliseconds) override {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + clock_.RealDuration(milliseconds);
    for (;;) {
      const auto left = std::chrono::duration<double, std::milli>(end - Clock::now()).count();
      if (left <= 0) return;
      MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::ceil(left)), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          PostQuitMessage(static_cast<int>(message.wParam));
          return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }

 private:
  const ScaledClock& clock_;
};

}  // namespace

int RunWin32Window(const Options& options) {
  Win32Host host;
  Station station(options, host);
  std::vector<std::string> clockTexts;
  for (const LocalTime moment : WidestClockMoments())
    clockTexts.push_back(station.setup.dateTimeText.Format(moment));
  Win32StationWindow window(station.loop, station.stop, host.posted, clockTexts);
  TeeView view(window, station.log);
  host.Attach(window.Handle());
  Win32Waiter waiter(station.setup.clock);
  const auto form = station.MakeForm(view, waiter);
  // Ctrl-C in the console that started the program closes the window as the
  // operator would; the end of the session closes it at once.
  station.stop.WatchSignals([&host](std::function<void()> task) { host.Post(std::move(task)); });

  // Shown once start-up has run, as in the Qt window.
  station.StartUp([&] { window.Show(); });
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace vantrel
