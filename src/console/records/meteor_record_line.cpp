/*
 * Turns a meteor record into one line of tab-separated texts and back. Both directions go through
 * MeteorFields, one array of pointers to the record's texts, so writing and reading share a single
 * field order. Parsing checks the number of fields alone; whether the values may be published is a
 * separate question, answered by IsPublishableRecord.
 */
#include "console/records/meteor_record_line.h"

#include <array>
#include <utility>

#include "console/records/tab_fields.h"
#include "meteorlog/meteor_record.h"
#include "platform/text/conversion.h"

namespace vantrel {
namespace {

// Must match the pointers listed in MeteorFields: a larger value would leave null pointers at the
// end, which the loops below dereference.
constexpr std::size_t kMeteorFields = 9;

// The record's texts, in the order of the line's fields.
template <typename Record>
std::array<decltype(&std::declval<Record&>().number), kMeteorFields> MeteorFields(Record& m) {
  return {&m.number,   &m.timeText, &m.timeDigits, &m.frames,      &m.velocity,
          &m.duration, &m.shower,   &m.brightness, &m.positionText};
}

bool IsMeteorNumber(const std::string& number) {
  return TryStrToInt(number).has_value();
}

}  // namespace

std::string MeteorRecordLine(const MeteorRecord& meteor) {
  std::string line;
  const auto fields = MeteorFields(meteor);
  for (std::size_t i = 0; i < kMeteorFields; ++i) line += (i ? "\t" : "") + TabField(*fields[i]);
  return line;
}

bool MeteorRecordFromFields(std::vector<std::string>& fields, std::size_t first, std::size_t last,
                            MeteorRecord& meteor) {
  // last < first is tested before the subtraction, which is unsigned and would wrap round.
  if (last < first || last - first != kMeteorFields || last > fields.size()) return false;
  const auto targets = MeteorFields(meteor);
  for (std::size_t i = 0; i < kMeteorFields; ++i) targets[i]->swap(fields[first + i]);
  return true;
}

std::optional<MeteorRecord> ParseMeteorRecordLine(std::string_view line) {
  auto fields = SplitTabFields(line);
  MeteorRecord meteor;
  if (!fields || !MeteorRecordFromFields(*fields, 0, fields->size(), meteor)) return std::nullopt;
  return meteor;
}

bool IsPublishableRecord(const MeteorRecord& meteor) {
  return IsMeteorNumber(meteor.number) && HasSnapshotTime(meteor);
}

}  // namespace vantrel
