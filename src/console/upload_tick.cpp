#include "console/upload_tick.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "console/file_errors.h"
#include "console/night_report_writer.h"
#include "console/night_resume.h"
#include "console/publication.h"
#include "console/station_paths.h"
#include "console/tform1.h"
#include "meteorlog/meteor_record.h"
#include "meteorlog/meteor_scan.h"
#include "meteorlog/read_metrec_log.h"
#include "platform/conversion.h"
#include "platform/text_file.h"
#include "publish/upload_script.h"

namespace vantrel {
namespace {

bool StillRunning(TForm1& form, LaunchId id) {
  return id != 0 && form.Services().launcher.IsRunning(id);
}

// A log-copy script that has not ended is not started once more: hung ones
// would pile up, one per tick. The copy is read as it stands.
void LaunchLogCopy(TForm1& form) {
  if (StillRunning(form, form.LastLogCopy)) {
    if (form.LogCopyHangToldFor != form.LastLogCopy) {
      form.LogCopyHangToldFor = form.LastLogCopy;
      // From the monotonic clock: the civil one jumps at a daylight-saving change.
      const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(
          std::chrono::milliseconds(form.Services().clock.ElapsedMs() - form.LastLogCopyStartMs));
      form.Note(std::string("the log-copy script ") + kLogCopyScript + " started at " +
                ClockText(form.LastLogCopyStart) + " has been running for " +
                std::to_string(minutes.count()) + " minutes; the log copy is read as it stands");
    }
    return;
  }
  form.LastLogCopyStart = form.Services().clock.Now();
  form.LastLogCopyStartMs = form.Services().clock.ElapsedMs();
  form.LastLogCopy = form.LaunchScript(kLogCopyScript);
}

// A still-running upload script would empty the upload folder under the next
// meteor's files, and rewriting the script under a running shell corrupts it.
bool UploadWaits(TForm1& form) {
  if (!StillRunning(form, form.LastUpload)) {
    CollectUploadOutput(form);
    form.Status.Set(StationStatus::kUploadWait, "");
    return false;
  }
  const std::string waits = "the upload script started at " + ClockText(form.LastUploadStart) +
                            " is still running; publishing waits";
  if (form.UploadWaitToldFor != form.LastUpload) {
    form.UploadWaitToldFor = form.LastUpload;
    form.Note(waits);
  }
  form.Status.Set(
      StationStatus::kUploadWait,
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
  form.Note(std::string(kMeteorLogCopy) + " holds a Ctrl-Z byte (0x1A) at offset " +
            std::to_string(offset) + ", which ends it: the entries after it are not read");
}

void ShowRetries(TForm1& form) {
  const WaitingMeteor* oldest = form.Retries.Oldest();
  std::string text;
  if (oldest) {
    text = MeteorName(oldest->meteor) + " waits to be published again: " + oldest->reason;
    if (form.Retries.Size() > 1)
      text += " (and " + std::to_string(form.Retries.Size() - 1) + " more)";
  }
  form.Status.Set(StationStatus::kRetries, text);
}

// The Part counts a meteor as published before it is: one whose snippet or
// script could not be written, or whose script could not start, is kept for
// a later tick instead of being lost. `failures` counts what failed on the
// meteor's own account: a station that cannot start scripts at all burns
// none of its tries.
void KeepToPublishAgain(TForm1& form, const MeteorRecord& meteor, const std::string& reason,
                        int failures) {
  form.Note(MeteorName(meteor) + " was not published (" + reason +
            "); it is published again at the next upload tick that can");
  if (const auto dropped = form.Retries.Add(meteor, reason, failures)) {
    form.Note(MeteorName(dropped->meteor) + " is not published: more than " +
              std::to_string(PublicationRetries::kCapacity) +
              " meteors wait to be published again, and it waited longest (" + dropped->reason +
              ")");
  }
  ShowRetries(form);
}

std::string NotStartedReason() {
  return std::string("the upload script ") + kUploadScript + " could not start";
}

// The progress is kept just before the script starts: a station killed
// before then finds the meteor in the log again, one killed after counts it
// as sent. Either way it is sent once.
void PublishNew(TForm1& form, const MeteorRecord& meteor) {
  bool launched = false;
  try {
    launched = PublishMeteor(form, meteor, true, [&] { SaveNightState(form); });
  } catch (const std::exception& error) {
    KeepToPublishAgain(form, meteor, error.what(), 1);
    throw;
  }
  if (!launched) return KeepToPublishAgain(form, meteor, NotStartedReason(), 0);
  RecordPublishedMeteor(form, meteor);
  UpdateNightReport(form);
}

bool UploadListed(TForm1& form, const MeteorRecord& meteor) {
  const auto& items = form.ListBox3.Items();
  return std::find(items.begin(), items.end(), UploadLine(meteor.timeDigits)) != items.end();
}

// One publication per tick: the oldest meteor waiting goes before any new one.
// A meteor whose publication failed kTries times leaves the list, so that one
// meteor never holds up the night.
void PublishAgain(TForm1& form) {
  WaitingMeteor waiting = *form.Retries.TakeOldest();
  const MeteorRecord& meteor = waiting.meteor;
  bool launched = false;
  try {
    launched =
        PublishMeteor(form, meteor, !UploadListed(form, meteor), [&] { SaveNightState(form); });
  } catch (const std::exception& error) {
    waiting.reason = error.what();
    if (++waiting.failures < PublicationRetries::kTries) {
      form.Retries.PutBack(std::move(waiting));
      ShowRetries(form);
      throw;
    }
    ShowRetries(form);
    form.ReportFailure(MeteorName(meteor) + " is not published: its publication failed " +
                       std::to_string(waiting.failures) + " times (" + waiting.reason + ")");
    return;
  }
  if (!launched) {
    waiting.reason = NotStartedReason();
    form.Retries.PutBack(std::move(waiting));
    ShowRetries(form);
    return;
  }
  form.Note(MeteorName(meteor) + " was published again");
  RecordPublishedMeteor(form, meteor);
  ShowRetries(form);
  UpdateNightReport(form);
}

// Nothing is published while the names in the upload's file names and command
// lines, or the host, cannot be used: the meteors wait in the log and in the
// list to publish again, and none of them loses a try. Told once.
bool PublishingHeld(TForm1& form) {
  const auto blocker = PublishingBlocker(form);
  if (!blocker) {
    form.PublishingBlockTold.ForgetAll();
    form.Status.Set(StationStatus::kBlocked, "");
    return false;
  }
  form.Status.Set(StationStatus::kBlocked, "nothing is published: " + *blocker);
  if (form.PublishingBlockTold.First(*blocker))
    form.ReportFailure(*blocker + "; nothing is published until it is mended");
  return true;
}

// An entry cut short by the end of the copy waits one tick; cut at the same
// place again, it is published as it stands.
bool HoldCutShort(TForm1& form, const MeteorFirstLine& first, const MeteorSecondLine& second) {
  if (!second.cutShort) {
    form.HeldCutShort.reset();
    return false;
  }
  const auto& held = form.HeldCutShort;
  if (held && held->number == first.number && held->firstLine == first.line &&
      held->secondLine == second.line) {
    form.HeldCutShort.reset();
    form.Note("meteor " + first.number +
              " is published as the log copy holds it: its entry ended at the "
              "same place at two ticks running");
    return false;
  }
  form.HeldCutShort = TForm1::CutShortEntry{first.number, first.line, second.line};
  return true;
}

// What one reading of the log copy found.
struct CopyScan {
  std::optional<MeteorFirstLine> first;
  MeteorSecondLine second;
  LaterEntries later;  // entries after the one found, above its number
  bool holdsLastPublished = false;
  bool anyEntry = false;
  bool ctrlZ = false;
};

CopyScan ScanCopy(TForm1& form) {
  CopyScan scan;
  AboutFile(kMeteorLogCopy, [&] {
    TextReader log(form.Files(), form.HostPath(kMeteorLogCopy));
    // Nothing changes Edit13 while the log is read: it is converted once, at
    // the first entry, as a failure there must end the tick at that line.
    std::optional<std::int32_t> lastPublished;
    const TForm1::PublishedMeteor& last = form.LastPublished;
    scan.first = FindNextMeteor(log, [&](const std::string& number, std::string_view line) {
      if (!lastPublished) lastPublished = StrToInt(form.Edit13.Text());
      const bool isNew = *lastPublished < StrToInt(number);
      scan.anyEntry = true;
      if (number == last.number && !last.timeDigits.empty() &&
          EntryTimeDigits(line) == last.timeDigits)
        scan.holdsLastPublished = true;
      return isNew;
    });
    if (scan.first) {
      scan.second = ReadSecondLine(log, *scan.first);
      scan.later = CountEntriesAbove(log, StrToInt(scan.first->number));
    }
    if (const auto offset = log.CtrlZWithTextAfter()) {
      scan.ctrlZ = true;
      TellCtrlZOnce(form, *offset);
    }
  });
  return scan;
}

// MetRec restarted in the night numbers its new log from 1 again: the copy no
// longer holds the last meteor published, and nothing in it is above Edit13.
bool LogWasRestarted(TForm1& form, const CopyScan& scan) {
  const TForm1::PublishedMeteor& last = form.LastPublished;
  if (!form.Services().settings.followLogRestart || scan.first || !scan.anyEntry ||
      scan.holdsLastPublished || scan.ctrlZ || last.timeDigits.empty() ||
      last.number != form.Edit13.Text())
    return false;
  const std::string& d = last.timeDigits;
  form.Note("the meteor log was restarted: meteor " + last.number + " of " + d.substr(0, 2) + ":" +
            d.substr(2, 2) + ":" + d.substr(4, 2) +
            " is no longer in it; publishing from its first meteor");
  form.Edit13.SetText("0");
  form.LastPublished = {};
  return true;
}

void ShowBacklog(TForm1& form, std::size_t count, const std::string& oldestTime) {
  form.Backlog = count;
  std::string text;
  if (count == 1) text = "1 meteor waits, of " + oldestTime;
  if (count > 1) text = std::to_string(count) + " meteors wait, the oldest of " + oldestTime;
  form.Status.Set(StationStatus::kBacklog, text);
}

}  // namespace

void RunUploadTick(TForm1& form) {
  AboutFile(form.FileListBox1.Directory(), [&] { form.FileListBox1.Update(); });
  AboutFile(form.FileListBox2.Directory(), [&] { form.FileListBox2.Update(); });
  LaunchLogCopy(form);
  form.Wait(kScriptWaitMs);
  if (!form.NightDirectoryFound) return;
  if (UploadWaits(form)) return;
  if (form.Services().settings.resume && !form.StateUnreadable.empty())
    ResumeNight(form, form.Edit2.Text());
  if (PublishingHeld(form)) return;
  if (form.Retries.Oldest()) return PublishAgain(form);

  CopyScan scan = ScanCopy(form);
  if (LogWasRestarted(form, scan)) scan = ScanCopy(form);
  if (!scan.first) {
    form.HeldCutShort.reset();
    ShowBacklog(form, 0, "");
    return;
  }
  const MeteorFirstLine& first = *scan.first;
  if (HoldCutShort(form, first, scan.second)) {
    ShowBacklog(form, scan.later.count + 1, std::string(Copy(first.line, 1, 8)));
    return;
  }
  ShowBacklog(form, scan.later.count, scan.later.firstTime);
  form.Edit13.SetText(first.number);
  const MeteorRecord meteor = ParseMeteorEntry(first.number, first.line, scan.second.line);
  form.LastPublished = {meteor.number, meteor.timeDigits};
  form.ListBox2.Add(MeteorLine(meteor));
  if (HasSnapshotTime(meteor)) PublishNew(form, meteor);
}

}  // namespace vantrel
