#pragma once

#include <functional>
#include <string>

namespace vantrel::testing {

// A ready station on a test drive, whichever drive it is: tonight's MetRec
// directory, the upload folder, the start-up file, the files and tools its
// upload script calls and, when `ftpHost` is not empty, the settings file.
// Paths are relative to the drive's root, with forward slashes.
inline void LayOutStationOn(
    const std::function<void(const std::string&)>& makeDir,
    const std::function<void(const std::string&, const std::string&)>& write,
    const std::string& stationName, const std::string& nightDirectory, const std::string& ftpHost) {
  makeDir("metrec/data/" + nightDirectory);
  makeDir("Vantrel/upload");
  write("Vantrel/Vantrel_init.txt", stationName + "\r\n");
  if (!ftpHost.empty()) write("Vantrel/Vantrel.ini", "[Upload]\r\nFtpHost=" + ftpHost + "\r\n");
  // What the upload script calls, so that the station finds nothing missing.
  write("Vantrel/Script_" + stationName + ".txt", "user\r\npassword\r\n");
  write("Vantrel/login.cfg", "host ftp.station.net\r\n");
  write("Program Files/IrfanView/i_view32.exe", "");
  for (const char* tool : {"sleep", "ftp", "ncftpput"})
    write("Vantrel/" + std::string(tool) + ".exe", "");
}

}  // namespace vantrel::testing
