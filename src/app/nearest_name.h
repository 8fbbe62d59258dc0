#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The name of `names` nearest to a misspelt `given` (letter case, '-' and '_'
// aside, by the fewest characters added, removed or changed), when it is near
// enough to be what was meant; nothing otherwise.
std::optional<std::string> NearestName(std::string_view given,
                                       const std::vector<std::string>& names);

}  // namespace vantrel
