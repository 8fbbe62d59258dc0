#pragma once

namespace vantrel {

class TForm1;

// The check tick: works out the night, starts a fresh night in the window
// when the night date changed, and looks for the night's data directory.
void RunCheckTick(TForm1& form);

}  // namespace vantrel
