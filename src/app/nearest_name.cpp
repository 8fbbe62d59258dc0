/*
 * Picks the closest of a list of names by edit distance, after folding both sides so that case and
 * '_' against '-' cost nothing.
 */
#include "app/nearest_name.h"

#include <algorithm>
#include <numeric>

#include "platform/text/ascii_case.h"

namespace vantrel {
namespace {

std::string Folded(std::string_view text) {
  std::string folded;
  for (char c : text) folded += c == '_' ? '-' : LowerAscii(c);
  return folded;
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
  // One row is enough: before round i, row[j] is the distance from a's first i - 1 characters to
  // b's first j.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::optional<std::string> NearestName(std::string_view given,
                                       const std::vector<std::string>& names) {
  const std::string folded = Folded(given);
  std::optional<std::string> nearest;
  // One above the largest distance accepted: `--headles` has 9 characters, so the limit is 3 and
  // `best` starts at 4. On a tie the earlier name stays.
  std::size_t best = std::max<std::size_t>(2, folded.size() / 3) + 1;
  for (const std::string& name : names) {
    const std::size_t distance = EditDistance(folded, Folded(name));
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}

}  // namespace vantrel
