#include "meteorlog/meteor_scan.h"

#include "meteorlog/read_metrec_log.h"

namespace vantrel {

std::optional<MeteorFirstLine> FindNextMeteor(
    TextReader& log, const std::function<bool(const std::string& number)>& isNew) {
  std::string line;
  while (!log.Eof()) {
    log.ReadLine(line);
    if (Copy(line, 10, 8) != "Meteor #") continue;
    std::string number = ReadMetrecLog(line, "Meteor #", " at");
    if (!isNew(number)) continue;
    return MeteorFirstLine{std::move(number), std::move(line)};
  }
  return std::nullopt;
}

}  // namespace vantrel
