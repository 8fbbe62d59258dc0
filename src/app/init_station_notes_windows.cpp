#include "app/init_station_notes.h"

namespace vantrel {

// Windows keeps files by the access rights of their folder: the station's
// files take those of C:\Vantrel, which every user of the PC may read by default.
std::string PasswordFilesNote() {
  return "login.cfg and the ftp script hold the password in the clear, protected only by the\n"
         "access rights of C:\\Vantrel: by default every user of this PC can read them. Give\n"
         "the folder to the station's account alone where others use the PC.\n";
}

std::string CheckUploadCommand() {
  return "VantrelConsole.exe --check-upload";
}

std::string SetUpStationCommand() {
  return "the Start menu's Vantrel \u203a Set up the station, or VantrelConsole.exe "
         "--init-station NAME";
}

std::string HostSetUpNote(const std::filesystem::path&) {
  return "";
}

}  // namespace vantrel
