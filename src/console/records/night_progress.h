#pragma once

#include "console/records/publication_ledger.h"
#include "console/records/publication_retries.h"
#include "console/records/upload_misses.h"
#include "night/meteor_delay.h"

namespace vantrel {

// What the station knows of tonight's publications: kept as it publishes,
// and worked out from the night's ledger after a restart.
struct NightProgress {
  MeteorKeys sent;      // counted as sent (since the operator last typed into Edit13)
  MeteorKeys published;  // every meteor published tonight, whatever was typed
  MeteorKeys onServer;  // found on the server by their last check
  PublicationRetries retries;
  UploadMisses misses;
  UploadDelays delays;  // from each meteor to its first upload

  void Clear() {
    sent.clear();
    published.clear();
    onServer.clear();
    retries.Clear();
    misses.Clear();
    delays.Clear();
  }
};

}  // namespace vantrel
