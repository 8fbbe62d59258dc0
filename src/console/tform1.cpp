#include "console/tform1.h"

#include <limits>

#include "console/check_tick.h"
#include "console/control_table.h"
#include "console/failure_text.h"
#include "console/file_errors.h"
#include "console/station_paths.h"
#include "platform/ascii_case.h"
#include "platform/conversion.h"
#include "platform/io_errors.h"
#include "platform/station_error.h"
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

TForm1::TForm1(StationServices services)
    : services_(std::move(services)),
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
      persistence_(*this),
      publisher_(*this),
      logCopy_(*this),
      scheduler_(*this) {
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
  Edit8.SetOnChange([this] { TellUploadFolderOnce(); });
}

#undef VANTREL_EDIT

// A folder missing at start-up is told, and start-up goes on: the station
// name is read all the same, since uploads under an empty name would go out
// as 50.jpg and 50.txt.
void TForm1::SetViewAtStart(DirectoryView& view, const TEdit& folder, const std::string& what) {
  try {
    AboutFile(folder.Text(), [&] { view.SetDirectory(folder.Text()); });
  } catch (const InOutError& error) {
    ReportFailure(error.code() == kPathNotFound || error.code() == kFileNotFound
                      ? what + " " + folder.Text() + " does not exist"
                      : error.what());
  }
}

void TForm1::FormCreate() {
  NightDirectoryFound = false;
  SetViewAtStart(DirectoryListBox1, Edit1, "MetRec's data folder");
  SetViewAtStart(DirectoryListBox2, Edit8, "the upload folder");
  Edit10.SetText(
      AboutFile(kStartupFile, [this] { return ReadFirstLine(Files(), HostPath(kStartupFile)); }));
  if (const auto fault = StationNameFault(Edit10.Text())) {
    throw StationError(
        CannotStandText(std::string(kStartupFile) + ": the station name", Edit10.Text(), *fault));
  }
  Wait(kStartupWaitMs);
}

void TForm1::FormClose() {
  LaunchScript(kExitScript);
}

// Re-reads both file lists, has the log copied, waits for the copy, and
// publishes the first meteor of the night not yet published.
void TForm1::Timer1Timer() {
  const std::int64_t began = services_.clock.ElapsedMs();
  scheduler_.CancelEarlyUploadTick();
  AboutFile(FileListBox1.Directory(), [&] { FileListBox1.Update(); });
  AboutFile(FileListBox2.Directory(), [&] { FileListBox2.Update(); });
  logCopy_.Launch();
  Wait(kScriptWaitMs);
  if (!NightDirectoryFound) return;
  const bool published = publisher_.RunTick();
  // With a backlog, the next tick need not wait a whole period: it comes as
  // soon as this publication's script has ended.
  if (services_.settings.catchUp && published &&
      (publisher_.Backlog() > 0 || publisher_.WaitingAgain() > 0))
    scheduler_.EarlyUploadTickAt(began + kCatchUpGapMs);
}

void TForm1::Timer2Timer() {
  RunCheckTick(*this);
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

// The upload script's conversion and deletion lines always act on the fixed
// upload folder; uploads from another one go without their image.
void TForm1::TellUploadFolderOnce() {
  if (EqualsIgnoreCase(Edit8.Text(), kFixedUploadFolder) || !told_.First("upload folder")) return;
  Note(std::string("the upload folder is no longer ") + kFixedUploadFolder +
       ": the upload script still converts the snapshot and empties the folder "
       "there, so no image is sent from another folder");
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
LaunchId TForm1::LaunchScript(const std::string& path, const std::filesystem::path& output) {
  const std::string key = LowerAscii(path);
  try {
    const std::string directory = services_.fileSystem.CurrentDirectory();
    const LaunchId id = output.empty()
                            ? services_.launcher.Launch(path, directory)
                            : services_.launcher.LaunchKeepingOutput(path, directory, output);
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

void TForm1::KeepProgress() {
  persistence_.KeepProgress(publisher_.Progress());
}

void TForm1::ResumeNight(const std::string& night) {
  if (const auto progress = persistence_.ReadProgress(night)) publisher_.Resume(*progress);
}

void TForm1::UpdateNightReport() {
  persistence_.UpdateReport(publisher_.Backlog(), publisher_.WaitingAgain());
}

void TForm1::UploadChecked(const std::string& line) {
  services_.view.UploadChecked(line);
  JournalLine(line);
}

std::filesystem::path TForm1::HostPath(const std::string& path) const {
  return services_.fileSystem.HostPath(path);
}

}  // namespace vantrel
