/*
 * Carries a station's health from the running station to whoever asks after it. StatusFileWriter
 * writes it as JSON when something has changed or a minute has passed, and remembers the last
 * content, time and failure to decide that. ShowStationStatus reads the file back, judges whether
 * it is the running station's own word, and answers in sentences or raw JSON with an exit code.
 * ToJson and ParseStatusJson meet only in the key names, so a key renamed in one must be renamed
 * in the other.
 */
#include "app/status_file.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "night/meteor_delay.h"
#include "platform/atomic_file.h"
#include "platform/drive_c.h"
#include "platform/file_system.h"
#include "platform/station_lock.h"
#include "platform/text/shown_text.h"
#include "platform/text/text_encoding.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

using Json = nlohmann::ordered_json;

// The ordered JSON type keeps the keys as they are set here, so equal health gives equal text,
// which StatusFileWriter relies on when it compares.
Json ToJson(const StationHealth& h) {
  Json json;
  json["version"] = h.version;
  json["station"] = h.station;
  json["drive"] = h.drive;
  json["started"] = h.started;
  json["state"] = h.state;
  json["stationTime"] = h.stationTime;
  json["utcNow"] = h.utcNow;
  json["night"] = h.night;
  json["nightSpan"] = h.nightSpan;
  json["published"] = h.published;
  json["onServer"] = h.onServer;
  json["notChecked"] = h.notChecked;
  json["notOnServer"] = h.notOnServer;
  json["givenUp"] = h.givenUp;
  json["waiting"] = h.waiting;
  json["oldestWaiting"] = h.oldestWaiting;
  json["oldestWaitingMeteor"] = h.oldestWaitingMeteor;
  json["delayMeteors"] = h.delayMeteors;
  json["delayMedianSeconds"] = h.delayMedianSeconds;
  json["delayWorstSeconds"] = h.delayWorstSeconds;
  // Values that belong together are nested one level deep; the parser reaches them through the
  // `inner` argument of Text.
  json["lastLogCopy"] = {{"at", h.lastLogCopyAt}, {"ended", h.lastLogCopyEnded}};
  json["lastUpload"] = {{"meteor", h.lastUploadMeteor}, {"at", h.lastUploadAt}};
  json["lastCheck"] = {
      {"meteor", h.lastCheckMeteor}, {"outcome", h.lastCheckOutcome}, {"at", h.lastCheckAt}};
  json["lastFailure"] = {{"text", h.lastFailure}, {"at", h.lastFailureAt}};
  json["publishingHeld"] = h.publishingHeld;
  // Unknown free space is written as null, not 0, which would read as a full drive; the parser
  // takes only a number, so null comes back as unset.
  json["freeBytesOnC"] = h.freeBytes ? Json(*h.freeBytes) : Json(nullptr);
  return json;
}

// The station's own texts may hold any byte: what is not UTF-8 is replaced.
std::string Dump(const Json& json) {
  // With the library's default handler, one such byte would make dump throw, and no status would
  // come out at all.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Yields an empty text for a missing key, a value that is not a string, or an `inner` asked of
// something that is not an object: if "lastUpload" were a plain string, asking for its "at" gives
// "". A file that lacks some keys can thus still be read.
std::string Text(const Json& json, const char* key, const char* inner = nullptr) {
  const Json* value = json.contains(key) ? &json.at(key) : nullptr;
  if (value && inner)
    value = value->is_object() && value->contains(inner) ? &value->at(inner) : nullptr;
  return value && value->is_string() ? value->get<std::string>() : "";
}

// Only whole numbers from 0 up are taken; -1, 2.5 or "3" in the file all count as 0.
std::size_t Count(const Json& json, const char* key) {
  return json.contains(key) && json.at(key).is_number_unsigned() ? json.at(key).get<std::size_t>()
                                                                 : 0;
}

}  // namespace

std::string StatusJson(const StationHealth& health) {
  return Dump(ToJson(health));
}

