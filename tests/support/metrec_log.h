#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vantrel::testing {

// MetRec log entries as MetRec writes them: two lines ended by CR LF, with its
// degree byte 0xF8.
inline std::string SporadicEntry(int number, const std::string& time = "01:09:37") {
  return time + " Meteor #" + std::to_string(number) +
         " at (0.331,0.206)->(0.268,0.226) frames=3 dur=0.14s pixel=5 dir=162\xF8 "
         "vel=16.9\xF8/s snr=1.1\r\n"
         "         shower=SPO bright=3.7mag (6.567h,27.78\xF8) -> (6.639h,26.00\xF8) acc=5.8'\r\n";
}

inline std::string ShowerEntry(int number, const std::string& time = "02:14:05") {
  return time + " Meteor #" + std::to_string(number) +
         " at (0.512,0.640)->(0.402,0.588) frames=12 dur=0.48s pixel=31 dir=241\xF8 "
         "vel=21.4\xF8/s snr=3.9\r\n"
         "         shower=GEM bright=-1.2mag raddist=35.2\xF8 exp vel=18.5\xF8/s "
         "(7.120h,31.02\xF8) -> (7.301h,29.77\xF8) acc=4.1'\r\n";
}

inline std::string LogHeader() {
  return "MetRec V5.2 log file\r\n"
         "Start of observation at 17:02:11\r\n";
}

// A log of `count` sporadic meteors, numbered from 1, a minute apart from 01:01:00.
inline std::string LogOfMeteors(int count) {
  std::string log = LogHeader();
  for (int n = 1; n <= count; ++n) {
    const std::string minute = (n < 10 ? "0" : "") + std::to_string(n);
    log += SporadicEntry(n, "01:" + minute + ":00");
  }
  return log;
}

// The snapshot names ("hhmmss.bmp") of a log's entries, as MetRec stores a
// snapshot with each meteor it logs.
inline std::vector<std::string> SnapshotNamesOf(const std::string& log) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    start = end + 1;
    if (line.size() < 17 || line.compare(8, 9, " Meteor #") != 0) continue;
    const std::string digits = line.substr(0, 2) + line.substr(3, 2) + line.substr(6, 2);
    if (digits.find_first_not_of("0123456789") == std::string::npos) names.push_back(digits + ".bmp");
  }
  return names;
}

// Writes MetRec's log copy, and a snapshot in the night's folder for each of
// its entries that has none yet, through a drive's own writes.
inline void WriteMetRecLogOn(
    const std::function<bool(const std::string&)>& exists,
    const std::function<void(const std::string&, const std::string&)>& write,
    const std::string& log, const std::string& night) {
  write("metrec/metrec2.log", log);
  for (const std::string& name : SnapshotNamesOf(log)) {
    const std::string snapshot = "metrec/data/" + night + "/" + name;
    if (!exists(snapshot)) write(snapshot, "BM snapshot " + name);
  }
}

}  // namespace vantrel::testing
