#include "console/records/upload_misses.h"

#include "console/records/publication_retries.h"

namespace vantrel {
namespace {

std::string KeyOf(const MeteorRecord& meteor) {
  return meteor.number + " " + meteor.timeDigits;
}

}  // namespace

void UploadMisses::Clear() {
  misses_.clear();
  givenUp_.clear();
  lastMiss_.reset();
  uploadsFail_ = false;
}

UploadMisses::Outcome UploadMisses::OnServer(const MeteorRecord& meteor) {
  const std::string key = KeyOf(meteor);
  misses_.erase(key);
  givenUp_.erase(key);
  lastMiss_.reset();
  Outcome outcome;
  outcome.uploadsAgain = uploadsFail_;
  uploadsFail_ = false;
  return outcome;
}

// The server that cannot be reached, refuses the login or does not answer
// is at fault, not the meteor. A miss that the next meteor meets as well is
// the uploads' (the script's tools, the account, the server's room): the
// earlier meteor gets its tries back, and no try is spent until an upload
// arrives.
UploadMisses::Outcome UploadMisses::Missing(const MeteorRecord& meteor, bool serverFault,
                                            bool launchUnknown) {
  const std::string key = KeyOf(meteor);
  Outcome outcome;
  if (serverFault || launchUnknown) {
    outcome.cost = Cost::kNoTry;
    return outcome;
  }
  if (uploadsFail_ || (lastMiss_ && KeyOf(*lastMiss_) != key)) {
    outcome.cost = Cost::kUploadsFail;
    if (!uploadsFail_) {
      uploadsFail_ = true;
      misses_.erase(KeyOf(*lastMiss_));
      givenUp_.erase(KeyOf(*lastMiss_));
      outcome.givenBack = lastMiss_;
    }
  } else {
    outcome.misses = ++misses_[key];
    outcome.cost = outcome.misses < PublicationRetries::kTries ? Cost::kTry : Cost::kGivenUp;
    if (outcome.cost == Cost::kGivenUp) givenUp_.insert(key);
  }
  lastMiss_ = meteor;
  return outcome;
}

}  // namespace vantrel
