#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "console/controls.h"
#include "console/log_copy.h"
#include "console/night_persistence.h"
#include "console/publisher.h"
#include "console/station_settings.h"
#include "console/station_status.h"
#include "console/station_timer.h"
#include "console/station_view.h"
#include "console/tick_scheduler.h"
#include "console/told_once.h"
#include "platform/clock.h"
#include "platform/date_time_text.h"
#include "platform/directory_view.h"
#include "platform/file_system.h"
#include "platform/ftp_connection.h"
#include "platform/launcher.h"

namespace vantrel {

// Everything outside the station, handed to it by the program's entry.
struct StationServices {
  StationClock& clock;
  Waiter& waiter;
  Launcher& launcher;
  FileSystem& fileSystem;
  DateTimeText& dateTimeText;
  StationView& view;
  std::string title = "Vantrel";
  std::string ftpHost;
  StationSettings settings{};
  std::string version{};
  // Why the upload server that was set cannot stand in the upload script;
  // nothing is published while there is a reason.
  std::string hostFault{};
  // Opens connections to the upload server for the upload check.
  FtpConnector* ftp = nullptr;
};

// The station window: its controls, timers and handlers; each feature keeps
// its own state in an object of its own. Tasks run one at a time, each to its end; a failure ends
// the task at the failing step and is shown to the operator, and the station goes on.
class TForm1 {
 public:
  explicit TForm1(StationServices services);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Handlers.
  void FormCreate();
  void FormClose();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void Edit11Change();
  void Edit12Change();

  // Running the station: each call below is one task under the failure rule.
  void Start();
  void Close();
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
  void ReportFailure(const std::string& message);
  // Something the operator should know, once: shown and kept in the journal.
  void Note(const std::string& message);
  // A line of tonight's journal, when the journal is kept.
  void JournalLine(const std::string& text, const std::vector<std::string>& more = {});
  void RunTask(const std::function<void()>& task);

  TEdit* FindEdit(ControlId id);

  // Used by the tasks.
  // `output`, when given, is a host file for what the script prints.
  LaunchId LaunchScript(const std::string& path, const std::filesystem::path& output = {});
  void Wait(std::uint32_t milliseconds);
  void Repaint();
  std::filesystem::path HostPath(const std::string& path) const;
  // Where the station reads and writes its files.
  FileSystem& Files() const { return services_.fileSystem; }
  const StationServices& Services() const { return services_; }
  void SetTimerPeriod(StationTimer& timer, std::int64_t periodMs);

 private:
  StationServices services_;

 public:
  TEdit Edit1, Edit2, Edit3, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13;
  TCheckBox CheckBox1;
  TListBox ListBox2, ListBox3;
  FileList FileListBox1, FileListBox2;
  DirectoryView DirectoryListBox1, DirectoryListBox2;
  StationTimer Timer1, Timer2, Timer3;

  // The two program-wide variables of night tracking.
  bool NightDirectoryFound = false;
  std::string NightDateTimeText;

  // The standing status line: what the station waits for.
  StationStatus Status;

  // The features, each owning its state.
  Publisher& Publishing() { return publisher_; }
  NightPersistence& Persistence() { return persistence_; }

  // The night's progress, kept for a restarted station after every task and
  // just before and after each launch of the upload script.
  void KeepProgress();
  // At the first fresh night after start: goes on from the progress that the
  // state file holds for `night`.
  void ResumeNight(const std::string& night);
  void UpdateNightReport();
  // An upload check's outcome: shown and kept in the journal.
  void UploadChecked(const std::string& line);

 private:
  void TellUploadFolderOnce();
  void SetViewAtStart(DirectoryView& view, const TEdit& folder, const std::string& what);
  // What keeps an operator's text out of a box: one that would change a command.
  std::optional<std::string> EditFault(const TEdit& edit, const std::string& text) const;

  NightPersistence persistence_;
  Publisher publisher_;
  LogCopy logCopy_;
  TickScheduler scheduler_;
  bool taskRunning_ = false;
  // Launch failures by script path (lower case), and the upload folder note.
  ToldOnce told_;
};

}  // namespace vantrel
