#pragma once

#include <string>

namespace vantrel {

class TForm1;

// At the first fresh night after start: when the state file names that same
// night, Edit13, the last meteor published and the meteors waiting to be
// published again are taken from it, and the operator is told so.
void ResumeNight(TForm1& form, const std::string& night);

// Writes the night's progress when it changed since it was last written.
void SaveNightState(TForm1& form);

}  // namespace vantrel
