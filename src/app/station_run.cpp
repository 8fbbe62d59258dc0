/*
 * Ties the parts, log, session and stop requests together for a front-end. MakeForm creates the
 * form and attaches it to the session, so it has to run before StartUp, which dereferences it. The
 * session's after-task hook writes the form's health to the status file.
 */
#include "app/station_run.h"

#include <cstdio>

namespace vantrel {

StationRun::StationRun(const Options& options, SessionHost& host)
    : parts(options),
      log(parts.clock, stdout, stderr),
      session(parts.clock, options.timeScale, host),
      stop(session, std::make_unique<HostLauncher>(parts.drive, parts.options.batchRunner)),
      status_(parts.fileSystem, parts.fileSystem.HostPath(kStatusFile)) {}

TForm1& StationRun::MakeForm(StationView& view, Waiter& waiter) {
  form_ = parts.MakeForm(view, &waiter, &session);
  session.Attach(*form_);
  session.SetAfterTask([this] { status_.Write(form_->Health()); });
  parts.TellStartNotes(*form_, log);
  return *form_;
}

void StationRun::StartUp(const std::function<void()>& shown) {
  session.RunInTurn([&] { parts.StartUp(*form_, shown); });
}

}  // namespace vantrel
