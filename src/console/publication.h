#pragma once

#include "meteorlog/meteor_record.h"

namespace vantrel {

class TForm1;

// Publishes one meteor: writes the web snippet, then writes and launches the
// upload script, notes the upload and waits for the script's start. False
// when the script could not start (the failure is reported by the launch).
bool PublishMeteor(TForm1& form, const MeteorRecord& meteor);

}  // namespace vantrel
