#pragma once

#include <string>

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

}  // namespace vantrel::testing
