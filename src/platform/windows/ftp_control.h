#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/ftp_connection.h"

namespace vantrel {

// Asks the server over a control connection of its own, logged in as
// `account`, when `name` was written (MDTM): where WinINet gives no reply
// text for a command (Wine's InternetGetLastResponseInfo after a success),
// the answer is read here. The server's whole reply line ("213 20270103090456"),
// or nothing when no answer came within `timeout` for a step.
std::optional<std::string> MdtmReply(const FtpAccount& account, const std::string& name,
                                     std::chrono::seconds timeout);

}  // namespace vantrel
