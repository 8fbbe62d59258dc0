/*
 * Runs work on a detached thread that nothing here can join, and turns a failed thread start into
 * a StationError.
 */
#include <system_error>
#include <thread>

#include "platform/background_work.h"
#include "platform/station_error.h"

namespace vantrel {

void RunInBackground(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error& error) {
    throw StationError(std::string("no thread can be started: ") + error.what());
  }
}

}  // namespace vantrel
