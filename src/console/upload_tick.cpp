#include "console/upload_tick.h"

#include <chrono>
#include <cstdio>

#include "console/file_errors.h"
#include "console/publication.h"
#include "console/station_paths.h"
#include "console/tform1.h"
#include "meteorlog/meteor_record.h"
#include "meteorlog/meteor_scan.h"
#include "platform/conversion.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

std::string ClockText(LocalTime moment) {
  const CivilFields time = ToCivil(moment);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

bool StillRunning(TForm1& form, LaunchId id) {
  return id != 0 && form.Services().launcher.IsRunning(id);
}

// A log-copy script that has not ended is not started once more: hung ones
// would pile up, one per tick. The copy is read as it stands.
void LaunchLogCopy(TForm1& form) {
  if (StillRunning(form, form.LastLogCopy)) {
    if (form.LogCopyHangToldFor != form.LastLogCopy) {
      form.LogCopyHangToldFor = form.LastLogCopy;
      const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(
          form.Services().clock.Now() - form.LastLogCopyStart);
      form.Services().view.Note(std::string("the log-copy script ") + kLogCopyScript +
                                " started at " + ClockText(form.LastLogCopyStart) +
                                " has been running for " + std::to_string(minutes.count()) +
                                " minutes; the log copy is read as it stands");
    }
    return;
  }
  form.LastLogCopyStart = form.Services().clock.Now();
  form.LastLogCopy = form.LaunchScript(kLogCopyScript);
}

// A still-running upload script would empty the upload folder under the next
// meteor's files, and rewriting the script under a running shell corrupts it.
bool UploadWaits(TForm1& form) {
  if (!StillRunning(form, form.LastUpload)) {
    form.Services().view.Status("");
    return false;
  }
  const std::string waits = "the upload script started at " + ClockText(form.LastUploadStart) +
                            " is still running; publishing waits";
  if (form.UploadWaitToldFor != form.LastUpload) {
    form.UploadWaitToldFor = form.LastUpload;
    form.Services().view.Note(waits);
  }
  form.Services().view.Status(
      form.CheckBox1.Checked()
          ? waits + " (Pause is checked: the script may be waiting for a key in its window)"
          : waits);
  return true;
}

// A stray Ctrl-Z ends the log as a text file: the entries after it are never
// published. Told once per night.
void TellCtrlZOnce(TForm1& form, std::uint64_t offset) {
  if (form.CtrlZToldFor == form.Edit2.Text()) return;
  form.CtrlZToldFor = form.Edit2.Text();
  form.Services().view.Note(std::string(kMeteorLogCopy) + " holds a Ctrl-Z byte (0x1A) at offset " +
                            std::to_string(offset) +
                            ", which ends it: the entries after it are not read");
}

}  // namespace

void RunUploadTick(TForm1& form) {
  AboutFile(form.FileListBox1.Directory(), [&] { form.FileListBox1.Update(); });
  AboutFile(form.FileListBox2.Directory(), [&] { form.FileListBox2.Update(); });
  LaunchLogCopy(form);
  form.Wait(kScriptWaitMs);
  if (!form.NightDirectoryFound) return;
  if (UploadWaits(form)) return;

  std::optional<MeteorFirstLine> first;
  std::string secondLine;
  AboutFile(kMeteorLogCopy, [&] {
    TextReader log(form.HostPath(kMeteorLogCopy));
    // Nothing changes Edit13 while the log is read: it is converted once, at
    // the first entry, as a failure there must end the tick at that line.
    std::optional<std::int32_t> lastPublished;
    first = FindNextMeteor(log, [&](const std::string& number) {
      if (!lastPublished) lastPublished = StrToInt(form.Edit13.Text());
      return *lastPublished < StrToInt(number);
    });
    if (first) {
      form.Edit13.SetText(first->number);
      secondLine = log.ReadLine();
    }
    if (const auto offset = log.CtrlZWithTextAfter()) TellCtrlZOnce(form, *offset);
  });
  if (!first) return;
  const MeteorRecord meteor = ParseMeteorEntry(first->number, first->line, secondLine);
  form.ListBox2.Add(MeteorLine(meteor));
  if (HasSnapshotTime(meteor)) PublishMeteor(form, meteor);
}

}  // namespace vantrel
