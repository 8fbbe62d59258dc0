/*
 * Joins set-up, log, loop and status file into one station: MakeForm builds the form and attaches
 * it to the loop, and must run before StartUp, which uses that form.
 */
#include "app/station.h"

#include <cstdio>

namespace vantrel {

Station::Station(const Options& options, LoopHost& host)
    : setup(options),
      log(setup.clock, stdout, stderr),
      loop(setup.clock, options.timeScale, host),
      stop(loop, std::make_unique<HostLauncher>(setup.drive, setup.options.batchRunner)),
      status_(setup.fileSystem, setup.fileSystem.HostPath(kStatusFile)) {}

Station::FormHold Station::MakeForm(StationView& view, Waiter& waiter) {
  form_ = setup.MakeForm(view, loop, &waiter);
  loop.Attach(*form_);
  loop.SetAfterTask([this] {
    // The form's health goes to the status file after each task, but a note and a status line
    // follow only when Write reports a change, so a lasting failure is not told again after every
    // task.
    if (status_.Write(form_->Health()) == StatusFileWriter::Change::kNone) return;
    form_->Note(StatusFileNote(kStatusFile, status_.Failure()));
    form_->Status.Set(StationStatus::kStatusFile, StatusFileStatus(status_.Failure()));
  });
  setup.TellStartNotes(*form_, log);
  return FormHold(*this);
}

void Station::StartUp(const std::function<void()>& shown) {
  loop.RunInTurn([&] { setup.StartUp(*form_, shown); });
}

}  // namespace vantrel
