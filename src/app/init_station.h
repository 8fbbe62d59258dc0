#pragma once

#include <string>

#include "app/options.h"

namespace vantrel {

// Creates what a station named `name` needs on drive C:: the upload folder,
// the start-up file and the kit's templates. Never overwrites a file. Prints
// what it did and what the operator must still edit; returns the exit code.
int InitStation(const Options& options, const std::string& name);

// Whether `name` can stand in the station's file names and scripts.
bool IsValidStationName(const std::string& name);

}  // namespace vantrel
