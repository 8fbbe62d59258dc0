#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meteorlog/meteor_record.h"

namespace vantrel {

// A published meteor's record as one line of the night's records (no line
// end): its values as tab-separated fields, with tab, line feed, carriage
// return and backslash escaped; and back, nothing when the line is damaged.
std::string MeteorRecordLine(const MeteorRecord& meteor);
std::optional<MeteorRecord> ParseMeteorRecordLine(std::string_view line);
// Fields [first, last) of a line split already into `meteor` (the two swap
// their texts); false when they are not the record's number of fields.
bool MeteorRecordFromFields(std::vector<std::string>& fields, std::size_t first, std::size_t last,
                            MeteorRecord& meteor);

// Whether a meteor record may be published: its number is a whole number and
// its time digits name a snapshot, as for an entry that a scan of the log
// finds. A record read back is outside input: one that a scan would have
// refused (time digits that are not six digits stand in the upload script)
// is never published.
bool IsPublishableRecord(const MeteorRecord& meteor);

}  // namespace vantrel