std::optional<StationHealth> ParseStatusJson(const std::string& text) {
  // The `false` turns exceptions off: broken text gives a discarded value, which is no object and
  // so fails the next test.
  const Json json = Json::parse(text, nullptr, false);
  // "state" is the one key that must be there; everything else falls back to empty, 0 or unset.
  if (!json.is_object() || !json.contains("state")) return std::nullopt;
  StationHealth h;
  h.version = Text(json, "version");
  h.station = Text(json, "station");
  h.drive = Text(json, "drive");
  h.started = Text(json, "started");
  h.state = Text(json, "state");
  h.stationTime = Text(json, "stationTime");
  h.utcNow = Text(json, "utcNow");
  h.night = Text(json, "night");
  h.nightSpan = Text(json, "nightSpan");
  h.published = Count(json, "published");
  h.onServer = Count(json, "onServer");
  h.notChecked = Count(json, "notChecked");
  h.notOnServer = Count(json, "notOnServer");
  h.givenUp = Count(json, "givenUp");
  h.waiting = Count(json, "waiting");
  h.oldestWaiting = Text(json, "oldestWaiting");
  h.oldestWaitingMeteor = Text(json, "oldestWaitingMeteor");
  h.delayMeteors = Count(json, "delayMeteors");
  h.delayMedianSeconds = Count(json, "delayMedianSeconds");
  h.delayWorstSeconds = Count(json, "delayWorstSeconds");
  h.lastLogCopyAt = Text(json, "lastLogCopy", "at");
  h.lastUploadMeteor = Text(json, "lastUpload", "meteor");
  h.lastUploadAt = Text(json, "lastUpload", "at");
  h.lastCheckMeteor = Text(json, "lastCheck", "meteor");
  h.lastCheckOutcome = Text(json, "lastCheck", "outcome");
  h.lastCheckAt = Text(json, "lastCheck", "at");
  h.lastFailure = Text(json, "lastFailure", "text");
  h.lastFailureAt = Text(json, "lastFailure", "at");
  h.publishingHeld = Text(json, "publishingHeld");
  if (json.contains("freeBytesOnC") && json.at("freeBytesOnC").is_number_unsigned())
    h.freeBytes = json.at("freeBytesOnC").get<std::uint64_t>();
  return h;
}

// The result speaks only of a turn: kNoLongerWritten at the first failure, kWrittenAgain at the
// first success after one. Repeated failures and ordinary writes give kNone, so a caller that
// reports each change does not repeat itself.
StatusFileWriter::Change StatusFileWriter::Write(const StationHealth& health) {
  StationHealth timeless = health;
  // The clock readings and the free space move almost constantly and would make every call look
  // like a change. They are left out of the comparison only; the file gets the full health.
  timeless.stationTime.clear();
  timeless.utcNow.clear();
  timeless.freeBytes.reset();
  const std::string content = StatusJson(timeless);
  const auto now = std::chrono::steady_clock::now();
  // Unchanged content 20 seconds after the last attempt is skipped, and after 60 seconds it is
  // written again. That rewrite keeps the file younger than kStatusStaleAfter, by which the reader
  // judges it. The steady clock keeps the interval right when the system's time is set.
  if (content == lastContent_ && now - lastWrite_ < std::chrono::minutes(1)) return Change::kNone;
  // Noted before the attempt, so that a write that fails is not repeated at every call.
  lastContent_ = content;
  lastWrite_ = now;
  try {
    WriteFileAtomically(files_, hostPath_, StatusJson(health));
  } catch (const std::exception& error) {
    // Tried again at the next change, or in a minute.
    const bool first = failure_.empty();
    // Holds the latest reason even when it is not told again; its being non-empty is what marks
    // the next success as a recovery.
    failure_ = error.what();
    return first ? Change::kNoLongerWritten : Change::kNone;
  }
  if (failure_.empty()) return Change::kNone;
  failure_.clear();
  return Change::kWrittenAgain;
}

