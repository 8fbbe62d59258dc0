#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

// Gives `folder`, and what is made in it, to the account that runs this
// program and the system's administrators alone: the station's folder holds
// the upload password in the clear. Why not, when it cannot.
std::optional<std::string> KeepFolderPrivate(const std::filesystem::path& folder);

// Who holds such a folder, in the words of this system.
std::string PrivateFolderHolders();

}  // namespace vantrel
