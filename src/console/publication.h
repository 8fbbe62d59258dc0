#pragma once

#include <functional>
#include <optional>
#include <string>

#include "meteorlog/meteor_record.h"

namespace vantrel {

class TForm1;

// Where the upload script's output is kept until it ends, in the journal folder.
inline constexpr const char* kUploadOutputName = "upload-output.txt";

// Publishes one meteor: writes the web snippet, then writes and launches the
// upload script, notes the upload (unless `listUpload` is false: the upload
// list already names it) and waits for the script's start. False when the
// script could not start (the failure is reported by the launch).
// `keepProgress` runs just before the launch, so that a station killed at
// any later moment counts the meteor as sent, and again once the script runs.
bool PublishMeteor(TForm1& form, const MeteorRecord& meteor, bool listUpload,
                   const std::function<void()>& keepProgress = {});

// What keeps the station from publishing any meteor now, whichever it is: a
// station name, upload folder or night directory that cannot stand in the
// upload's file names and command lines, or an upload server that was refused.
std::optional<std::string> PublishingBlocker(TForm1& form);

}  // namespace vantrel

namespace vantrel {

// Adds what the last upload script printed to the journal, once it has ended.
void CollectUploadOutput(TForm1& form);

}  // namespace vantrel
