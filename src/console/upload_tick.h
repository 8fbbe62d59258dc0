#pragma once

namespace vantrel {

class TForm1;

// The upload tick: re-reads both file lists, has the log copied, waits for the
// copy, and publishes the first meteor of the night not yet published.
void RunUploadTick(TForm1& form);

}  // namespace vantrel
