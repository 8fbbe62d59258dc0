#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The station name stands in upload file names and in the upload script's
// command lines, so it may hold only letters, digits, '_' and '-' (station
// codes such as HUBU1 or DE-KA_2), at most 64 of them. Returns what is wrong
// with `name` ("it has the character '&'"), or nothing when it may stand
// there. The empty name may: the upload files are then "50.jpg", "50.txt".
std::optional<std::string> StationNameFault(std::string_view name);

// The ftp script of station `station`, which the upload script hands to
// Windows' ftp: "C:\Vantrel\Script_NAME.txt".
std::string FtpScriptPath(const std::string& station);

// Why `text` is refused: '<subject> "<text>" cannot stand in file names and
// the upload script: <fault>'.
std::string CannotStandText(const std::string& subject, std::string_view text,
                            const std::string& fault);

// The night directory and the upload folder stand in the upload script's
// command lines and in the snippet's file name: a Windows folder path without
// the characters that the command interpreter gives a meaning (& | ^ % < > "),
// without those that end `copy`'s arguments or join its files (blanks, , ; =
// and +), without control bytes such as line breaks, and in ASCII: the interpreter
// reads a script in the console's code page, which no other letter survives
// the same way (a typed "Győző" is UTF-8 here). Returns what is wrong, or
// nothing when it may stand there.
std::optional<std::string> FolderPathFault(std::string_view path);

// The upload server stands on the ftp command line: a host name or IPv4
// address (letters, digits, dots, hyphens), optionally ":" and a port.
std::optional<std::string> HostNameFault(std::string_view host);

}  // namespace vantrel
