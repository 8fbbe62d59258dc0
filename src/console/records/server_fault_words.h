#pragma once

#include <optional>
#include <string_view>

#include "platform/ftp_connection.h"

namespace vantrel {

// The words that open a failure of the whole connection, as the station
// tells it and the night's ledger keeps it: "cannot connect to HOST (…)".
inline constexpr std::string_view kCannotConnectWords = "cannot connect to ";
inline constexpr std::string_view kLoginRefusedWords = "login refused by ";
inline constexpr std::string_view kNoAnswerWords = "no answer from ";
// The kit's placeholder as the upload server: no connection to it can work.
inline constexpr std::string_view kPlaceholderServerWords =
    "the upload server is still the station kit's placeholder ";

// The kind of failure a text of those words tells, read back; nothing for
// any other text (a file not there, another meteor's snippet).
std::optional<FtpFailure::Kind> ServerFaultOf(std::string_view reason);

}  // namespace vantrel
