#include "app/window_runner.h"

#include <QApplication>
#include <csignal>
#include <cstdio>

#include "app/headless_view.h"
#include "app/station_parts.h"
#include "gui/gui_waiter.h"
#include "gui/station_driver.h"
#include "gui/station_window.h"

namespace vantrel {
namespace {

QWidget* mainWindow = nullptr;

void CloseOnSignal(int) {
  // Only sets a flag-like queued call: closing runs on the window's thread.
  if (mainWindow) QMetaObject::invokeMethod(mainWindow, "close", Qt::QueuedConnection);
}

}  // namespace

int RunWindow(const Options& options) {
  StationParts parts(options);
  parts.SetWarningSink(
      [](const std::string& message) { std::fprintf(stderr, "vantrel: %s\n", message.c_str()); });
  HeadlessView log(parts.clock, stdout, stderr);
  StationDriver driver(parts.clock, options.timeScale);
  StationWindow window(driver, &log);
  GuiWaiter waiter(options.timeScale);
  auto form = parts.MakeForm(window, &waiter);
  driver.Attach(*form);
  mainWindow = &window;
  std::signal(SIGINT, CloseOnSignal);
  std::signal(SIGTERM, CloseOnSignal);

  log.Note("drive C: is " + parts.drive.root().string());
  driver.RunTask([&] {
    form->Start();
    window.ShowCentered();
    parts.ReportSettingsProblems(*form);
  });
  const int code = QApplication::exec();
  mainWindow = nullptr;
  return code;
}

}  // namespace vantrel
