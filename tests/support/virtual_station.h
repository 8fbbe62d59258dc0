#pragma once

#include <memory>

#include "app/station_loop.h"
#include "console/posted_tasks.h"
#include "console/window/form_inspector.h"
#include "console/window/tform1.h"
#include "platform/date_time_text.h"
#include "support/fake_folder_watch.h"
#include "support/fake_ftp.h"
#include "support/faulty_file_system.h"
#include "support/memory_drive.h"
#include "support/power_cut_disk.h"
#include "support/recording_launcher.h"
#include "support/recording_view.h"
#include "support/virtual_clock.h"

namespace vantrel::testing {

// A whole station on a drive C: in memory with a virtual clock, a recording
// view and a recording launcher. Its ticks run through the programs' own run
// loop (StationLoop), on a host that only notes when it is asked to call.
class VirtualStation {
 public:
  explicit VirtualStation(LocalTime start = FromCivil(2026, 12, 14, 20, 0, 0),
                          std::string ftpHost = "ftp.station.net", StationSettings settings = {});

  // The program started again on the same drive, the clock going on: a new
  // station window, as after a power cut.
  void Restart();
  // The program ended (killed: no close), and later started again; the
  // clock may go on between. Nothing runs the station while it is stopped.
  void Stop();
  void StartAgain();
  bool Stopped() const { return !form_; }

  // Lays out a ready station: base and upload directories and the start-up file.
  void LayOutStation(const std::string& stationName = "HUBU1");

  // Runs the work that other threads posted to the station (an upload
  // check's outcome), once every upload check has ended: a check takes no
  // time on the virtual clock.
  void TakePosted();
  // Runs every timer that falls due within the next `milliseconds`.
  void RunFor(std::int64_t milliseconds);
  // Runs until the given timer has ticked once more.
  void RunUntilTick(ControlId timer);

  // Work that other threads post to the station goes to `poster` (the
  // station's own session unless told otherwise).
  void PostTo(TaskPoster& poster) { poster_.target = &poster; }

  TForm1& form() { return *form_; }
  // What the window shows, by its controls' names.
  FormInspector look() const { return FormInspector(*form_); }
  StationLoop& loop() { return loop_; }
  std::int64_t NowMs() { return clock.ElapsedMs(); }

  MemoryDrive drive;
  VirtualClock clock;
  RecordingView view;
  RecordingLauncher launcher;
  PowerCutDisk powerCut{drive.files()};
  FaultyFileSystem fileSystem;
  FixedDateTimeText dateTimeText;
  FakeFtpConnector ftp;
  FakeFolderWatch folderWatch;
  // The upload server the station reaches, when not `ftp`: set before the
  // station starts (or again).
  FtpConnector* server = nullptr;
  // The work with the upload server (a check, a site upload) runs at once,
  // on the station's thread: it takes no time on the virtual clock. A test
  // that holds the server's writes turns it off: the work then runs on
  // threads of its own, as in the program, and TakePosted() waits for the
  // checks only.
  bool uploadWorkInline = true;

 private:
  class NotingHost : public LoopHost {
   public:
    void CallBackIn(std::optional<int>) override {}
    void Closed() override {}
    void Post(std::function<void()> work) override { posted.Post(std::move(work)); }
    PostedTasks posted;
  };
  void MakeForm();
  // The session's moment: what falls due now runs, as in the programs.
  void RunDue();

  struct StationRunner : BackgroundRunner {
    explicit StationRunner(const bool* inlineWorkFlag) : inlineWork(inlineWorkFlag) {}
    void Run(std::function<void()> work) override {
      if (*inlineWork)
        work();
      else
        RunInBackground(std::move(work));
    }
    const bool* inlineWork;
  };

  struct ForwardingPoster : TaskPoster {
    void Post(std::function<void()> task) override { target->Post(std::move(task)); }
    TaskPoster* target = nullptr;
  };

  std::string ftpHost_;
  StationSettings settings_;
  ForwardingPoster poster_;
  StationRunner runner_{&uploadWorkInline};
  std::unique_ptr<TForm1> form_;
  NotingHost host_;
  StationLoop loop_{clock, 1.0, host_};
};

}  // namespace vantrel::testing
