#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

// Makes a host folder the current one for what the station starts, or throws
// InOutError when it cannot be: a folder without search permission is not
// entered. On Windows the process's current directory really changes (launched
// scripts inherit it); on POSIX each launch changes into it.
void EnterHostDirectory(const std::filesystem::path& host);

// The process's current directory as the system names it, where the system
// has drive letters (Windows); nothing elsewhere.
std::optional<std::string> SystemCurrentDirectory();

// Whether a directory entry is hidden from the file lists.
bool IsHiddenEntry(const std::filesystem::directory_entry& entry);

}  // namespace vantrel
