#pragma once

#include <string>

#include "platform/file_system.h"

namespace vantrel {

// The station kit's upload account, which the operator replaces (its host:
// kKitHost).
inline constexpr const char* kKitLoginPlaceholders[] = {"STATION_USER", "CHANGE_ME"};

// What of the station kit's placeholders is still in place, where the upload
// script's tools take it (FtpHost, login.cfg, the station's ftp script):
// empty when none is. No upload can work until each is replaced. `count`,
// when given, gets how many placeholders are in place.
std::string KitPlaceholderFault(FileSystem& files, const std::string& ftpHost,
                                const std::string& station, int* count = nullptr);

}  // namespace vantrel
