#pragma once

#include <functional>
#include <memory>

#include "app/headless_view.h"
#include "app/options.h"
#include "app/station_parts.h"
#include "app/station_session.h"
#include "app/station_stop.h"
#include "app/status_file.h"

namespace vantrel {

// What every front-end runs, made once: the station's parts from the options
// and the settings file, its log on the terminal, the run loop on the
// front-end's host and the stop requests. A front-end brings its view, its
// host and its waiter.
class StationRun {
 public:
  StationRun(const Options& options, SessionHost& host);

  // The station's form, seen through `view` (the log itself, or a window
  // teed with it), its waits going to `waiter`; the set-up notes are told.
  TForm1& MakeForm(StationView& view, Waiter& waiter);
  // Start-up, as the session's first task; `shown` runs where a window shows
  // itself. Call it on the station's thread, inside its loop where closing
  // during start-up's wait must end the wait.
  void StartUp(const std::function<void()>& shown = {});

  StationParts parts;
  HeadlessView log;
  StationSession session;
  StationStop stop;

 private:
  std::unique_ptr<TForm1> form_;
  StatusFileWriter status_;
};

}  // namespace vantrel
