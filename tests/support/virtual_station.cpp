/*
 * Drives a station in virtual time: take the posted work, ask the form when it is next due, move
 * the clock there, run what is due. The drive, clock and launcher belong to this object and not to
 * the form, so a restarted station finds them as the last one left them.
 */
#include "support/virtual_station.h"

#include <thread>

#include "app/status_file.h"

namespace vantrel::testing {

VirtualStation::VirtualStation(LocalTime start, std::string ftpHost, StationSettings settings)
    : clock(start),
      launcher([this] { return clock.ElapsedMs(); }),
      fileSystem(powerCut),
      ftpHost_(std::move(ftpHost)),
      settings_(settings) {
  poster_.target = &loop_;
  ftp.disk = &fileSystem;
  MakeForm();
}

void VirtualStation::MakeForm() {
  StationServices services{.clock = clock,
                           .waiter = clock,
                           .launcher = launcher,
                           .fileSystem = fileSystem,
                           .dateTimeText = dateTimeText,
                           .view = view,
                           .poster = poster_,
                           .ftpHost = ftpHost_,
                           .ftp = server ? server : &ftp,
                           .background = &runner_,
                           .folderWatch = &folderWatch,
                           .statusText = StatusJson};
  form_ = std::make_unique<TForm1>(std::move(services), settings_);
  loop_.Attach(*form_);
}

void VirtualStation::TakePosted() {
  // With uploadWorkInline off, a site upload may still be running here; waiting for it would hang
  // a test that holds the server's writes.
  while (form_->Publishing().CheckRunning() ||
         (uploadWorkInline && form_->SiteUploading().Running()))
    std::this_thread::yield();
  for (const auto& work : host_.posted.Take()) work();
}

void VirtualStation::RunDue() {
  TakePosted();
  loop_.OnDue();
}

void VirtualStation::Restart() {
  Stop();
  StartAgain();
}

void VirtualStation::Stop() {
  // The form goes first, so that anything posted up to its end is dropped below and cannot run
  // against the next form.
  form_.reset();
  host_.posted.Take();
}

void VirtualStation::StartAgain() {
  MakeForm();
  form_->Start();
}

void VirtualStation::LayOutStation(const std::string& stationName) {
  drive.LayOutStation(stationName, "", "");
}

void VirtualStation::RunFor(std::int64_t milliseconds) {
  const std::int64_t end = clock.ElapsedMs() + milliseconds;
  for (;;) {
    TakePosted();
    const auto due = form_->NextDueMs();
    // A timer due exactly at the end still runs: from 1000 ms, RunFor(500) runs one due at 1500
    // and leaves one due at 1501.
    if (!due || *due > end) break;
    clock.AdvanceTo(*due);
    RunDue();
  }
  clock.AdvanceTo(end);
}

void VirtualStation::RunUntilTick(ControlId timer) {
  const auto due = look().Timer(timer).NextDue();
  if (!due) return;
  // One jump, with no stop at other timers' earlier due times as RunFor makes.
  clock.AdvanceTo(*due);
  RunDue();
}

}  // namespace vantrel::testing
