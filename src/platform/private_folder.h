#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

// Gives `folder`, and what is made in it, to the account that runs this
// program and the system's administrators alone: the station's folder holds
// the upload password in the clear. Why not, when it cannot.
std::optional<std::string> KeepFolderPrivate(const std::filesystem::path& folder);

// Where other accounts than this one may read or change `path`, in this
// system's words (its mode, "0755"); nothing when none may, when it is not
// there, or where the system's rights are not told so simply (Windows).
std::optional<std::string> OpenToOthers(const std::filesystem::path& path);

// Who holds such a folder, in the words of this system.
std::string PrivateFolderHolders();

}  // namespace vantrel
