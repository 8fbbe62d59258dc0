// Plays simulated nights outside the test run, as many as asked:
//   simulate_nights [--seed FIRST] [--nights COUNT]
// Prints each night that breaks the promise (its seed, faults and what
// broke) and a count at the end; exits 1 when any did.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/station_world.h"

int main(int argc, char** argv) {
  std::uint64_t first = 1, nights = 1000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seed") == 0) first = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--nights") == 0) nights = std::strtoull(argv[i + 1], nullptr, 10);
  }
  const auto began = std::chrono::steady_clock::now();
  std::uint64_t broken = 0, meteors = 0;
  for (std::uint64_t seed = first; seed < first + nights; ++seed) {
    const vantrel::sim::NightVerdict verdict = vantrel::sim::StationWorld(seed).Run();
    meteors += static_cast<std::uint64_t>(verdict.meteors);
    if (verdict.Held()) continue;
    ++broken;
    std::printf("seed %llu, %d meteors, faults:%s\n", static_cast<unsigned long long>(seed),
                verdict.meteors, verdict.faults.c_str());
    for (const auto& what : verdict.broken) std::printf("  %s\n", what.c_str());
    std::fflush(stdout);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("%llu nights from seed %llu (%llu meteors) in %.1f s: %llu broke the promise\n",
              static_cast<unsigned long long>(nights), static_cast<unsigned long long>(first),
              static_cast<unsigned long long>(meteors), seconds,
              static_cast<unsigned long long>(broken));
  return broken == 0 ? 0 : 1;
}
