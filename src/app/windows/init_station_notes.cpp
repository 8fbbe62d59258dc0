#include "app/init_station_notes.h"

namespace vantrel {

// Windows keeps files by the access rights of their folder: the station's
// files take those of C:\Vantrel.
std::string PasswordFilesNote() {
  return "login.cfg and the ftp script hold the password in the clear, protected only by the\n"
         "access rights of C:\\Vantrel: keep the folder to the station's account. Where the\n"
         "station runs under another account than this one, the operator's guide tells how\n"
         "to give the folder to that account.\n";
}

std::string CheckUploadCommand() {
  return "VantrelConsole.exe --check-upload";
}

std::string SetUpStationCommand() {
  return "the Start menu's Vantrel \u203a Set up the station, or VantrelConsole.exe "
         "--init-station NAME";
}

std::vector<std::string> KitProgramsBesideThisOne() {
  return {"sleep.exe"};  // the upload script's "sleep 10"
}

std::string HostSetUpNote(const std::filesystem::path&) {
  return "";
}

}  // namespace vantrel
