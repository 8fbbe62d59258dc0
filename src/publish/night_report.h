#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "meteorlog/meteor_record.h"

namespace vantrel {

// What the night report shows; every text as the station has it.
struct NightReport {
  std::string station;
  std::string nightSpan;  // "2026-12-14/15"
  std::string version;
  std::string writtenAt;  // "2026-12-14 21:03:10"
  // A meteor published tonight, once however often it was uploaded.
  struct Published {
    MeteorRecord meteor;
    std::string snapshotLink;  // a URL, relative where it can be
    // What the last upload check found: "on the server", "not on the server:
    // …", "not checked: …"; empty when no upload was checked.
    std::string check;
    std::size_t uploads = 1;
    std::size_t onServerAt = 0;  // the upload that a check found on the server (from 1), or 0
    // From the meteor's time in MetRec's log to its first upload's launch,
    // and to the check that found it on the server, when known.
    std::optional<int> toLaunchSeconds{}, toServerSeconds{};
    // A page that stands alone has no link to the snapshot: a small copy of
    // it, a data: URL, or nothing.
    std::string thumbnail{};
  };
  std::vector<Published> published;  // in the order first published
  std::size_t waiting = 0;           // meteors of the log copy not yet published
  std::size_t failedWaiting = 0;     // failed publications waiting to be retried
  std::vector<std::string> events;   // failures and notes, newest first
  bool checked = false;              // the uploads were checked on the server
  // When the station ran, by its own clock ("20:00:05"): from each start to
  // its close, or to the last thing it wrote before it started again.
  struct Run {
    std::string from, to;
    bool closed = false;
  };
  std::vector<Run> runs;
  // How far the station's clock was ahead of UT, when known: the chart then
  // covers the hours the station ran, in UT.
  std::optional<int> utcOffsetMinutes;
  // MetRec's own lines on when it observed ("Start of observation at 17:02:11").
  std::vector<std::string> metrecStarts;
  // Said under the table of meteors ("Snapshots of the last 30 meteors").
  std::string snapshotsNote{};
};

// A self-contained HTML page: its own stylesheet, an inline SVG chart, no
// script, nothing fetched. Every text from the log is escaped.
std::string NightReportHtml(const NightReport& report);

// The colour of a shower on every page: grey for sporadic meteors.
std::string ShowerColour(const std::string& shower);

// The hours of the night that `times` (hhmmss) cover, evening first: every
// hour from the earliest to the latest, those without meteors included.
std::vector<int> NightHours(const std::vector<std::string>& timeDigits);

// A link from a page in `pageFolder` to `target`, both Windows paths: a
// relative URL on the same drive, a file: URL otherwise.
std::string LinkFromFolder(const std::string& pageFolder, const std::string& target);

// A delay as the report shows it: "45 s", "3 min 05 s", "1 h 02 min".
std::string DelayText(int seconds);

}  // namespace vantrel
