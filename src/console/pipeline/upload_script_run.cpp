#include "console/pipeline/upload_script_run.h"

#include <filesystem>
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

// Where the upload script's output is kept until it ends, in the journal folder.
constexpr const char* kUploadOutputName = "upload-output.txt";

}  // namespace

std::string ProcessText(Launcher& launcher, LaunchId id) {
  const auto process = launcher.ProcessId(id);
  return process ? "process " + std::to_string(*process) : "process not known";
}

UploadScriptRun::UploadScriptRun(const StationServices& services, const StationSettings& settings,
                                 StationActions& actions, PublisherWindow& window,
                                 LedgerRecorder& recorder)
    : services_(services),
      settings_(settings),
      actions_(actions),
      window_(window),
      recorder_(recorder) {}

bool UploadScriptRun::Running() const {
  return id_ != 0 && services_.launcher.IsRunning(id_);
}

UploadScriptRun::Started UploadScriptRun::Start(const MeteorRecord& meteor,
                                                const std::string& night) {
  Started start;
  start.at = startedAt_ = services_.clock.Now();
  start.keepsOutput = settings_.journal && services_.launcher.KeepsOutput();
  std::filesystem::path output;
  if (start.keepsOutput) {
    try {
      services_.fileSystem.CreateFolders(services_.fileSystem.HostPath(kJournalFolder));
    } catch (const InOutError&) {
      // The launch fails on the output file and says so.
    }
    output = services_.fileSystem.HostPath(kJournalFolder) / kUploadOutputName;
  }
  // In UT at once: a change of the clock's offset (daylight saving) before
  // the check must not move the upload's start.
  const auto offset = services_.clock.UtcOffsetMinutes();
  start.beganUtc = offset ? UtcDigits(startedAt_, *offset) : "";
  id_ = actions_.LaunchScript(kUploadScript, output);
  start.started = id_ != 0;
  if (!start.started) return start;
  recorder_.Record(night, LedgerStep::kLaunched, meteor,
                   ProcessText(services_.launcher, id_) + ", started " + LocalTimeText(startedAt_) +
                       (start.beganUtc.empty() ? "" : ", UT " + start.beganUtc));
  meteor_ = meteor;
  night_ = night;
  outputFor_ = start.keepsOutput ? MeteorName(meteor) : "";
  return start;
}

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
  const auto file = services_.fileSystem.HostPath(kJournalFolder) / kUploadOutputName;
  std::vector<std::string> lines;
  try {
    TextReader output(services_.fileSystem, file);
    while (!output.Eof()) lines.push_back(output.ReadLine());
  } catch (const std::exception&) {
  }
  try {
    services_.fileSystem.Remove(file);
  } catch (const InOutError&) {
    // Written over by the next script.
  }
  // A server may echo the login, and a tool may print what it sends.
  const auto passwords = UploadPasswords(services_.fileSystem, window_.Places().station);
  for (std::string& line : lines) line = WithoutSecrets(std::move(line), passwords);
  actions_.JournalLine("the upload script for " + outputFor_ +
                           (lines.empty() ? " ended and printed nothing" : " ended and printed:"),
                       lines);
  outputFor_.clear();
}

void UploadScriptRun::Follow(LaunchId running, LocalTime started) {
  id_ = running;
  startedAt_ = started;
}

void UploadScriptRun::FollowUnrecorded(LaunchId running, const MeteorRecord& meteor,
                                       const std::string& night) {
  Follow(running, services_.clock.Now());
  Remember(meteor, night);
  recorder_.Record(night, LedgerStep::kLaunched, meteor,
                   ProcessText(services_.launcher, running) + ", found running after a restart");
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
    const auto script = ReadFileBytes(
        services_.fileSystem, services_.fileSystem.HostPath(kUploadScript), kSmallFileLimit);
    if (!script) return false;
    const std::string firstLine = script->substr(0, script->find('\n'));
    if (firstLine.find(meteor.timeDigits + ".bmp ") == std::string::npos) return false;
    const auto snippet =
        services_.fileSystem.HostPath(WebSnippetPath(places.uploadFolder, places.station));
    return services_.fileSystem.Examine(snippet) == PathKind::kMissing;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vantrel
