#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

// What --init-station says of this system: how the files that hold the FTP
// password are kept from others, and how a station is set up to run here
// (empty where nothing more is needed).
std::string PasswordFilesNote();
std::string HostSetUpNote(const std::filesystem::path& driveRoot);
// The command that checks the upload settings, as typed here.
std::string CheckUploadCommand();
// How a station is set up here: the command, and the Start-menu entry
// where there is one.
std::string SetUpStationCommand();
// Programs of this system's kit that the scripts find in C:\Vantrel, copied
// there from this program's folder.
std::vector<std::string> KitProgramsBesideThisOne();

}  // namespace vantrel
