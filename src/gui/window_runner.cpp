#include "gui/window_runner.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

#include "app/station_run.h"
#include "app/tee_view.h"
#include "gui/gui_waiter.h"
#include "gui/station_driver.h"
#include "gui/station_window.h"

namespace vantrel {

int RunWindow(const Options& options) {
  StationDriver driver;
  StationRun run(options, driver);
  driver.Attach(run.session);
  StationWindow window(driver, run.session, run.stop);
  TeeView view(window, run.log);
  GuiWaiter waiter(options.timeScale);
  run.MakeForm(view, waiter);
  // A signal closes the window as the operator would; the event loop, and
  // the waits inside a task, take it.
  run.stop.WatchSignals([](std::function<void()> task) {
    QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
  });
  // The close task may run before the window was ever shown (a close during
  // start-up's wait): the program ends with it.
  QObject::connect(&driver, &StationDriver::CloseNow, qApp, &QCoreApplication::quit,
                   Qt::QueuedConnection);

  // Start-up runs inside the event loop, so that a close during its wait ends it.
  QTimer::singleShot(0, &window, [&] { run.StartUp([&] { window.ShowCentered(); }); });
  return QApplication::exec();
}

}  // namespace vantrel
