#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vantrel {

// What the upload script that the station writes will call and cannot find:
// the ftp script and login.cfg, the image converter, and (where the program
// path can be searched) sleep, ftp and ncftpput. Each text says what is
// missing and what follows from it.
std::vector<std::string> UploadToolProblems(FileSystem& files, const std::string& station);

// Why the upload script cannot convert the snapshot (i_view32 not where the
// script calls it); nothing when it can. Without it each meteor's snippet
// would go up without its image, or under an earlier meteor's.
std::optional<std::string> ConverterProblem(FileSystem& files);

// What UploadToolProblems finds, in one note; empty when nothing is missing.
std::string UploadToolsNote(FileSystem& files, const std::string& station);

}  // namespace vantrel
