/*
 * Sets up a new station's folder on drive C:. InitStation checks the name, locates the drive and
 * refuses one whose start-up file names another station; only then does it create folders, write
 * the kit's templates and copy helper programs, and it ends with what is left to edit. Files and
 * folders that exist are left alone, so a second run with the same name fills in what is missing.
 * Exit code 2 stands for a bad name or drive folder, 1 for a drive already taken or a failure
 * while creating, 0 for success.
 */
#include "app/init_station.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "app/init_station_notes.h"
#include "app/station_kit.h"
#include "platform/file_opener.h"
#include "platform/file_system.h"
#include "platform/host_folders.h"
#include "platform/private_folder.h"
#include "platform/sibling_program.h"
#include "platform/text/text_encoding.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"

namespace vantrel {
namespace {

// `from` must not be empty, because an empty string is found at each position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that itself contains `from` is
  // not replaced again: STATION to MYSTATION still ends.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A file that holds the password is created readable by its owner only, so
// that it is never readable by others, not even for a moment; no file that is
// there already is written.
void WriteNewFile(FileOpener& files, const std::filesystem::path& host, const std::string& path,
                  const std::string& content, bool secret) {
  std::unique_ptr<OpenFile> file;
  try {
    file = files.Open(host, secret ? FileMode::kCreatePrivate : FileMode::kWrite);
  } catch (const std::exception& error) {
    throw std::runtime_error("cannot create " + path + ": " + error.what());
  }
  try {
    file->Write(content);
    // Closed inside the try, so that a failure thrown on closing is reported as a failed write,
    // with the path.
    file->Close();
  } catch (const std::exception& error) {
    throw std::runtime_error("cannot write " + path + ": " + error.what());
  }
}

}  // namespace

bool IsValidStationName(const std::string& name) {
  return !name.empty() && !StationNameFault(name);
}

int InitStation(const Options& options, const std::string& name) {
  if (!IsValidStationName(name)) {
    std::fprintf(stderr,
                 "Vantrel: '%s' cannot be a station name: use letters, digits, '_' and '-' "
                 "(it stands in file names and in the upload script)\n",
                 name.c_str());
    return 2;
  }
  HostFileSystem drive{DriveC(DriveC::Locate(options.driveC))};
  // An empty root means the system's own drive C:, so both folder checks below pass it by.
  const auto root = drive.drive().root();
  // A typing error must not make a new drive.
  if (!root.empty() && !IsHostFolder(root)) {
    std::fprintf(stderr, "Vantrel: the folder for drive C:, %s, does not exist\n",
                 Utf8FromPath(root).c_str());
    return 2;
  }
  // A Wine prefix's root holds its drive C: as drive_c; the stations of that
  // prefix look for their files in there, not beside it.
  if (!root.empty() && IsHostFolder(root / "drive_c")) {
    std::fprintf(stderr,
                 "Vantrel: warning: %s holds a Wine drive C:, %s; a station that Wine runs "
                 "looks for its files there (--drive-c %s)\n",
                 Utf8FromPath(root).c_str(), Utf8FromPath(root / "drive_c").c_str(),
                 Utf8FromPath(root / "drive_c").c_str());
  }
  std::printf("Drive C: is %s\n",
              root.empty() ? "the system's own drive C:" : Utf8FromPath(root).c_str());
  const auto startupFile = drive.HostPath("C:\\Vantrel\\Vantrel_init.txt");
  // Settled before anything is created. When the first line can't be read, `owner` stays empty;
  // `name` is not empty by now, so the two differ and the set-up stops rather than take over the
  // drive.
  if (drive.Examine(startupFile) != PathKind::kMissing) {
    std::string owner;
    try {
      owner = ReadFirstLine(drive, startupFile);
    } catch (const std::exception&) {
    }
    if (owner != name) {
      std::fprintf(stderr,
                   "Vantrel: this drive C: already belongs to station %s "
                   "(C:\\Vantrel\\Vantrel_init.txt); %s is not set up\n",
                   owner.c_str(), name.c_str());
      return 1;
    }
  }

  try {
    // The whole list is built before the first folder is made, so an exception from a template
    // leaves the drive as it was. In the upload script only STATION50 is replaced: for a station
    // ORION it becomes ORION50, and a STATION without the 50 stays.
    const struct {
      std::string path;
      std::string content;
      bool secret = false;  // holds the FTP password
    } files[] = {
        {"C:\\Vantrel\\Vantrel_init.txt",
         ReplaceAll(StationKitTemplate("Vantrel_init.txt"), "STATION", name)},
        {"C:\\Vantrel\\Vantrel.ini", StationKitTemplate("Vantrel.ini")},
        {"C:\\Vantrel\\Log_copy.bat", StationKitTemplate("Log_copy.bat")},
        {"C:\\Vantrel\\exit.bat", StationKitTemplate("exit.bat")},
        {"C:\\Vantrel\\login.cfg", StationKitTemplate("login.cfg"), true},
        {FtpScriptPath(name),
         ReplaceAll(StationKitTemplate("Script_STATION.txt"), "STATION50", name + "50"), true},
    };
    const auto folder = drive.HostPath("C:\\Vantrel");
    if (drive.Examine(folder) == PathKind::kMissing) drive.CreateFolders(folder);
    // Before any file is made, so that each takes the folder's rights.
    if (const auto why = KeepFolderPrivate(folder))
      std::fprintf(stderr,
                   "Vantrel: warning: C:\\Vantrel\\ could not be kept to %s: %s. The operator's "
                   "guide tells how to give it to the station's account alone.\n",
                   PrivateFolderHolders().c_str(), why->c_str());
    else
      std::printf("kept        C:\\Vantrel\\ to %s\n", PrivateFolderHolders().c_str());
    const auto upload = drive.HostPath("C:\\Vantrel\\upload");
    if (drive.Examine(upload) == PathKind::kMissing) {
      drive.CreateFolders(upload);
      std::printf("created     C:\\Vantrel\\upload\\\n");
    } else {
      std::printf("left alone  C:\\Vantrel\\upload\\ (exists)\n");
    }
    // The start-up file heads the list, so it is in place before the others.
    for (const auto& file : files) {
      const auto host = drive.HostPath(file.path);
      if (drive.Examine(host) != PathKind::kMissing) {
        std::printf("left alone  %s (exists)\n", file.path.c_str());
        continue;
      }
      WriteNewFile(drive, host, file.path, file.content, file.secret);
      std::printf("created     %s\n", file.path.c_str());
    }
    for (const std::string& program : KitProgramsBesideThisOne()) {
      const std::string path = "C:\\Vantrel\\" + program;
      const auto host = drive.HostPath(path);
      if (drive.Examine(host) != PathKind::kMissing) {
        std::printf("left alone  %s (exists)\n", path.c_str());
        continue;
      }
      // With an error code copy_file doesn't throw: a program that can't be copied costs a
      // warning, and the set-up goes on to the next one and still returns 0.
      std::error_code ec;
      std::filesystem::copy_file(ThisProgramsFolder() / program, host, ec);
      if (ec)
        std::fprintf(stderr, "Vantrel: warning: %s was not copied from %s: %s\n", path.c_str(),
                     Utf8FromPath(ThisProgramsFolder() / program).c_str(), ec.message().c_str());
      else
        std::printf("created     %s\n", path.c_str());
    }
  } catch (const std::exception& error) {
    // What was created before the failure stays on the drive.
    std::fprintf(stderr, "Vantrel: %s\n", error.what());
    return 1;
  }
  const std::string ftpScript = FtpScriptPath(name);
  // Lines the descriptions up two columns behind the longest path. The fixed paths have at most 23
  // characters, so 24 is enough until the script's path is longer: one of 30 gives a width of 32.
  // The cast is needed because printf takes the `*` width as an int.
  const int width = static_cast<int>(std::max<std::size_t>(ftpScript.size(), 24)) + 2;
  std::printf("\nStill to edit before the first night:\n");
  for (const auto& [file, what] : {
           std::pair<std::string, const char*>{"C:\\Vantrel\\Vantrel.ini",
                                               "the upload server's host name (FtpHost)"},
           {"C:\\Vantrel\\login.cfg", "the FTP host, user and password for ncftpput"},
           {ftpScript, "the FTP user and password for ftp"},
           {"C:\\Vantrel\\Log_copy.bat",
            "where MetRec writes its log, if not c:\\metrec\\Metrec.log"},
       })
    std::printf("  %-*s%s\n", width, file.c_str(), what);
  std::printf(
      "\nThen check the upload settings: %s connects to the server\n"
      "with login.cfg's account and says what works.\n\n",
      CheckUploadCommand().c_str());
  std::fputs(PasswordFilesNote().c_str(), stdout);
  std::fputs(HostSetUpNote(root).c_str(), stdout);
  return 0;
}

}  // namespace vantrel
