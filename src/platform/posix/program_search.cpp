/*
 * Offers a fixed list of program extensions and reports that no program path is searched.
 */
#include "platform/program_search.h"

namespace vantrel {

std::vector<std::string> ProgramSearch::Extensions() {
  return {".COM", ".EXE", ".BAT", ".CMD"};
}

bool ProgramSearch::SearchesProgramPath() {
  return false;
}

std::optional<std::filesystem::path> ProgramSearch::OnProgramPath(const std::string&) {
  return std::nullopt;
}

}  // namespace vantrel
