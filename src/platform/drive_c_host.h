#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/drive_c.h"

namespace vantrel {

// The host's side of drive C:.

// Whether `folder` holds an entry spelt exactly `name` where the host tells
// names apart by letter case; false where it does not (the caller then looks
// for the entry's own spelling).
bool HasCaseSensitiveEntry(const std::filesystem::path& folder, const std::string& name);

// A path on the host's own drives, where drive C: is not mapped to a folder:
// on Windows the path as it is; nothing elsewhere.
std::optional<ResolvedPath> ResolveOnHostDrives(const std::string& path);

// Where drive C: is when neither the option nor VANTREL_DRIVE_C names it:
// Windows' own drive C: (an empty root); elsewhere Wine's (WINEPREFIX, ~/.wine).
std::filesystem::path DefaultDriveCRoot();

// Wine's drive C: (WINEPREFIX, then ~/.wine); empty on Windows.
std::filesystem::path WineDriveCRoot();

}  // namespace vantrel
