#pragma once

#include <functional>

#include "meteorlog/meteor_record.h"

namespace vantrel {

class TForm1;

// Where the upload script's output is kept until it ends, in the journal folder.
inline constexpr const char* kUploadOutputName = "upload-output.txt";

// Publishes one meteor: writes the web snippet, then writes and launches the
// upload script, notes the upload and waits for the script's start. False
// when the script could not start (the failure is reported by the launch).
// `launched` runs as soon as the script has started, before the wait.
bool PublishMeteor(TForm1& form, const MeteorRecord& meteor,
                   const std::function<void()>& launched = {});

}  // namespace vantrel

namespace vantrel {

// Adds what the last upload script printed to the journal, once it has ended.
void CollectUploadOutput(TForm1& form);

}  // namespace vantrel
