#pragma once

#include "app/options.h"

namespace vantrel {

// Lays out the demo station and returns the options that run it.
Options PrepareDemo(Options options);

}  // namespace vantrel
