#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vantrel {

// The passwords that the upload script's tools are given, to be kept out of
// what the station shows and stores of the script's output (a server may
// echo them): login.cfg's, for ncftpput, and the second line of the ftp
// script C:\Vantrel\Script_NAME.txt, ftp's answer to the password prompt.
// A file that is missing or cannot be read gives none.
std::vector<std::string> UploadPasswords(FileSystem& files, const std::string& station);

// `text` with every occurrence of each secret replaced by asterisks.
std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets);

}  // namespace vantrel
