// Simulated nights: the whole station in a world whose faults come from one
// seed. Each seed that once broke the promise is kept here; new ones are
// drawn for a bounded number of nights (VANTREL_SIM_NIGHTS, VANTREL_SIM_SEED
// to start elsewhere). A failing night prints its seed and its faults:
// `simulate_nights --seed N --nights 1` plays it again, bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/station_world.h"

namespace vantrel::sim {
namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 10) : otherwise;
}

std::string Told(const NightVerdict& verdict) {
  std::string text = "seed " + std::to_string(verdict.seed) + ", " +
                     std::to_string(verdict.meteors) + " meteors, faults:" + verdict.faults;
  for (const std::string& broken : verdict.broken) text += "\n  " + broken;
  return text;
}

// Seeds that found a fault once, each with what it found.
const std::vector<std::uint64_t> kKeptSeeds = {
    5,    // with catch-up, a check that could not see the server was never made again
    638,  // the server's room freed between the image's store and the snippet's
    // The world's own fault, which made the station's check look wrong: a
    // script's stores dated when the clock had jumped over a stopped station.
    1430, 2034, 3374, 4291,
    13, 83,  // "not published again", truly said of a meteor sent before a restart
    499,     // meteors waiting for their snapshots were lost in a restart
    6320,    // a station started again only after noon forgot last night's meteors left
    1283, 1758, 1796, 1818,  // steps taken while the ledger was held open were never kept
    1609,    // the converter taken away while a script ran (the world's doing)
    61, 102, 442, 688,  // MetRec's log begun again, while the station was stopped or held
    4697, 5148,  // the night's last step, taken while the ledger was held open, never kept
    7005,  // a launch a restart finished was not known under its number: a new log went unseen
    10127,  // a check left pending in a ledger read late was dropped for the next meteor
    20853, 22060, 22066,  // a new log went unseen when the meteor under its number was not launched
    20630,  // the world's log begun again at the moment of its last meteor
    23521,  // after a restart, a new log went unseen under a meteor given up before it
    41965,  // an image kept as another meteor's though its check had found that one missing
    43347,  // the world's station still down when the night was judged
    501841,  // after a restart, the image of the meteor before passed for the next one's
    5180, 3757,  // a new log went unseen after the operator typed Edit13 again
    6, 8,  // a server that lists its files under a path: each snippet listed passed for missing
    // A station started again sent its status while the script that the
    // stopped one left still ran, as the ledger was not read yet.
    981603, 981752, 981776,
};

TEST(SimulatedNights, TheKeptSeedsKeepThePromise) {
  for (const std::uint64_t seed : kKeptSeeds) {
    const NightVerdict verdict = StationWorld(seed).Run();
    EXPECT_TRUE(verdict.Held()) << Told(verdict);
  }
}

TEST(SimulatedNights, NightsOfDrawnFaultsKeepThePromise) {
  const std::uint64_t first = FromEnvironment("VANTREL_SIM_SEED", 1);
  const std::uint64_t nights = FromEnvironment("VANTREL_SIM_NIGHTS", 40);
  for (std::uint64_t seed = first; seed < first + nights; ++seed) {
    const NightVerdict verdict = StationWorld(seed).Run();
    EXPECT_TRUE(verdict.Held()) << Told(verdict);
  }
}

TEST(SimulatedNights, ASeedPlaysTheSameNightAgain) {
  const NightVerdict first = StationWorld(7).Run();
  const NightVerdict again = StationWorld(7).Run();
  EXPECT_EQ(first.faults, again.faults);
  EXPECT_EQ(first.meteors, again.meteors);
  EXPECT_EQ(first.broken, again.broken);
}

}  // namespace
}  // namespace vantrel::sim
