/*
 * Words the waiting and the given-up meteors for two separate parts of the status line. Each call
 * sets its part, with an empty text when there is nothing to tell.
 */
#include "console/publishing_status.h"

#include <string>

namespace vantrel {

void ShowRetries(PublisherWindow& window, const PublicationRetries& retries) {
  const WaitingMeteor* oldest = retries.Oldest();
  std::string text;
  if (oldest) {
    text = MeteorName(oldest->meteor) + " waits to be published again: " + oldest->reason;
    // The oldest is already named, so three waiting meteors read "(and 2 more)".
    if (retries.Size() > 1) text += " (and " + std::to_string(retries.Size() - 1) + " more)";
  }
  window.SetStatus(StationStatus::kRetries, text);
}

void ShowGivenUp(PublisherWindow& window, const UploadMisses& misses) {
  std::string numbers;
  // The number is the key's text before its first space.
  for (const std::string& key : misses.GivenUp())
    numbers += (numbers.empty() ? "" : ", ") + key.substr(0, key.find(' '));
  window.SetStatus(StationStatus::kGivenUp,
                   misses.GivenUp().empty() ? ""
                   : misses.GivenUp().size() == 1
                       ? "meteor " + numbers + " given up, not on the server"
                       : "meteors " + numbers + " given up, not on the server");
}

}  // namespace vantrel