// An empty failure stands for the recovery, so one function words both turns that Write reports.
std::string StatusFileNote(const std::string& path, const std::string& failure) {
  if (failure.empty()) return "the status file " + path + " is written again";
  return "the status file " + path + " cannot be written (" + failure +
         "): vantrel --status cannot tell how the station does until it can";
}

std::string StatusFileStatus(const std::string& failure) {
  return failure.empty() ? "" : "the status file cannot be written";
}

// The usual spellings of C: and an empty folder give the bare words; "/srv/c" gives "drive C:
// /srv/c". StationSetup::DriveNote compares with the exact text "drive C:", so the two must change
// together.
std::string DriveWords(const std::string& folder) {
  if (folder.empty() || folder == "C:\\" || folder == "C:/" || folder == "C:") return "drive C:";
  return "drive C: " + folder;
}

namespace {

// How long the status file of a running station may stand unwritten.
constexpr std::chrono::minutes kStatusStaleAfter{3};

}  // namespace

// Returns the exit code: 2 when no station runs, 1 when one runs but its status is unreadable, not
// its own or tells of trouble, 0 otherwise. The code is the same for the sentences and for the raw
// JSON.
int ShowStationStatus(const Options& options) {
  const std::filesystem::path drive = DriveC::Locate(options.driveC);
  // The one-station lock tells whether a station runs, whatever the file says.
  const bool runs = StationLock::Take(drive) == nullptr;
  HostFileSystem files{DriveC(drive)};
  std::optional<std::string> text;
  std::string unread;
  try {
    text = ReadFileBytes(files, files.HostPath(kStatusFile), kSettingsFileLimit);
  } catch (const std::exception& error) {
    unread = error.what();
  }
  // Stays empty both when there is no text and when the text is no status; the sentences below
  // treat the two alike.
  const auto health = text ? ParseStatusJson(*text) : std::nullopt;
  // A running station writes its status at least every minute, naming its
  // own drive: a file older than that, or of another drive, is not its word.
  std::string notItsOwn;
  // Asked only while a station runs, since the file of a stopped one is bound to grow old.
  if (runs && health) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(files.HostPath(kStatusFile), error);
    // Both times come from the file clock, as times of different clocks cannot be subtracted. The
    // minutes told are cut to whole ones: an age of 7 min 40 s is told as 7, while 2 min 59 s
    // still passes as fresh.
    const auto age = std::filesystem::file_time_type::clock::now() - written;
    if (health->drive != Utf8FromPath(files.HostPath("C:\\")))
      notItsOwn = "it names " + DriveWords(health->drive);
    else if (!error && age > kStatusStaleAfter)
      notItsOwn = "it was last written " +
                  std::to_string(std::chrono::duration_cast<std::chrono::minutes>(age).count()) +
                  " minutes ago, by a station that started " + health->started;
  }
  // The text goes out as it was read, even if it could not be parsed, and errors go to stderr, so
  // a program reading stdout gets nothing but the file's content.
  if (options.statusJson) {
    if (text) std::fputs(text->c_str(), stdout);
    if (!unread.empty()) std::fprintf(stderr, "Vantrel: %s\n", ShownText(unread).c_str());
  } else {
    const auto say = [](const std::string& line) {
      std::fputs((ShownText(line) + "\n").c_str(), stdout);
    };
    // The order of these branches matters: each one relies on the earlier ones having been ruled
    // out, and only the last may take the health as present and as this station's own.
    if (!runs) {
      // Another drive's file tells nothing of this one's station.
      const std::string here = DriveWords(Utf8FromPath(drive));
      if (!health)
        say("No station runs on " + here + ".");
      else if (health->drive != Utf8FromPath(files.HostPath("C:\\")))
        say("No station runs on " + here + " (its status file names " +
            DriveWords(health->drive) + ").");
      else
        say("No station runs on " + here + " (not running since " + health->stationTime + ").");
    } else if (!unread.empty()) {
      say("A station runs on " + DriveWords(Utf8FromPath(drive)) +
          "; its status cannot be read: " + unread + ".");
    } else if (!health) {
      say("A station runs on " + DriveWords(Utf8FromPath(drive)) +
          "; it has written no status yet.");
    } else if (!notItsOwn.empty()) {
      say("A station runs on " + DriveWords(Utf8FromPath(drive)) + ", but " +
          Utf8FromPath(files.HostPath(kStatusFile)) + " is not its status (" + notItsOwn +
          "): it cannot write it, or has not yet. Look at its window or its journal.");
    } else {
      // A station without a name gets its own subject, so that the sentence still reads whole.
      say((health->station.empty() ? std::string("Vantrel, with no station set up,")
                                   : "Station " + health->station) +
          " runs on " + DriveWords(health->drive) + " since " + health->started + " (" +
          health->state + ", Vantrel " + health->version + ").");
      say("Its clock: " + health->stationTime +
          (health->utcNow.empty() ? "" : ", " + health->utcNow) + ".");
      if (!health->night.empty()) say("Night " + health->night + " (" + health->nightSpan + ").");
      // Found missing and given up appear only when they are not 0. The oldest waiting one is
      // added only when its time is known: waiting 1 with oldestWaiting "21:14" and no meteor
      // named ends in "; waiting: 1, the oldest of 21:14."
      say("Meteors published tonight: " + std::to_string(health->published) +
          "; on the server: " + std::to_string(health->onServer) +
          "; not checked: " + std::to_string(health->notChecked) +
          (health->notOnServer ? "; found missing, sent again: " + std::to_string(health->notOnServer)
                               : "") +
          (health->givenUp ? "; given up: " + std::to_string(health->givenUp) : "") +
          "; waiting: " + std::to_string(health->waiting) +
          (health->oldestWaiting.empty() ? ""
           : health->oldestWaitingMeteor.empty()
               ? ", the oldest of " + health->oldestWaiting
               : ", the oldest meteor " + health->oldestWaitingMeteor + " of " +
                     health->oldestWaiting) +
          ".");
      // With no meteors measured the median and the worst are mere zeros, which would read as
      // instant uploads, so the line is left out.
      if (health->delayMeteors > 0)
        say("From a meteor to its upload tonight: median " +
            DelayText(static_cast<std::int64_t>(health->delayMedianSeconds)) + ", worst " +
            DelayText(static_cast<std::int64_t>(health->delayWorstSeconds)) + " (" +
            std::to_string(health->delayMeteors) + " meteors).");
      if (!health->lastLogCopyAt.empty())
        say("Last log copy: " + health->lastLogCopyAt +
            (health->lastLogCopyEnded ? "." : ", its script still running."));
      if (!health->lastUploadAt.empty())
        say("Last upload: meteor " + health->lastUploadMeteor + " at " + health->lastUploadAt +
            ".");
      if (!health->lastCheckAt.empty())
        say("Last check: meteor " + health->lastCheckMeteor + " " + health->lastCheckOutcome +
            " (" + health->lastCheckAt + ").");
      if (!health->lastFailure.empty())
        say("Last failure: " + health->lastFailure + " (" + health->lastFailureAt + ")");
      say(health->publishingHeld.empty() ? "Nothing holds publishing."
                                         : "Publishing is held: " + health->publishingHeld + ".");
    }
  }
  // Comes first, because a file left by a stopped station may still tell of old troubles that
  // would otherwise give 1.
  if (!runs) return 2;
  if (!unread.empty() || !notItsOwn.empty()) return 1;
  // A single meteor given up is enough for 1, even when publishing goes on.
  if (health && health->givenUp > 0) return 1;
  // The outcome is known by its opening words, so a new wording of a failed check must still begin
  // with "not on" to give 1. A running station that has written no status yet passes all these
  // tests and gives 0.
  if (health && (!health->publishingHeld.empty() || health->lastCheckOutcome.starts_with("not on")))
    return 1;
  return 0;
}

}  // namespace vantrel
