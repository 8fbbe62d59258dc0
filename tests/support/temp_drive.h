#pragma once

#include <filesystem>
#include <string>

namespace vantrel::testing {

// A temporary folder standing for drive C:, removed at the end.
class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // `relative` uses forward slashes; folders on the way are created.
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
  std::filesystem::path MakeDir(const std::string& relative) const;
  std::filesystem::path WriteExecutable(const std::string& relative,
                                        const std::string& bytes) const;
  // A ready station: tonight's MetRec directory, the upload folder, the
  // start-up file, the files and tools its upload script calls and, when
  // `ftpHost` is not empty, the settings file.
  void LayOutStation(const std::string& stationName = "HUBU1",
                     const std::string& nightDirectory = "20261214",
                     const std::string& ftpHost = "ftp.station.net") const;
  // Log_copy.bat and exit.bat as scripts that do nothing, and MetRec's log
  // copy with `meteors` meteors (LogOfMeteors).
  void WriteQuietNight(int meteors) const;
  // MetRec's log copy, and a snapshot in the night's folder for each of its
  // entries that has none yet, as MetRec stores one with each meteor.
  void WriteMetRecLog(const std::string& log, const std::string& night = "20261214") const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  void KeepPrivate(const std::string& relative) const;
  std::filesystem::path root_;
};

std::string ReadBytes(const std::filesystem::path& path);

// A golden file of tests/data/golden.
std::string Golden(const std::string& name);

}  // namespace vantrel::testing
