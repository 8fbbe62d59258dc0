/*
 * Builds the station's parts, its window and its form, starts the form as the driver's first task,
 * and then runs Qt's event loop until it exits. Signals reach the window through a socket pair, so
 * closing happens in the event loop and not in the handler.
 */
#include "app/window_runner.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "app/headless_view.h"
#include "app/station_parts.h"
#include "gui/gui_waiter.h"
#include "gui/station_driver.h"
#include "gui/station_window.h"
#include "platform/station_error.h"

namespace vantrel {
namespace {

// The handler writes to end 1 and the event loop reads from end 0.
int signalPipe[2] = {-1, -1};

// Limited to write, which is async-signal-safe; Qt calls are not.
void NoteSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM close the window, as the operator would: the signal handler
// only writes to a pipe that the window's event loop watches.
void CloseOnSignals(QWidget& window) {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
    throw StationError(std::string("cannot watch for SIGINT and SIGTERM: socketpair: ") +
                       std::strerror(errno));
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    // One byte is taken per activation; if another waits, the notifier fires again.
    char byte;
    [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
    window.close();
  });
  // Installed last, once the handler has a valid descriptor to write to.
  std::signal(SIGINT, NoteSignal);
  std::signal(SIGTERM, NoteSignal);
}

}  // namespace

int RunWindow(const Options& options) {
  StationParts parts(options);
  HeadlessView log(parts.clock, stdout, stderr);
  StationDriver driver(parts.clock, options.timeScale);
  StationWindow window(driver, &log);
  GuiWaiter waiter(options.timeScale);
  auto form = parts.MakeForm(window, &waiter);
  driver.Attach(*form);
  CloseOnSignals(window);

  log.Note("drive C: is " + parts.drive.root().string());
  driver.RunTask([&] {
    form->Start();
    window.ShowCentered();
    parts.ReportSettingsProblems(*form);
  });
  return QApplication::exec();
}

}  // namespace vantrel
