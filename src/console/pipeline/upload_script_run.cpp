/*
 * Launches the upload script, follows it to its end, and keeps its start, end and printed output
 * in the ledger and the journal. Start sets the launch id, the meteor and the output's owner;
 * Settle later uses them up, so that each end and each output is recorded once. After a restart,
 * Follow, FollowUnrecorded and Remember rebuild that state without a launch, and RanFor judges
 * from the files on disk alone.
 */
#include "console/pipeline/upload_script_run.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/pipeline/publication.h"
#include "console/pipeline/upload_passwords.h"
#include "console/records/night_journal.h"
#include "console/records/publication_retries.h"
#include "console/station_paths.h"
#include "platform/station_error.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"
#include "publish/web_snippet.h"

namespace vantrel {
namespace {

// Where an earlier version kept the upload script's output, in the journal folder.
constexpr const char* kOldUploadOutputName = "upload-output.txt";

}  // namespace

std::string ProcessText(Launcher& launcher, LaunchId id) {
  const auto process = launcher.ProcessId(id);
  return process ? "process " + std::to_string(*process) : "process not known";
}

UploadScriptRun::UploadScriptRun(StationClock& clock, FileSystem& fileSystem, Launcher& launcher,
                                 bool journal, StationActions& actions, PublisherWindow& window,
                                 LedgerRecorder& recorder)
    : clock_(clock),
      fileSystem_(fileSystem),
      launcher_(launcher),
      journal_(journal),
      actions_(actions),
      window_(window),
      recorder_(recorder) {}

bool UploadScriptRun::Running() const {
  return id_ != 0 && launcher_.IsRunning(id_);
}

UploadScriptRun::Started UploadScriptRun::Start(const MeteorRecord& meteor,
                                                const std::string& night) {
  Started start;
  start.at = startedAt_ = clock_.Now();
  start.keepsOutput = journal_ && launcher_.KeepsOutput();
  if (!oldOutputCleared_) ClearOldOutput();
  // In UT at once: a change of the clock's offset (daylight saving) before
  // the check must not move the upload's start.
  const auto offset = clock_.UtcOffsetMinutes();
  start.beganUtc = offset ? UtcDigits(startedAt_, *offset) : "";
  id_ = actions_.LaunchScript(kUploadScript, start.keepsOutput);
  start.started = id_ != 0;
  // After a failed launch id_ is 0 and startedAt_ has moved, but the ledger gets no entry and the
  // meteor and output still held from an earlier script stay as they were.
  if (!start.started) return start;
  recorder_.Record(night, LedgerStep::kLaunched, meteor,
                   ProcessText(launcher_, id_) + ", started " + LocalTimeText(startedAt_) +
                       (start.beganUtc.empty() ? "" : ", UT " + start.beganUtc));
  meteor_ = meteor;
  night_ = night;
  outputFor_ = start.keepsOutput ? MeteorName(meteor) : "";
  // Kept apart from id_, because Follow can replace id_ while this launch's output is still to be
  // collected.
  outputOf_ = id_;
  return start;
}

// Does not ask Running() itself: the caller must know that the script has ended, or its end is
// recorded too early. A second call records no second end, as meteor_ is reset.
void UploadScriptRun::Settle() {
  if (meteor_) {
    recorder_.Record(night_, LedgerStep::kEnded, *meteor_);
    meteor_.reset();
  }
  CollectOutput();
}

// Adds what the last upload script printed to the journal.
void UploadScriptRun::CollectOutput() {
  if (outputFor_.empty()) return;
  const std::optional<std::string> printed = launcher_.TakeOutput(outputOf_);
  // outputFor_ stays set here, so the next Settle asks for the output again.
  if (!printed) return;
  std::vector<std::string> lines;
  // "a\r\nb\n" gives "a" and "b": the final line end adds no empty line, while a blank line in the
  // middle is kept.
  for (std::size_t at = 0; at < printed->size();) {
    std::size_t end = printed->find('\n', at);
    if (end == std::string::npos) end = printed->size();
    std::string line = printed->substr(at, end - at);
    std::erase(line, '\r');
    lines.push_back(std::move(line));
    at = end + 1;
  }
  // A server may echo the login, and a tool may print what it sends.
  const auto passwords = UploadPasswords(fileSystem_, window_.Places().station);
  // Done before the journal gets the lines, since the passwords must not reach its file.
  for (std::string& line : lines) line = WithoutSecrets(std::move(line), passwords);
  actions_.JournalLine("the upload script for " + outputFor_ +
                           (lines.empty() ? " ended and printed nothing" : " ended and printed:"),
                       lines);
  outputFor_.clear();
}

// Where an earlier version kept a script's output while it ran: it may hold
// a password.
void UploadScriptRun::ClearOldOutput() {
  oldOutputCleared_ = true;
  try {
    const auto file = fileSystem_.HostPath(kJournalFolder) / kOldUploadOutputName;
    if (fileSystem_.Examine(file) != PathKind::kMissing) fileSystem_.Remove(file);
  } catch (const std::exception&) {
    oldOutputCleared_ = false;  // tried again at the next launch
  }
}

// Sets neither the meteor nor an output to collect: without Remember, Settle would record no end
// for this script.
void UploadScriptRun::Follow(LaunchId running, LocalTime started) {
  id_ = running;
  startedAt_ = started;
}

void UploadScriptRun::FollowUnrecorded(LaunchId running, const MeteorRecord& meteor,
                                       const std::string& night) {
  // The true start is not known, so the time of finding the script stands in for it.
  Follow(running, clock_.Now());
  Remember(meteor, night);
  recorder_.Record(night, LedgerStep::kLaunched, meteor,
                   ProcessText(launcher_, running) + ", found running after a restart");
}

void UploadScriptRun::Remember(const MeteorRecord& meteor, const std::string& night) {
  meteor_ = meteor;
  night_ = night;
}

bool UploadScriptRun::Knows(const MeteorRecord& meteor) const {
  return id_ != 0 || (meteor_ && LedgerKey(*meteor_) == LedgerKey(meteor));
}

bool UploadScriptRun::RanFor(const MeteorRecord& meteor) {
  const PublicationPlaces places = window_.Places();
  try {
    const auto script =
        ReadFileBytes(fileSystem_, fileSystem_.HostPath(kUploadScript), kSmallFileLimit);
    if (!script) return false;
    const std::string firstLine = script->substr(0, script->find('\n'));
    // For the digits 123456 the first line must hold "123456.bmp ", blank included; a script
    // written for another meteor does not count.
    if (firstLine.find(meteor.timeDigits + ".bmp ") == std::string::npos) return false;
    const auto snippet = fileSystem_.HostPath(WebSnippetPath(places.uploadFolder, places.station));
    return fileSystem_.Examine(snippet) == PathKind::kMissing;
  } catch (const std::exception&) {
    // False means only that the run is not proven: a file that cannot be read or examined gives
    // the same answer as a script that is not the meteor's.
    return false;
  }
}

}  // namespace vantrel
