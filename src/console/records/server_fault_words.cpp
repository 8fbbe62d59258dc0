/*
 * Turns a failure text back into its kind by its opening words alone; the same words further on in
 * the text do not count.
 */
#include "console/records/server_fault_words.h"

namespace vantrel {

std::optional<FtpFailure::Kind> ServerFaultOf(std::string_view reason) {
  using Kind = FtpFailure::Kind;
  for (const auto& [words, kind] :
       {std::pair{kCannotConnectWords, Kind::kConnect}, std::pair{kLoginRefusedWords, Kind::kLogin},
        std::pair{kNoAnswerWords, Kind::kTimeout},
        std::pair{kPlaceholderServerWords, Kind::kConnect}})
    if (reason.starts_with(words)) return kind;
  return std::nullopt;
}

}  // namespace vantrel
