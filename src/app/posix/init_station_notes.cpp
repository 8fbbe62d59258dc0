/*
 * Words the set-up's notes for POSIX systems; only the drive's folder varies in them.
 */
#include "app/init_station_notes.h"

namespace vantrel {

std::string PasswordFilesNote() {
  return "login.cfg and the ftp script hold the password in the clear: they were created\n"
         "readable by your account only; keep them so.\n";
}

std::string CheckUploadCommand() {
  return "vantrel --check-upload";
}

std::string SetUpStationCommand() {
  return "vantrel --init-station NAME";
}

// Empty, so InitStation's copying loop does nothing here.
std::vector<std::string> KitProgramsBesideThisOne() {
  return {};
}

// The text opens with a line break because InitStation prints it straight after the password note.
// The folder goes in as a ready DriveC= line for the operator to copy.
std::string HostSetUpNote(const std::filesystem::path& driveRoot) {
  return "\nOn Linux with Wine, a station started from the desktop or by the user unit\n"
         "(systemctl --user enable --now vantrel) takes its set-up from [Station] in\n"
         "C:\\Vantrel\\Vantrel.ini: BatchRunner=wine cmd /c runs the scripts, and\n"
         "DriveC=" +
         driveRoot.string() +
         " puts drive C: here when this folder is not Wine's own drive C:\n"
         "(WINEPREFIX, or ~/.wine/drive_c).\n";
}

}  // namespace vantrel
