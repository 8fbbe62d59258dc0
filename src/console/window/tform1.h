#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/pipeline/log_copy.h"
#include "console/pipeline/publisher.h"
#include "console/pipeline/site_uploads.h"
#include "console/records/night_persistence.h"
#include "console/station_health.h"
#include "console/station_services.h"
#include "console/station_status.h"
#include "console/station_view.h"
#include "console/told_once.h"
#include "console/window/controls.h"
#include "console/window/directory_view.h"
#include "console/window/form_inspector.h"
#include "console/window/snapshot_watch.h"
#include "console/window/station_timer.h"
#include "console/window/tick_scheduler.h"
#include "night/night_dates.h"
#include "platform/io_errors.h"

namespace vantrel {

// The station window: its controls, timers and handlers, and the wiring of
// the parts. Each part keeps its own state in an object of its own and
// reaches the station through a mediator of its own, a small adapter over
// the window (form_mediators.h). Tasks run one at a time, each to its end; a
// failure ends the task at the failing step and is shown to the operator,
// and the station goes on.
class TForm1 {
 public:
  TForm1(StationServices services, StationSettings settings);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Handlers.
  void FormCreate();
  void FormClose();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  // The second half of an upload tick that began at `beganMs`: publishes the
  // first meteor of the log copy not yet published.
  void PublishFromCopy(std::int64_t beganMs);
  void WaitForLogCopy();
  void FollowSnapshots();
  void Edit11Change();
  void Edit12Change();

  // Running the station: each call below is one task under the failure rule.
  void Start();
  void Close();
  // After the close, when there is time: the status goes up to the web site
  // once more, waited for a few seconds at most.
  void FinishClose();
  // Runs every timer that is due now, once each, earliest first. `stop`, when
  // given, is asked before each tick: a close request waits for no more than
  // the task in hand, however far the ticks are behind.
  void RunDueTimers(const std::function<bool()>& stop = {});
  std::optional<std::int64_t> NextDueMs() const;
  // An operator's edit of an edit box (Edit13) or the check box
  // (CheckBox1, "0" or "1"). False when that control cannot be edited.
  bool OperatorEdit(ControlId control, const std::string& text);
  // Whether OperatorEdit would take this edit; safe to ask while a task runs.
  bool AcceptsOperatorEdit(ControlId control, const std::string& text);
  void RunTask(const std::function<void()>& task);
  // What the station tells of itself to a look from outside.
  StationHealth Health();

  // What the features ask of the station.
  void ReportFailure(const std::string& message);
  // What holds publishing, told already at start.
  void TellPublishingHeld(const std::string& blocker) { publisher_.AlreadyTold(blocker); }
  void Note(const std::string& message);
  void JournalLine(const std::string& text, const std::vector<std::string>& more = {});
  LaunchId LaunchScript(const std::string& path, bool keepOutput = false);
  void Wait(std::uint32_t milliseconds);
  void Repaint();
  // Whose station it is (Edit10).
  std::string StationName() const { return Edit10.Text(); }

  TEdit* FindEdit(ControlId id);
  // The controls by name, for a look from outside.
  const TEdit* FindEdit(ControlId id) const;
  const TListBox* FindList(ControlId id) const;
  const TCheckBox* FindCheckBox(ControlId id) const;
  const DirectoryView* FindDirectoryList(ControlId id) const;
  const StationTimer* FindTimer(ControlId id) const;
  std::filesystem::path HostPath(const std::string& path) const;
  // Where the station reads and writes its files.
  FileSystem& Files() const { return services_.fileSystem; }
  const StationServices& Services() const { return services_; }
  void SetTimerPeriod(StationTimer& timer, std::int64_t periodMs);

 private:
  StationServices services_;
  const StationSettings settings_;

  // The controls: read from outside by name (FormInspector), changed by the
  // handlers and by an operator's edit only.
  TEdit Edit1, Edit2, Edit3, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13;
  TCheckBox CheckBox1;
  TListBox ListBox2, ListBox3;
  FileList FileListBox1, FileListBox2;
  DirectoryView DirectoryListBox1, DirectoryListBox2;
  StationTimer Timer1, Timer2, Timer3;

 public:
  // The two program-wide variables of night tracking.
  bool NightDirectoryFound = false;
  std::string NightDateTimeText;

  // The standing status line: what the station waits for.
  StationStatus Status;

  // The features, each owning its state.
  Publisher& Publishing() { return publisher_; }
  const SiteUploads& SiteUploading() const { return siteUploads_; }

 private:
  // The parts' mediators: adapters over the window (form_mediators.h).
  struct Mediators;
  std::unique_ptr<Mediators> mediators_;

 public:
  // The controls by name, for a look from outside (FormInspector).
  const ShownControls& Shown() const;

 private:
  void SetViewAtStart(DirectoryView& view, const TEdit& folder, const std::string& what);
  bool TellDataFolderMissing(const InOutError& error);
  // Whether the night in the window goes on past noon, as its meteors still wait.
  bool FinishesLastNight(const NightDates& night);
  // Whether MetRec's data folder holds the night's folder.
  bool NightFolderThere(const std::string& night);
  // What keeps an operator's text out of a box: one that would change a command.
  std::optional<std::string> EditFault(const TEdit& edit, const std::string& text) const;

  NightPersistence persistence_;
  Publisher publisher_;
  LogCopy logCopy_;
  SiteUploads siteUploads_;
  SnapshotWatch snapshots_;
  TickScheduler scheduler_;
  bool taskRunning_ = false;
  // Launch failures by script path (lower case), and the upload folder note.
  ToldOnce told_;
  std::string finishingNight_;  // the night that goes on past noon, while it does
  bool startingNight_ = true;   // until the first check tick has found the night
  bool nightShown_ = false;     // Edit2 shows the night, Edit3 its span
  bool spanShown_ = false;
  bool dataFolderMissing_ = false;
  std::string startedAt_;
  bool closing_ = false;
  std::string notSetUp_;  // why no station runs here: none was set up on the drive
  std::string lastFailure_, lastFailureAt_;
};

}  // namespace vantrel
