#include "console/window/tform1.h"

#include "console/window/form_mediators.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "console/control_table.h"
#include "console/file_errors.h"
#include "console/pipeline/upload_tools_check.h"
#include "console/station_paths.h"
#include "console/window/failure_text.h"
#include "night/night_dates.h"
#include "platform/io_errors.h"
#include "platform/station_error.h"
#include "platform/text/ascii_case.h"
#include "platform/text/conversion.h"
#include "platform/text/shown_text.h"
#include "platform/text/text_encoding.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"

namespace vantrel {
namespace {

std::uint32_t StartPeriod(ControlId timer) {
  return Control(timer).periodMs;
}

// The conversion's own words, after the box that holds the text.
std::int32_t BoxNumber(const TEdit& box) {
  if (const auto value = TryStrToInt(box.Text())) return *value;
  throw StationError(box.Name() + ": '" + box.Text() + "' is not a valid integer value");
}

}  // namespace

#define VANTREL_EDIT(name) name(ControlId::name, services_.view)

TForm1::~TForm1() = default;

TForm1::TForm1(StationServices services, StationSettings settings)
    : services_(std::move(services)),
      settings_(settings),
      VANTREL_EDIT(Edit1),
      VANTREL_EDIT(Edit2),
      VANTREL_EDIT(Edit3),
      VANTREL_EDIT(Edit5),
      VANTREL_EDIT(Edit6),
      VANTREL_EDIT(Edit7),
      VANTREL_EDIT(Edit8),
      VANTREL_EDIT(Edit9),
      VANTREL_EDIT(Edit10),
      VANTREL_EDIT(Edit11),
      VANTREL_EDIT(Edit12),
      VANTREL_EDIT(Edit13),
      CheckBox1(ControlId::CheckBox1, services_.view),
      ListBox2(ControlId::ListBox2, services_.view),
      ListBox3(ControlId::ListBox3, services_.view),
      FileListBox1(services_.fileSystem, FileList::Shows::DirectoriesAndFiles),
      FileListBox2(services_.fileSystem, FileList::Shows::FilesOnly),
      DirectoryListBox1(services_.fileSystem, FileListBox1),
      DirectoryListBox2(services_.fileSystem, FileListBox2),
      Timer1(ControlId::Timer1, StartPeriod(ControlId::Timer1), services_.clock.ElapsedMs()),
      Timer2(ControlId::Timer2, StartPeriod(ControlId::Timer2), services_.clock.ElapsedMs()),
      Timer3(ControlId::Timer3, StartPeriod(ControlId::Timer3), services_.clock.ElapsedMs()),
      Status(services_.view),
      mediators_(std::make_unique<Mediators>(*this)),
      persistence_({services_.clock, services_.dateTimeText, services_.fileSystem, services_.view,
                    services_.version},
                   settings_),
      publisher_(services_, settings_, mediators_->actions, mediators_->publishing, persistence_),
      logCopy_(mediators_->actions, services_.clock, services_.launcher),
      siteUploads_(mediators_->siteUploading, settings_),
      snapshots_(services_.folderWatch, services_.poster,
                 [this](const std::string&) { scheduler_.SnapshotWritten(); }),
      scheduler_(services_.clock,
                 {{{&Timer1, [this] { Timer1Timer(); }},
                   {&Timer2, [this] { Timer2Timer(); }},
                   {&Timer3, [this] { Timer3Timer(); }}}},
                 mediators_->scheduling, settings_.catchUp) {
  StationView& view = services_.view;
  FileListBox1.SetObserver(
      [&view](const auto& entries) { view.EntriesChanged(ControlId::FileListBox1, entries); });
  FileListBox2.SetObserver(
      [&view](const auto& entries) { view.EntriesChanged(ControlId::FileListBox2, entries); });
  DirectoryListBox1.SetObserver([&view](const auto& path, const auto& subfolders) {
    view.DirectoryChanged(ControlId::DirectoryListBox1, path, subfolders);
  });
  DirectoryListBox2.SetObserver([&view](const auto& path, const auto& subfolders) {
    view.DirectoryChanged(ControlId::DirectoryListBox2, path, subfolders);
  });
  Edit11.SetOnChange([this] { Edit11Change(); });
  Edit12.SetOnChange([this] { Edit12Change(); });
}

#undef VANTREL_EDIT

namespace {

bool IsMissing(const InOutError& error) {
  return error.code() == kPathNotFound || error.code() == kFileNotFound;
}

}  // namespace

// A folder missing at start-up is told, and start-up goes on: the station
// name is read all the same, since uploads under an empty name would go out
// as 50.jpg and 50.txt.
void TForm1::SetViewAtStart(DirectoryView& view, const TEdit& folder, const std::string& what) {
  try {
    AboutFile(folder.Text(), [&] { view.SetDirectory(folder.Text()); });
  } catch (const InOutError& error) {
    if (&view == &DirectoryListBox1 && TellDataFolderMissing(error)) return;
    ReportFailure(IsMissing(error) ? what + " " + folder.Text() + " does not exist" : error.what());
  }
}

// Before MetRec has run once its data folder is missing: told once, until
// it appears, and the ticks that need it end there without a word.
bool TForm1::TellDataFolderMissing(const InOutError& error) {
  if (!IsMissing(error)) return false;
  dataFolderMissing_ = true;
  if (told_.First("data folder missing", Edit1.Text()))
    ReportFailure("MetRec's data folder " + Edit1.Text() +
                  " does not exist: no night is found until MetRec has made it");
  return true;
}

void TForm1::FormCreate() {
  NightDirectoryFound = false;
  // A drive with no station set up says so first: what else is missing there
  // follows from it. Nothing is published until the station is started again.
  try {
    Edit10.SetText(AboutFile(kStartupFile, [this] {
      try {
        return ReadFirstLine(Files(), HostPath(kStartupFile));
      } catch (const InOutError& error) {
        if (!IsMissing(error)) throw;
        notSetUp_ = "no station is set up on this drive (" + std::string(kStartupFile) +
                    " is missing): run " + services_.setUpCommand + ", then start Vantrel again";
        throw StationError(notSetUp_);
      }
    }));
  } catch (const StationError& error) {
    if (notSetUp_.empty()) throw;
    ReportFailure(notSetUp_);
    publisher_.AlreadyTold(notSetUp_);
  }
  SetViewAtStart(DirectoryListBox1, Edit1, "MetRec's data folder");
  SetViewAtStart(DirectoryListBox2, Edit8, "the upload folder");
  if (!notSetUp_.empty()) return;
  if (const auto fault = StationNameFault(Edit10.Text())) {
    throw StationError(
        CannotStandText(std::string(kStartupFile) + ": the station name", Edit10.Text(), *fault));
  }
  Wait(kStartupWaitMs);
}

StationHealth TForm1::Health() {
  StationHealth health;
  health.version = services_.version;
  health.station = Edit10.Text();
  health.drive = Utf8FromPath(HostPath("C:\\"));
  health.started = startedAt_;
  health.state = closing_ ? "closing" : "running";
  const LocalTime now = services_.clock.Now();
  health.stationTime = LocalTimeText(now);
  if (const auto offset = services_.clock.UtcOffsetMinutes()) {
    const std::string d = UtcDigits(now, *offset);
    health.utcNow = d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + "T" +
                    d.substr(8, 2) + ":" + d.substr(10, 2) + ":" + d.substr(12, 2) + "Z";
  }
  // Before the first check tick the boxes hold their names.
  if (nightShown_) health.night = Edit2.Text();
  if (spanShown_) health.nightSpan = Edit3.Text();
  publisher_.FillHealth(health);
  if (!notSetUp_.empty()) health.publishingHeld = notSetUp_;
  health.lastLogCopyAt = logCopy_.LastStart();
  health.lastLogCopyEnded = !logCopy_.Running();
  health.lastFailure = lastFailure_;
  health.lastFailureAt = lastFailureAt_;
  std::error_code error;
  const auto space = std::filesystem::space(HostPath("C:\\"), error);
  if (!error) health.freeBytes = space.available;
  return health;
}

void TForm1::FormClose() {
  LaunchScript(kExitScript);
}

// Re-reads both file lists, has the log copied, waits for the copy, and
// publishes the first meteor of the night not yet published.
void TForm1::Timer1Timer() {
  const std::int64_t began = services_.clock.ElapsedMs();
  scheduler_.UploadTickBegan();
  try {
    AboutFile(FileListBox1.Directory(), [&] { FileListBox1.Update(); });
  } catch (const InOutError& error) {
    // Told once already.
    if (!dataFolderMissing_ || !IsMissing(error)) throw;
  }
  AboutFile(FileListBox2.Directory(), [&] { FileListBox2.Update(); });
  siteUploads_.TakeTickTurn();
  logCopy_.Launch();
  WaitForLogCopy();
  // The last meteor's script has most often ended by now: the site upload
  // that is due goes up before the next one, which waits for it within the
  // upload's own time; past it, the upload gives way.
  publisher_.StartCheckIfScriptEnded();
  siteUploads_.TakeTickTurn();
  const std::int64_t siteWaitEnds =
      services_.clock.ElapsedMs() + std::int64_t{settings_.verifyTimeoutSeconds} * 1000;
  while (siteUploads_.Running() && !closing_ && services_.clock.ElapsedMs() < siteWaitEnds)
    Wait(kSiteUploadWaitStepMs);
  if (!siteUploads_.GiveWay()) return;
  // A check that could not see the server is made again at each upload tick,
  // before the publication that waits for it.
  publisher_.CheckAgainIfUnseen();
  if (!NightDirectoryFound || scheduler_.PublishLater(began)) return;
  PublishFromCopy(began);
}

// The log copy's script is given 10 s; with OnSnapshot the wait ends as
// soon as it has ended.
void TForm1::WaitForLogCopy() {
  if (!settings_.onSnapshot) return Wait(kScriptWaitMs);
  const std::int64_t ends = services_.clock.ElapsedMs() + kScriptWaitMs;
  while (logCopy_.Running() && !closing_ && services_.clock.ElapsedMs() < ends)
    Wait(kLogCopyLookMs);
}

void TForm1::PublishFromCopy(std::int64_t began) {
  if (!NightDirectoryFound) return;
  const std::int64_t publishing = services_.clock.ElapsedMs();
  const bool published = publisher_.RunTick(!logCopy_.Running());
  if (published) siteUploads_.Published();
  scheduler_.UploadTickEnded(began, publishing, published);
}

// Works out the night, starts a fresh night in the window when the night
// date changed, and looks for the night's data directory.
void TForm1::Timer2Timer() {
  NightDates night = ComputeNightDates(services_.clock.Now(), services_.dateTimeText);
  if (FinishesLastNight(night))
    night = ComputeNightDates(AddDays(services_.clock.Now(), -1), services_.dateTimeText);
  startingNight_ = false;
  NightDateTimeText = night.eveningText;

  if (Edit2.Text() != night.nightDate) {
    ListBox2.Clear();
    ListBox3.Clear();
    publisher_.NewNight();
    publisher_.GoOnFromLedger(night.nightDate);
    persistence_.RemoveOldJournals();
    if (const std::string note = UploadToolsNote(Files(), Edit10.Text()); !note.empty()) Note(note);
  }
  Edit2.SetText(night.nightDate);
  nightShown_ = true;
  Repaint();

  try {
    AboutFile(Edit1.Text(), [&] { DirectoryListBox1.SetDirectory(Edit1.Text()); });
  } catch (const InOutError& error) {
    if (TellDataFolderMissing(error)) return;
    throw;
  }
  if (dataFolderMissing_) {
    dataFolderMissing_ = false;
    told_.Forget("data folder missing");
    Note("MetRec's data folder " + Edit1.Text() + " is there now");
  }
  NightDirectoryFound = false;
  const int count = FileListBox1.Count();
  for (int i = 0; i < count; ++i) {
    Edit6.SetText(FileListBox1.Item(i));
    if (EqualsIgnoreCase(Edit6.Text(), "[" + Edit2.Text() + "]")) NightDirectoryFound = true;
  }

  if (NightDirectoryFound) {
    Edit5.SetText(Edit1.Text() + "\\" + Edit2.Text() + "\\");
    AboutFile(Edit5.Text(), [&] { DirectoryListBox1.SetDirectory(Edit5.Text()); });
    if (settings_.onSnapshot) FollowSnapshots();
    // The span's evening date as the ISO date-time text begins, whatever the
    // regional format: the public snippet shows it.
    Edit3.SetText(night.eveningDate + "/" + night.morningDay);
    spanShown_ = true;
  } else {
    Edit5.SetText("Directory does not exists");
  }
  Repaint();
}

// The night folder's snapshots bring upload ticks; a folder the system
// cannot watch is told once, and the ticks come at their period.
void TForm1::FollowSnapshots() {
  const std::string why = snapshots_.Follow(services_.fileSystem.HostPath(Edit5.Text()));
  if (!why.empty() && told_.First("snapshot watch", Edit5.Text()))
    Note(Edit5.Text() + " cannot be watched for MetRec's snapshots (" + why +
         "): each meteor waits for the next upload tick");
}

bool TForm1::NightFolderThere(const std::string& night) {
  try {
    return Files().Examine(Files().HostPath(Edit1.Text() + "\\" + night)) == PathKind::kFolder;
  } catch (const InOutError&) {
    return false;
  }
}

// After noon the night in the window goes on while its meteors still wait to
// be published (a server back only in the morning): the new night begins once
// the last one is published, or once MetRec has begun the new night's folder.
// A station started after noon goes on the same way with last night, when it
// published then, until it finds nothing left of it.
bool TForm1::FinishesLastNight(const NightDates& night) {
  if (Edit2.Text() == night.nightDate) return false;
  const std::string lastNight =
      ComputeNightDates(AddDays(services_.clock.Now(), -1), services_.dateTimeText).nightDate;
  const bool newFolder = NightFolderThere(night.nightDate);
  const bool goesOn = Edit2.Text() == lastNight;
  if (!goesOn) {
    // Just started: last night first, when its ledger holds publications.
    if (newFolder || !startingNight_ || !NightFolderThere(lastNight) ||
        !publisher_.PublishedIn(lastNight))
      return false;
    startingNight_ = false;
    finishingNight_ = lastNight;
    Note("night " + lastNight +
         " is not over at the start: its meteors left are published before "
         "night " +
         night.nightDate + " begins");
    return true;
  }
  // Without its folder, nothing of last night can be published.
  const auto unfinished = NightDirectoryFound ? publisher_.Unfinished() : std::nullopt;
  if (unfinished && !newFolder) {
    if (finishingNight_ != Edit2.Text())
      Note("night " + Edit2.Text() + " is not finished at noon (" + *unfinished + "): night " +
           night.nightDate + " begins once its meteors are published");
    finishingNight_ = Edit2.Text();
    return true;
  }
  if (!finishingNight_.empty())
    Note(unfinished
             ? "night " + night.nightDate + " begins, as MetRec has begun its folder; of night " +
                   Edit2.Text() + ", " + *unfinished + " unpublished"
             : "night " + Edit2.Text() + " is finished: night " + night.nightDate + " begins");
  finishingNight_.clear();
  return false;
}

void TForm1::Timer3Timer() {
  Edit7.SetText(services_.dateTimeText.Format(services_.clock.Now()));
  if (Edit9.Text() == "log file copied") Edit9.SetText("");
}

void TForm1::Edit11Change() {
  if (BoxNumber(Edit11) < 30) Edit11.SetText("30");
  SetTimerPeriod(Timer1, static_cast<std::int64_t>(BoxNumber(Edit11)) * 1000);
}

void TForm1::Edit12Change() {
  SetTimerPeriod(Timer2, static_cast<std::int64_t>(BoxNumber(Edit12)) * 1000);
}

void TForm1::SetTimerPeriod(StationTimer& timer, std::int64_t periodMs) {
  if (periodMs < 0 || periodMs > std::numeric_limits<std::uint32_t>::max()) {
    const TEdit& box = &timer == &Timer1 ? Edit11 : Edit12;
    throw StationError(box.Name() + ": '" + box.Text() +
                       "' is not a valid period in seconds (0 to 4294967)");
  }
  const auto period = static_cast<std::uint32_t>(periodMs);
  if (timer.SetPeriod(period, services_.clock.ElapsedMs()))
    services_.view.PeriodChanged(timer.Id(), period);
}

// A script that cannot be started is reported, without ending the task (the
// task goes on as if it had run); the same failure again is reported once
// more only after a launch of that script has succeeded.
LaunchId TForm1::LaunchScript(const std::string& path, bool keepOutput) {
  const std::string key = LowerAscii(path);
  try {
    const std::string directory = services_.fileSystem.CurrentDirectory();
    const LaunchId id = keepOutput ? services_.launcher.LaunchKeepingOutput(path, directory)
                                   : services_.launcher.Launch(path, directory);
    told_.Forget("launch " + key);
    services_.view.Launched(path);
    return id;
  } catch (const StationError& error) {
    if (told_.First("launch " + key, error.what())) ReportFailure(error.what());
    return 0;
  }
}

void TForm1::Wait(std::uint32_t milliseconds) {
  services_.waiter.Wait(milliseconds);
}

void TForm1::Repaint() {
  services_.view.Repaint();
}

std::filesystem::path TForm1::HostPath(const std::string& path) const {
  return services_.fileSystem.HostPath(path);
}

void TForm1::RunTask(const std::function<void()>& task) {
  if (taskRunning_) return task();  // started from within a task: part of that task
  taskRunning_ = true;
  services_.view.TaskBegan();
  std::optional<std::string> failure;
  try {
    task();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  taskRunning_ = false;
  if (failure) ReportFailure(*failure);
  if (!closing_) siteUploads_.TakeTurn();
  services_.view.TaskEnded();
}

// What a failure or a note says may hold text from outside: it is shown and
// kept without its control bytes.
void TForm1::ReportFailure(const std::string& message) {
  const std::string shown = FailureMessage(ShownText(message));
  lastFailure_ = shown;
  lastFailureAt_ = LocalTimeText(services_.clock.Now());
  services_.view.ShowError(services_.title, shown);
  JournalLine("failure: " + shown);
  publisher_.UpdateNightReport();
}

void TForm1::Note(const std::string& message) {
  const std::string shown = ShownText(message);
  services_.view.Note(shown);
  JournalLine("note: " + shown);
}

void TForm1::JournalLine(const std::string& text, const std::vector<std::string>& more) {
  persistence_.JournalLine(text, more);
}

void TForm1::Start() {
  startedAt_ = LocalTimeText(services_.clock.Now());
  JournalLine("start");
  siteUploads_.Begin();
  RunTask([this] { FormCreate(); });
  // The lists and Edit13 as tonight's ledger left them, from the first moment.
  RunTask([this] {
    publisher_.ShowAsLeft(
        ComputeNightDates(services_.clock.Now(), services_.dateTimeText).nightDate);
  });
  // Typed into the box, whose rule makes it 30 s at least. The box shows 60
  // while the first period is 120 s: a 60 typed over it changes no text, and
  // its rule is run all the same.
  if (const auto period = settings_.uploadPeriodSeconds) {
    const std::string text = std::to_string(*period);
    if (Edit11.Text() == text)
      RunTask([this] { Edit11Change(); });
    else
      OperatorEdit(ControlId::Edit11, text);
  }
}

void TForm1::Close() {
  closing_ = true;
  JournalLine("close");
  RunTask([this] { FormClose(); });
  // A close inside a running task (a second stop request) ends the program
  // before that task does: what it showed is shown now.
  services_.view.TaskEnded();
}

void TForm1::FinishClose() {
  siteUploads_.AtClose();
}

void TForm1::RunDueTimers(const std::function<bool()>& stop) {
  scheduler_.RunDueTimers(stop);
}

std::optional<std::int64_t> TForm1::NextDueMs() const {
  return scheduler_.NextDueMs();
}

bool TForm1::OperatorEdit(ControlId control, const std::string& text) {
  if (control == ControlId::CheckBox1) {
    if (text != "0" && text != "1") return false;
    CheckBox1.SetChecked(text == "1");
    return true;
  }
  TEdit* edit = FindEdit(control);
  if (!edit) return false;
  RunTask([&] {
    if (const auto fault = EditFault(*edit, text)) {
      edit->ShowAgain();
      // Shown here already: a NUL would end the error's text.
      throw StationError(CannotStandText(edit->Name() + ":", ShownText(text), *fault) + "; " +
                         edit->Name() + " keeps \"" + ShownText(edit->Text()) + "\"");
    }
    edit->SetText(text);
    if (edit == &Edit13) publisher_.LastTyped(text);
    if (edit == &Edit2) nightShown_ = true;
    if (edit == &Edit3) spanShown_ = true;
  });
  return true;
}

bool TForm1::AcceptsOperatorEdit(ControlId control, const std::string& text) {
  if (control == ControlId::CheckBox1) return text == "0" || text == "1";
  return FindEdit(control) != nullptr;
}

// No box takes a control character. The boxes whose text reaches the upload
// script's command lines or a file name: the base directory (the night
// directory is made of it), the night directory, the upload folder and the
// station name.
std::optional<std::string> TForm1::EditFault(const TEdit& edit, const std::string& text) const {
  if (&edit == &Edit10) return StationNameFault(text);
  if (&edit == &Edit1 || &edit == &Edit5 || &edit == &Edit8) return FolderPathFault(text);
  const std::string_view control = FirstControlCharacter(text);
  if (!control.empty()) return "it has the control character " + ShownText(control);
  return std::nullopt;
}

const ShownControls& TForm1::Shown() const {
  return mediators_->shown;
}

TEdit* TForm1::FindEdit(ControlId id) {
  return const_cast<TEdit*>(std::as_const(*this).FindEdit(id));
}

const TEdit* TForm1::FindEdit(ControlId id) const {
  for (const TEdit* edit : {&Edit1, &Edit2, &Edit3, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10,
                            &Edit11, &Edit12, &Edit13}) {
    if (edit->Id() == id) return edit;
  }
  return nullptr;
}

const TListBox* TForm1::FindList(ControlId id) const {
  for (const TListBox* list : {&ListBox2, &ListBox3})
    if (list->Id() == id) return list;
  return nullptr;
}

const TCheckBox* TForm1::FindCheckBox(ControlId id) const {
  return id == CheckBox1.Id() ? &CheckBox1 : nullptr;
}

const DirectoryView* TForm1::FindDirectoryList(ControlId id) const {
  if (id == ControlId::DirectoryListBox1) return &DirectoryListBox1;
  if (id == ControlId::DirectoryListBox2) return &DirectoryListBox2;
  return nullptr;
}

const StationTimer* TForm1::FindTimer(ControlId id) const {
  for (const StationTimer* timer : {&Timer1, &Timer2, &Timer3})
    if (timer->Id() == id) return timer;
  return nullptr;
}

}  // namespace vantrel
