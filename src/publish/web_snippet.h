#pragma once

#include <string>
#include <vector>

#include "meteorlog/meteor_record.h"

namespace vantrel {

// The velocity as the page shows it: without MetRec's degree byte, then "deg/sec".
std::string ShownVelocity(const std::string& velocity);

// The eight lines of the web snippet describing one meteor.
std::vector<std::string> WebSnippetLines(const MeteorRecord& meteor, const std::string& nightSpan);

// The snippet's bytes as written: its lines, each ended by CR LF.
std::string WebSnippetText(const MeteorRecord& meteor, const std::string& nightSpan);

// The snippet's file name: upload directory + station name + "50.txt".
std::string WebSnippetPath(const std::string& uploadDirectory, const std::string& station);

}  // namespace vantrel
