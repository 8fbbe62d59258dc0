#include "app/init_station.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/station_kit.h"
#include "platform/file_system.h"
#include "publish/upload_names.h"

namespace vantrel {
namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

bool IsValidStationName(const std::string& name) {
  return !name.empty() && !StationNameFault(name);
}

int InitStation(const Options& options, const std::string& name) {
  if (!IsValidStationName(name)) {
    std::fprintf(stderr,
                 "vantrel: '%s' cannot be a station name: use letters, digits, '_' and '-' "
                 "(it stands in file names and in the upload script)\n",
                 name.c_str());
    return 2;
  }
  const HostFileSystem drive{DriveC(DriveC::Locate(options.driveC))};
  std::printf("Drive C: is %s\n", drive.drive().root().string().c_str());

  try {
    const struct {
      std::string path;
      std::string content;
    } files[] = {
        {"C:\\Vantrel\\Vantrel_init.txt",
         ReplaceAll(StationKitTemplate("Vantrel_init.txt"), "STATION", name)},
        {"C:\\Vantrel\\Vantrel.ini", StationKitTemplate("Vantrel.ini")},
        {"C:\\Vantrel\\Log_copy.bat", StationKitTemplate("Log_copy.bat")},
        {"C:\\Vantrel\\exit.bat", StationKitTemplate("exit.bat")},
        {"C:\\Vantrel\\login.cfg", StationKitTemplate("login.cfg")},
        {"C:\\Vantrel\\Script_" + name + ".txt",
         ReplaceAll(StationKitTemplate("Script_STATION.txt"), "STATION50", name + "50")},
    };
    const auto upload = drive.HostPath("C:\\Vantrel\\upload");
    if (std::filesystem::create_directories(upload))
      std::printf("created     C:\\Vantrel\\upload\\\n");
    else
      std::printf("left alone  C:\\Vantrel\\upload\\ (exists)\n");
    for (const auto& file : files) {
      const auto host = drive.HostPath(file.path);
      if (std::filesystem::exists(host)) {
        std::printf("left alone  %s (exists)\n", file.path.c_str());
        continue;
      }
      std::ofstream out(host, std::ios::binary);
      out << file.content;
      if (!out.flush()) throw std::runtime_error("cannot write " + file.path);
      std::printf("created     %s\n", file.path.c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantrel: %s\n", error.what());
    return 1;
  }
  std::printf(
      "\nStill to edit before the first night:\n"
      "  C:\\Vantrel\\Vantrel.ini         the upload server's host name (FtpHost)\n"
      "  C:\\Vantrel\\login.cfg           the FTP host, user and password for ncftpput\n"
      "  C:\\Vantrel\\Script_%s.txt  the FTP user and password for ftp\n"
      "  C:\\Vantrel\\Log_copy.bat        where MetRec writes its log, if not "
      "c:\\metrec\\Metrec.log\n"
      "login.cfg and the ftp script hold the password in the clear: keep C:\\Vantrel readable\n"
      "by the station's account only.\n",
      name.c_str());
  return 0;
}

}  // namespace vantrel
