// The Linux program: the station in its Qt window, or headless.
#include <QApplication>
#include <cstdlib>

#include "app/entry.h"
#include "gui/window_runner.h"

namespace {

bool DisplayAvailable() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  return vantrel::RunProgram(std::vector<std::string>(argv, argv + argc),
                             {DisplayAvailable, [&](const vantrel::Options& options) {
                                QApplication app(argc, argv);
                                vantrel::TakeLocaleFromEnvironment();
                                return vantrel::RunWindow(options);
                              }});
}
