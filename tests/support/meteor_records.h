#pragma once

#include <string>
#include <vector>

#include "console/records/publication_ledger.h"
#include "meteorlog/meteor_record.h"

namespace vantrel::testing {

// A published meteor's record at `time` (hh:mm:ss) of `shower`, its other
// fields those of an ordinary entry.
inline MeteorRecord RecordedMeteor(const std::string& number, const std::string& time,
                                   const std::string& shower) {
  MeteorRecord m;
  m.number = number;
  m.timeText = time + " ";
  m.timeDigits = time.substr(0, 2) + time.substr(3, 2) + time.substr(6, 2);
  m.shower = shower;
  m.brightness = "2.1";
  m.velocity = "16.9\xF8";
  m.duration = "0.14s";
  m.frames = "3";
  m.positionText = " (6.567h,27.78deg) -> (6.639h,26.00deg) ";
  return m;
}

// A night's ledger in which each meteor was published once, at its own time.
inline std::string LedgerOf(const std::vector<MeteorRecord>& meteors) {
  std::string text;
  for (const MeteorRecord& m : meteors) {
    const std::string clock = m.timeText.substr(0, 8);
    text += LedgerLineText({clock, LedgerStep::kIntended, m, ""}) + "\r\n" +
            LedgerLineText({clock, LedgerStep::kLaunched, m, "process 4001, started " + clock}) +
            "\r\n";
  }
  return text;
}

}  // namespace vantrel::testing
