#include "win32/window_runner.h"

#include <windows.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/station_run.h"
#include "app/tee_view.h"
#include "console/fitted_layout.h"
#include "win32/station_window_win32.h"

namespace vantrel {
namespace {

constexpr UINT_PTR kDueTimer = 1;

// The session's moments as a Win32 timer of the window; the end as the window's.
class Win32Host : public SessionHost {
 public:
  void CallBackIn(std::optional<int> realMs) override {
    if (!window) return;
    if (realMs)
      SetTimer(window, kDueTimer, static_cast<UINT>(std::max(*realMs, 1)), nullptr);
    else
      KillTimer(window, kDueTimer);
  }
  void Closed() override {
    if (window && IsWindow(window)) DestroyWindow(window);
  }
  void Post(std::function<void()> work) override {
    auto posted = std::make_unique<std::function<void()>>(std::move(work));
    if (PostMessageW(window, kPostedWork, 0, reinterpret_cast<LPARAM>(posted.get())))
      posted.release();  // the window takes it
  }

  HWND window = nullptr;
};

// A task's wait: the window keeps painting and takes messages, which the
// session holds back until the task ends.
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
  StationRun run(options, host);
  std::vector<std::string> clockTexts;
  for (const LocalTime moment : WidestClockMoments())
    clockTexts.push_back(run.parts.dateTimeText.Format(moment));
  Win32StationWindow window(run.session, run.stop, clockTexts);
  TeeView view(window, run.log);
  host.window = window.Handle();
  Win32Waiter waiter(run.parts.clock);
  run.MakeForm(view, waiter);
  // Ctrl-C in the console that started the program closes the window as the
  // operator would; the end of the session closes it at once.
  run.stop.WatchSignals([&host](std::function<void()> task) { host.Post(std::move(task)); });

  // Shown once start-up has run, as in the Qt window.
  run.StartUp([&] { window.Show(); });
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace vantrel
