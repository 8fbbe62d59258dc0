#include "console/records/upload_misses.h"

#include <algorithm>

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

// A miss on a meteor's own account is followed by a check that could not
// tell: the next meteor's miss says nothing of the uploads failing for every
// meteor, nor of the meteor missed before.
void UploadMisses::NotChecked() {
  lastMiss_.reset();
}

void UploadMisses::GiveUp(const MeteorRecord& meteor) {
  givenUp_.insert(KeyOf(meteor));
}

std::int64_t UploadMisses::WaitAfterMisses(int misses) {
  constexpr std::int64_t kFirstWaitMs = std::int64_t{5} * 60000;
  constexpr std::int64_t kLongestWaitMs = std::int64_t{60} * 60000;
  std::int64_t wait = kFirstWaitMs;
  for (int miss = PublicationRetries::kTries; miss < misses && wait < kLongestWaitMs; ++miss)
    wait *= 2;
  return std::min(wait, kLongestWaitMs);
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
    // A meteor whose snapshot is there is never given up: once its tries
    // are spent it gives the newer meteors their turn, and is tried again
    // after a wait that grows with each miss.
    outcome.misses = ++misses_[key];
    outcome.cost = outcome.misses < PublicationRetries::kTries ? Cost::kTry : Cost::kWaitsLonger;
    if (outcome.cost == Cost::kWaitsLonger) outcome.waitMs = WaitAfterMisses(outcome.misses);
  }
  lastMiss_ = meteor;
  return outcome;
}

}  // namespace vantrel
