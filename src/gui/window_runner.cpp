#include "gui/window_runner.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

#include "app/station.h"
#include "app/tee_view.h"
#include "gui/gui_waiter.h"
#include "gui/station_driver.h"
#include "gui/station_window.h"

namespace vantrel {

int RunWindow(const Options& options) {
  StationDriver driver;
  Station station(options, driver);
  driver.Attach(station.loop);
  StationWindow window(driver, station.loop, station.stop);
  TeeView view(window, station.log);
  GuiWaiter waiter(options.timeScale);
  const auto form = station.MakeForm(view, waiter);
  // A signal closes the window as the operator would; the event loop, and
  // the waits inside a task, take it.
  station.stop.WatchSignals([](std::function<void()> task) {
    QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
  });
  // The close task may run before the window was ever shown (a close during
  // start-up's wait): the program ends with it.
  QObject::connect(&driver, &StationDriver::CloseNow, qApp, &QCoreApplication::quit,
                   Qt::QueuedConnection);

  // Start-up runs inside the event loop, so that a close during its wait ends it.
  QTimer::singleShot(0, &window, [&] { station.StartUp([&] { window.ShowCentered(); }); });
  return QApplication::exec();
}

}  // namespace vantrel
