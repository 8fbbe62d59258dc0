#include "console/night_resume.h"

#include "console/night_state.h"
#include "console/station_paths.h"
#include "console/tform1.h"
#include "platform/atomic_file.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

NightState CurrentState(TForm1& form) {
  NightState state;
  state.night = form.Edit2.Text();
  state.lastNumber = form.Edit13.Text();
  state.lastTimeDigits =
      form.LastPublished.number == form.Edit13.Text() ? form.LastPublished.timeDigits : "";
  state.waiting = form.Retries.All();
  if (form.LastUpload != 0) {
    if (const auto process = form.Services().launcher.ProcessId(form.LastUpload))
      state.uploadScript = {std::to_string(*process), LocalTimeText(form.LastUploadStart)};
  }
  return state;
}

// An upload script that outlived the station's last run: the next publication
// waits for it, as for one started in this run.
void FollowUploadScript(TForm1& form, const NightState::RunningScript& script) {
  const LaunchId id = form.Services().launcher.Follow(std::stoll(script.processId), kUploadScript);
  if (id == 0) return;
  form.LastUpload = id;
  form.LastUploadStart = ParseLocalTime(script.started);
  form.Note(std::string("the upload script ") + kUploadScript + " started at " +
            ClockText(form.LastUploadStart) + " before the restart still runs (process " +
            script.processId + "); publishing waits for it");
}

}  // namespace

// A state file that is there but cannot be read (held by a backup or a virus
// scanner, or access denied) is never overwritten while it may hold
// tonight's progress: nothing is published until it can be read, and it is
// read again at each upload tick. A new night no longer needs it.
void ResumeNight(TForm1& form, const std::string& night) {
  if (form.NightStateRead) return;
  std::optional<std::string> text;
  try {
    text = ReadFileBytes(form.Files(), form.HostPath(kStateFile));
  } catch (const std::exception& error) {
    if (form.StateUnreadableFor.empty() || form.StateUnreadableFor == night) {
      form.StateUnreadableFor = night;
      form.StateUnreadable = std::string(kStateFile) + " cannot be read (" + error.what() +
                             "): it may hold tonight's progress, so it is kept as it is";
      return;
    }
    form.Note(std::string(kStateFile) + " still cannot be read (" + error.what() + "); night " +
              night + " begins, and its progress replaces the file");
  }
  form.NightStateRead = true;
  form.StateUnreadable.clear();
  form.StateUnreadableFor.clear();
  if (!text) return;
  const auto state = ParseNightState(*text);
  if (!state) {
    form.Note(std::string(kStateFile) +
              " is damaged and is ignored: the night is published from its first meteor");
    return;
  }
  if (state->night != night) return;
  form.Edit13.SetText(state->lastNumber);
  form.LastPublished = {state->lastNumber, state->lastTimeDigits};
  for (const WaitingMeteor& waiting : state->waiting)
    form.Retries.Add(waiting.meteor, waiting.reason, waiting.failures);
  form.SavedNightState = NightStateText(*state);
  form.Note("resuming night " + night + " after meteor " + state->lastNumber +
            (state->waiting.empty() ? std::string()
                                    : "; " + std::to_string(state->waiting.size()) +
                                          " meteors wait to be published again"));
  if (state->uploadScript) FollowUploadScript(form, *state->uploadScript);
}

void SaveNightState(TForm1& form) {
  if (!form.Services().settings.resume || !form.NightStateRead) return;
  std::string text = NightStateText(CurrentState(form));
  if (text == form.SavedNightState) return;
  try {
    WriteFileAtomically(form.Files(), form.HostPath(kStateFile), text);
    form.SavedNightState = std::move(text);
    form.StateFailureTold = false;
  } catch (const std::exception& error) {
    if (form.StateFailureTold) return;
    form.StateFailureTold = true;
    form.Note(std::string("the night's progress cannot be kept in ") + kStateFile + ": " +
              error.what());
  }
}

}  // namespace vantrel
