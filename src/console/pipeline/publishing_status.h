#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "console/pipeline/publisher_window.h"
#include "console/records/night_progress.h"
#include "console/records/publication_retries.h"
#include "console/records/upload_misses.h"
#include "console/station_health.h"

namespace vantrel {

// The status line's part for the meteors waiting to be published again:
// the oldest, and why.
void ShowRetries(PublisherWindow& window, const PublicationRetries& retries);
// A meteor given up stays on the status line for the night: the upload list
// shows it among the uploaded ones.
void ShowGivenUp(PublisherWindow& window, const UploadMisses& misses);

// What tonight's publishing tells a look from outside (the status file, the
// report): how many meteors wait and the oldest, the last upload, and what
// holds publishing.
class PublishingFacts {
 public:
  // The meteors of the log copy numbered above Edit13, shown on the status
  // line with how late the uploads are.
  void Waiting(PublisherWindow& window, std::size_t count, const std::string& oldestNumber,
               const std::string& oldestTime, const UploadDelays& delays);
  void Uploaded(const std::string& number, const std::string& at);
  // Why nothing is published, or nothing.
  void Held(std::string reason) { held_ = std::move(reason); }
  std::size_t Backlog() const { return backlog_; }

  // `launched`: without a ledger, the meteors this run launched (number →
  // time digits), which are all that is known.
  // `serverHold`: why the last upload check found the server at fault.
  void Fill(StationHealth& health, const NightProgress& progress,
            const std::map<std::string, std::string>* launched, bool verifyUpload,
            const std::string& serverHold) const;

 private:
  std::size_t backlog_ = 0;
  std::string oldestWaiting_, oldestWaitingNumber_;
  std::string lastUploadMeteor_, lastUploadAt_;
  std::string held_;
};

}  // namespace vantrel
