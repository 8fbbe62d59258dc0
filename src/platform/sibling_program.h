#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

// Replaces this process with the program `name` of this program's own
// folder, given `arguments` (the first is this program's name, replaced by
// the sibling's). Returns only when that program cannot start: why.
std::string ReplaceWithSiblingProgram(const std::string& name,
                                      const std::vector<std::string>& arguments);

// The folder that holds this program; empty when it cannot be read.
std::filesystem::path ThisProgramsFolder();

}  // namespace vantrel
