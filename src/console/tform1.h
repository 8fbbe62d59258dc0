#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "console/controls.h"
#include "console/night_journal.h"
#include "console/publication_retries.h"
#include "console/station_settings.h"
#include "console/station_status.h"
#include "console/station_timer.h"
#include "console/station_view.h"
#include "console/told_once.h"
#include "platform/clock.h"
#include "platform/date_time_text.h"
#include "platform/directory_view.h"
#include "platform/file_system.h"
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
};

// The station window: its fields are the station's whole working state. Tasks
// run one at a time, each to its end; a failure ends the task at the failing
// step and is shown to the operator, and the station goes on.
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
  // An operator's edit of an edit box ("Edit13") or the check box
  // ("CheckBox1", "0" or "1"). False when no such control can be edited.
  bool OperatorEdit(const std::string& control, const std::string& text);
  // Whether OperatorEdit would take this edit; safe to ask while a task runs.
  bool AcceptsOperatorEdit(const std::string& control, const std::string& text);
  void ReportFailure(const std::string& message);
  // Something the operator should know, once: shown and kept in the journal.
  void Note(const std::string& message);
  // A line of tonight's journal, when the journal is kept.
  void JournalLine(const std::string& text, const std::vector<std::string>& more = {});
  void RunTask(const std::function<void()>& task);

  TEdit* FindEdit(const std::string& name);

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

  // The last upload script launched, so that publications do not overlap,
  // and the last log-copy script, so that a hung one is not started again.
  LaunchId LastUpload = 0;
  LocalTime LastUploadStart{};
  LaunchId UploadWaitToldFor = 0;
  LaunchId LastLogCopy = 0;
  LocalTime LastLogCopyStart{};
  std::int64_t LastLogCopyStartMs = 0;
  LaunchId LogCopyHangToldFor = 0;
  // The night (Edit2) for which the operator was told that the station name is empty.
  std::string EmptyStationNameToldFor;
  // The night for which the operator was told of a Ctrl-Z inside the log copy.
  std::string CtrlZToldFor;
  // The night's meteors whose publication failed, to publish again.
  PublicationRetries Retries;
  // An entry that the log copy cut short, left for one more tick: the next copy
  // normally holds it whole.
  struct CutShortEntry {
    std::string number, firstLine, secondLine;
  };
  std::optional<CutShortEntry> HeldCutShort;
  StationStatus Status;
  // Why nothing is published now, told once while it holds.
  ToldOnce PublishingBlockTold;

  // The last meteor that a scan published (the time digits are empty when
  // the operator typed the number into Edit13).
  struct PublishedMeteor {
    std::string number, timeDigits;
  };
  PublishedMeteor LastPublished;
  // The night's progress kept across a restart: read once, at the first
  // fresh night; what was last written.
  bool NightStateRead = false;
  // Why the state file is not read yet, and for which night: one that is
  // there but cannot be read holds publishing up.
  std::string StateUnreadable, StateUnreadableFor;
  std::string SavedNightState;
  bool StateFailureTold = false;
  // Meteors of the log copy numbered above Edit13 after the last upload tick.
  std::size_t Backlog = 0;
  // A restarted log seen once, confirmed at the next tick: its first entry.
  std::string RestartSeenAt;
  // When a backlog waits behind a running upload script: the earliest moment
  // of the next, early, upload tick.
  std::optional<std::int64_t> CatchUpAtMs;
  // The night for which the operator was told that the report cannot be written.
  std::string ReportFailureToldFor;
  // The meteor whose upload script's output is being kept for the journal.
  std::string UploadOutputFor;

 private:
  void TellUploadFolderOnce();
  void SetViewAtStart(DirectoryView& view, const TEdit& folder, const std::string& what);
  // What keeps an operator's text out of a box: one that would change a command.
  std::optional<std::string> EditFault(const TEdit& edit, const std::string& text) const;

  NightJournal journal_;
  std::string journalFailureToldFor_;
  bool taskRunning_ = false;
  bool uploadFolderTold_ = false;
  std::map<std::string, std::string> launchFailuresShown_;  // by script path, lower case
};

}  // namespace vantrel
