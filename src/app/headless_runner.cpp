#include "app/headless_runner.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "app/headless_view.h"
#include "app/station_parts.h"
#include "console/station_paths.h"
#include "platform/stop_signals.h"

namespace vantrel {
namespace {

// Operator edits from stdin and the stop request, handed to the station's thread.
struct Inbox {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> lines;
  bool stop = false;
};

// The reader blocks on stdin and cannot be joined: it owns what it uses.
void ReadStdin(std::shared_ptr<Inbox> inbox) {
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::lock_guard lock(inbox->mutex);
    inbox->lines.push_back(line);
    inbox->changed.notify_all();
  }
}

// Closing launches the exit script exactly once, from whichever thread gets
// there first.
std::atomic<bool> exitScriptClaimed{false};

// A second stop request ends the program at once.
void CloseAtOnce(Launcher& emergencyLauncher) {
  if (!exitScriptClaimed.exchange(true)) {
    try {
      emergencyLauncher.Launch(kExitScript, "C:\\");
      std::fprintf(stderr, "Vantrel: a second signal: closing at once; %s launched\n", kExitScript);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "Vantrel: %s\n", error.what());
    }
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

void ApplyEdit(TForm1& form, const std::string& line) {
  const auto equals = line.find('=');
  if (line.empty()) return;
  const std::string control = equals == std::string::npos ? line : line.substr(0, equals);
  const std::string text = equals == std::string::npos ? "" : line.substr(equals + 1);
  if (equals == std::string::npos || !form.OperatorEdit(control, text)) {
    std::fprintf(stderr,
                 "Vantrel: ignored \"%s\": expected an edit box and its text (Edit13=2) or "
                 "CheckBox1=0 or CheckBox1=1\n",
                 line.c_str());
  }
}

}  // namespace

int RunHeadless(const Options& options) {
  StationParts parts(options);
  auto emergencyLauncher = std::make_shared<HostLauncher>(parts.drive, parts.options.batchRunner);
  auto shared = std::make_shared<Inbox>();
  Inbox& inbox = *shared;
  WatchStopSignals(
      [shared] {
        std::lock_guard lock(shared->mutex);
        shared->stop = true;
        shared->changed.notify_all();
      },
      [emergencyLauncher] { CloseAtOnce(*emergencyLauncher); });
  std::thread(ReadStdin, shared).detach();

  HeadlessView view(parts.clock, stdout, stderr);
  auto form = parts.MakeForm(view);
  view.Note("drive C: is " + parts.drive.root().string());
  for (const std::string& note : parts.startNotes) form->Note(note);
  const auto stopAsked = [&] {
    std::lock_guard lock(inbox.mutex);
    return inbox.stop;
  };

  form->Start();
  parts.ReportSettingsProblems(*form);
  for (;;) {
    std::deque<std::string> edits;
    {
      std::lock_guard lock(inbox.mutex);
      if (inbox.stop) break;
      edits.swap(inbox.lines);
    }
    for (const std::string& edit : edits) ApplyEdit(*form, edit);
    form->RunDueTimers(stopAsked);

    std::unique_lock lock(inbox.mutex);
    const auto ready = [&] { return inbox.stop || !inbox.lines.empty(); };
    if (const auto due = form->NextDueMs())
      inbox.changed.wait_until(lock, parts.clock.RealMoment(*due), ready);
    else
      inbox.changed.wait(lock, ready);
  }
  if (!exitScriptClaimed.exchange(true)) form->Close();
  std::fflush(nullptr);
  return 0;
}

}  // namespace vantrel
