#include "console/upload_tick.h"

#include "console/publication.h"
#include "console/station_paths.h"
#include "console/tform1.h"
#include "meteorlog/meteor_record.h"
#include "meteorlog/meteor_scan.h"
#include "platform/conversion.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

// A still-running upload script would empty the upload folder under the next
// meteor's files, and rewriting the script under a running shell corrupts it.
bool PreviousUploadRunning(TForm1& form) {
  return form.LastUpload != 0 && form.Services().launcher.IsRunning(form.LastUpload);
}

}  // namespace

void RunUploadTick(TForm1& form) {
  form.FileListBox1.Update();
  form.FileListBox2.Update();
  form.LaunchScript(kLogCopyScript);
  form.Wait(kScriptWaitMs);
  if (!form.NightDirectoryFound) return;
  if (PreviousUploadRunning(form)) {
    form.Services().view.Note("the previous upload script is still running; publishing waits");
    return;
  }

  TextReader log(form.HostPath(kMeteorLogCopy));
  // Nothing changes Edit13 while the log is read: it is converted once, at
  // the first entry, as a failure there must end the tick at that line.
  std::optional<std::int32_t> lastPublished;
  const auto first = FindNextMeteor(log, [&](const std::string& number) {
    if (!lastPublished) lastPublished = StrToInt(form.Edit13.Text());
    return *lastPublished < StrToInt(number);
  });
  if (!first) return;
  form.Edit13.SetText(first->number);
  const std::string secondLine = log.ReadLine();
  const MeteorRecord meteor = ParseMeteorEntry(first->number, first->line, secondLine);
  form.ListBox2.Add(MeteorLine(meteor));
  if (HasSnapshotTime(meteor)) PublishMeteor(form, meteor);
}

}  // namespace vantrel
