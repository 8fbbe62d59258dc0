#include "gui/window_runner.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "app/headless_view.h"
#include "app/station_parts.h"
#include "app/tee_view.h"
#include "gui/gui_waiter.h"
#include "gui/station_driver.h"
#include "gui/station_window.h"
#include "platform/station_error.h"

namespace vantrel {
namespace {

int signalPipe[2] = {-1, -1};

void NoteSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}

// SIGINT, SIGTERM and SIGHUP close the window, as the operator would: the
// signal handler only writes to a pipe that the window's event loop watches
// (waits inside a task keep watching it). A second signal while the close
// waits for the running task ends the program at once.
void CloseOnSignals(QWidget& window, StationDriver& driver) {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
    throw StationError(std::string("cannot watch for SIGINT and SIGTERM: socketpair: ") +
                       std::strerror(errno));
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, &driver] {
    char byte;
    [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
    if (driver.ClosePending()) {
      driver.CloseAtOnce();
      std::fflush(nullptr);
      std::_Exit(0);
    }
    window.close();
  });
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, NoteSignal);
}

}  // namespace

int RunWindow(const Options& options) {
  StationParts parts(options);
  HeadlessView log(parts.clock, stdout, stderr);
  StationDriver driver(parts.clock, options.timeScale);
  StationWindow window(driver);
  TeeView view(window, log);
  GuiWaiter waiter(options.timeScale);
  auto form = parts.MakeForm(view, &waiter);
  driver.Attach(*form);
  CloseOnSignals(window, driver);
  // The close task may run before the window was ever shown (a close during
  // start-up's wait): the program ends with it.
  QObject::connect(&driver, &StationDriver::CloseNow, qApp, &QCoreApplication::quit,
                   Qt::QueuedConnection);

  parts.TellStartNotes(*form, log);
  // Start-up runs inside the event loop, so that a close during its wait ends it.
  QTimer::singleShot(0, &window, [&] {
    driver.RunInTurn([&] { parts.StartUp(*form, [&] { window.ShowCentered(); }); });
  });
  return QApplication::exec();
}

}  // namespace vantrel
