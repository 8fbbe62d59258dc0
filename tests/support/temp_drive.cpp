/*
 * Stands a real temporary folder in for drive C: and fills it with a station's files. Layouts,
 * logs and scripts all reach the disk through Write or MakeDir, which create the folders on the
 * way and then narrow the access rights of the station's own folder and login file. The folder
 * lives as long as the object does.
 */
#include "support/temp_drive.h"

#include <fstream>
#include <random>
#include <sstream>

#include "support/metrec_log.h"
#include "support/station_layout.h"

namespace vantrel::testing {

TempDrive::TempDrive() {
  std::random_device random;
  // Two random numbers in the name keep tests that run at the same time out of each other's
  // folders.
  root_ = std::filesystem::temp_directory_path() /
          ("vantrel-test-" + std::to_string(random()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(root_);
}

TempDrive::~TempDrive() {
  // With an error_code these calls report a failure instead of throwing; an exception that left
  // the destructor would end the test program.
  std::error_code ec;
  // Windows keeps a process's current folder from being removed.
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  std::filesystem::remove_all(root_, ec);
}

std::filesystem::path TempDrive::Write(const std::string& relative,
                                       const std::string& bytes) const {
  const auto path = root_ / relative;
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps each \r\n as given. The unnamed stream closes at the end of this statement,
  // so the bytes are written out before the permissions change.
  std::ofstream(path, std::ios::binary) << bytes;
  KeepPrivate(relative);
  return path;
}

std::filesystem::path TempDrive::MakeDir(const std::string& relative) const {
  const auto path = root_ / relative;
  std::filesystem::create_directories(path);
  KeepPrivate(relative);
  return path;
}

// The station's folder and its login file as --init-station leaves them.
void TempDrive::KeepPrivate(const std::string& relative) const {
  using std::filesystem::perms;
  std::error_code error;
  // The slash keeps a name such as VantrelOld/a.txt from matching. Vantrel/login.cfg meets both
  // conditions: the folder gets mode 0700 and the file 0600, as permissions replaces the old mode
  // by default.
  if (relative.starts_with("Vantrel/") || relative == "Vantrel")
    std::filesystem::permissions(root_ / "Vantrel", perms::owner_all, error);
  if (relative.ends_with("login.cfg"))
    std::filesystem::permissions(root_ / relative, perms::owner_read | perms::owner_write, error);
}

std::filesystem::path TempDrive::WriteExecutable(const std::string& relative,
                                                 const std::string& bytes) const {
  const auto path = Write(relative, bytes);
  // The add option keeps the read and write bits the file has; the default would leave it with the
  // execute bits alone.
  std::filesystem::permissions(path,
                               std::filesystem::perms::owner_exec |
                                   std::filesystem::perms::group_exec |
                                   std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  return path;
}

void TempDrive::LayOutStation(const std::string& stationName, const std::string& nightDirectory,
                              const std::string& ftpHost) const {
  LayOutStationOn([this](const std::string& folder) { MakeDir(folder); },
                  [this](const std::string& file, const std::string& bytes) { Write(file, bytes); },
                  stationName, nightDirectory, ftpHost);
}

void TempDrive::WriteMetRecLog(const std::string& log, const std::string& night) const {
  WriteMetRecLogOn([&](const std::string& relative) { return Exists(relative); },
                   [&](const std::string& relative, const std::string& bytes) {
                     Write(relative, bytes);
                   },
                   log, night);
}

void TempDrive::WriteQuietNight(int meteors) const {
  WriteMetRecLog(LogOfMeteors(meteors));
  WriteExecutable("Vantrel/Log_copy.bat", "#!/bin/sh\nexit 0\n");
  WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\nexit 0\n");
}

std::string TempDrive::Read(const std::string& relative) const {
  return ReadBytes(root_ / relative);
}

bool TempDrive::Exists(const std::string& relative) const {
  return std::filesystem::exists(root_ / relative);
}

std::string Golden(const std::string& name) {
  return ReadBytes(std::filesystem::path(VANTREL_TEST_DATA) / "golden" / name);
}

std::string ReadBytes(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty string, just as an empty file does; Exists tells
  // the two apart.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace vantrel::testing
