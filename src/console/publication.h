#pragma once

#include <optional>
#include <string>

#include "meteorlog/meteor_record.h"

namespace vantrel {

class TForm1;

// Writes the meteor's web snippet into the upload folder.
void WriteWebSnippet(TForm1& form, const MeteorRecord& meteor);

// Writes the upload script for the meteor and, unless `listUpload` is false
// (the upload list already names it), adds its line to the upload list once
// the script's commands are on disk.
void WriteUploadScript(TForm1& form, const MeteorRecord& meteor, bool listUpload);

// What keeps the station from publishing any meteor now, whichever it is: a
// station name, upload folder or night directory that cannot stand in the
// upload's file names and command lines, a state file that cannot be read,
// or an upload server that was refused.
std::optional<std::string> PublishingBlocker(TForm1& form);

}  // namespace vantrel
