#pragma once

#include <functional>
#include <memory>

#include "app/headless_view.h"
#include "app/options.h"
#include "app/station_loop.h"
#include "app/station_setup.h"
#include "app/station_stop.h"
#include "app/status_file.h"

namespace vantrel {

// What every front-end runs, made once: the station's set-up from the options
// and the settings file, its log on the terminal, the run loop on the
// front-end's host and the stop requests. A front-end brings its view, its
// host and its waiter.
class Station {
 public:
  // Keeps the station's form: the form goes when it does. A front-end holds
  // it after the view and the waiter that the form uses, so that the form
  // goes before them.
  class [[nodiscard]] FormHold {
   public:
    explicit FormHold(Station& station) : station_(station) {}
    ~FormHold() { station_.form_.reset(); }
    FormHold(const FormHold&) = delete;
    FormHold& operator=(const FormHold&) = delete;

   private:
    Station& station_;
  };

  Station(const Options& options, LoopHost& host);

  // The station's form, seen through `view` (the log itself, or a window
  // teed with it), its waits going to `waiter`; the set-up notes are told.
  FormHold MakeForm(StationView& view, Waiter& waiter);
  // Start-up, as the loop's first task; `shown` runs where a window shows
  // itself. Call it on the station's thread, inside its loop where closing
  // during start-up's wait must end the wait.
  void StartUp(const std::function<void()>& shown = {});

  StationSetup setup;
  HeadlessView log;
  StationLoop loop;
  StationStop stop;

 private:
  std::unique_ptr<TForm1> form_;
  StatusFileWriter status_;
};

}  // namespace vantrel
