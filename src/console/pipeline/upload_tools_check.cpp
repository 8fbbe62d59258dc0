/*
 * Looks ahead of time for what the upload script will need, in the places where the script itself
 * would look, and words each lack as a text for the operator. UploadToolProblems gathers the texts
 * in a fixed order: the two files first, then the converter through ConverterProblem, then the
 * commands. UploadToolsNote joins them into one note. Nothing is kept between calls, so each call
 * looks at the disk again.
 */
#include "console/pipeline/upload_tools_check.h"

#include "platform/program_search.h"
#include "platform/station_error.h"
#include "platform/text/ascii_case.h"
#include "platform/text/text_encoding.h"
#include "publish/upload_names.h"

namespace vantrel {
namespace {

constexpr const char* kScriptFolder = "C:\\Vantrel";
constexpr const char* kConverterFolder = "C:\\Program Files\\IrfanView";
// Where the 32-bit IrfanView installs itself on a 64-bit Windows.
constexpr const char* kConverterFolderX86 = "C:\\Program Files (x86)\\IrfanView";

// A folder of that name does not count as the file. A path that cannot be examined counts as
// missing, so the trouble ends up in the list of problems instead of stopping the check.
bool Exists(FileSystem& files, const std::string& path) {
  try {
    return files.Examine(files.HostPath(path)) == PathKind::kFile;
  } catch (const InOutError&) {
    return false;
  }
}

// Where the script finds a command: its current folder first, then the path.
std::optional<std::filesystem::path> FindCommand(FileSystem& files, const std::string& folder,
                                                 const std::string& name) {
  // A hit in the folder ends the search: a batch file there is what gets reported, even when the
  // program path holds a real program of that name.
  if (auto found = ProgramSearch::InFolder(files, files.HostPath(folder), name)) return found;
  return ProgramSearch::OnProgramPath(name);
}

}  // namespace

std::optional<std::string> ConverterProblem(FileSystem& files) {
  if (FindCommand(files, kConverterFolder, "i_view32")) return std::nullopt;
  // Reached only when the script's own search has failed. A converter in this folder is still a
  // problem, since the script does not look here, but the text can then say how to cure it.
  if (ProgramSearch::InFolder(files, files.HostPath(kConverterFolderX86), "i_view32"))
    return std::string("i_view32 (IrfanView) is in ") + kConverterFolderX86 +
           ", but the upload script looks in " + kConverterFolder +
           ": install IrfanView again into " + kConverterFolder +
           " (or copy its folder there); until then no image is sent";
  // The program path is named only where it could be searched, so the text claims no more than was
  // looked at.
  return std::string("i_view32 (IrfanView) is not in ") + kConverterFolder +
         (ProgramSearch::SearchesProgramPath() ? " nor on the program path" : "") +
         ": the snapshot is not converted, and no image is sent";
}

std::vector<std::string> UploadToolProblems(FileSystem& files, const std::string& station) {
  std::vector<std::string> problems;
  const std::string ftpScript = FtpScriptPath(station);
  if (!Exists(files, ftpScript))
    problems.push_back(ftpScript + " is missing: ftp has no commands to send the meteor");
  const std::string login = std::string(kScriptFolder) + "\\login.cfg";
  if (!Exists(files, login))
    problems.push_back(login +
                       " is missing: ncftpput cannot log in to send the image and the snippet");
  if (auto converter = ConverterProblem(files)) problems.push_back(std::move(*converter));

  const auto sleep = FindCommand(files, kScriptFolder, "sleep");
  // A batch file started from another without "call" never returns to it, so finding sleep is not
  // enough: its kind matters too.
  if (sleep && IsBatchFile(*sleep)) {
    problems.push_back("sleep is the batch file " + Utf8FromPath(sleep->filename()) +
                       ": the upload script calls it without \"call\", so the script ends at "
                       "its line 4 and nothing is converted or sent; use a sleep program (.exe)");
  }
  // Without a searchable program path, a command not found in the folder may still be on that
  // path, so its absence is not reported.
  if (ProgramSearch::SearchesProgramPath()) {
    if (!sleep) problems.push_back("sleep is not on the program path: the script does not wait");
    for (const char* tool : {"ftp", "ncftpput"}) {
      if (!FindCommand(files, kScriptFolder, tool))
        problems.push_back(std::string(tool) +
                           " is not on the program path: nothing is sent by it");
    }
  }
  return problems;
}

// Problems A and B give "the upload script will not work fully; A; B".
std::string UploadToolsNote(FileSystem& files, const std::string& station) {
  const auto problems = UploadToolProblems(files, station);
  if (problems.empty()) return "";
  std::string text = "the upload script will not work fully";
  for (const std::string& problem : problems) text += "; " + problem;
  return text;
}

}  // namespace vantrel
