/*
 * Waits in a nested event loop that a single-shot timer quits.
 */
#include "gui/gui_waiter.h"

#include <QEventLoop>
#include <QTimer>

namespace vantrel {

void GuiWaiter::Wait(std::uint32_t milliseconds) {
  QEventLoop loop;
  QTimer end;
  end.setSingleShot(true);
  end.setTimerType(Qt::PreciseTimer);
  QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
  // With a timeScale_ of 10, 1000 ms last 100 real ms.
  end.start(static_cast<int>(milliseconds / timeScale_));
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vantrel
