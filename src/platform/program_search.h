#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_opener.h"

namespace vantrel {

// Whether a file is a batch file (.bat or .cmd, in any letter case), which
// only a command interpreter runs.
bool IsBatchFile(const std::filesystem::path& file);

// How a batch script finds a command it names: in its current folder first,
// then along the program path, with each of the system's program extensions.
class ProgramSearch {
 public:
  // The extensions a command name may take, in order (".COM", ".EXE", ".BAT", ...).
  static std::vector<std::string> Extensions();
  // Whether the system's program path can be searched from here: on Windows;
  // elsewhere the scripts run under a batch runner whose path is its own.
  static bool SearchesProgramPath();
  // The file that `name` stands for in the host folder `folder`, if any.
  static std::optional<std::filesystem::path> InFolder(FileOpener& files,
                                                       const std::filesystem::path& folder,
                                                       const std::string& name);
  // The file that `name` stands for along the program path, if any.
  static std::optional<std::filesystem::path> OnProgramPath(const std::string& name);
};

}  // namespace vantrel
