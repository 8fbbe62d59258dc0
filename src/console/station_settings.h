#pragma once

#include <optional>

namespace vantrel {

// The station's settings beyond its basic behaviour, each off unless the
// settings file turns it on.
struct StationSettings {
  bool resume = false;            // keep the night's progress across a restart
  bool followLogRestart = false;  // publish a restarted MetRec log from its first meteor
  bool catchUp = false;           // publish a backlog faster than one per upload period
  // An upload tick as soon as MetRec writes a snapshot, and the log copy's
  // wait only until its script has ended.
  bool onSnapshot = false;
  // Typed into Edit11 at start, as the operator could; none: the window's own period.
  std::optional<int> uploadPeriodSeconds;
  bool journal = false;           // keep a journal of each night
  bool report = false;            // keep a night report page (and so the journal)
  int journalNights = 60;         // nights of journals kept
  bool verifyUpload = false;      // look on the server for each meteor uploaded
  int verifyTimeoutSeconds = 20;  // how long the check waits for the server, each step
  bool statusUpload = false;      // put the station's status on the web site
  int statusPeriodSeconds = 600;  // how often the status goes up
  bool reportUpload = false;      // put the night report on the web site

  // The night's ledger of publications is what resume, the upload check and
  // the report go on from.
  bool KeepsLedger() const { return journal || report || resume || verifyUpload || reportUpload; }
};

}  // namespace vantrel
