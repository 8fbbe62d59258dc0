#pragma once

#include <set>
#include <string>

namespace vantrel {

// What the operator was told of a standing condition, so that it is told
// once and not at every tick; forgotten when the condition ends (or the
// night changes), so that it is told again when it comes back.
class ToldOnce {
 public:
  // True the first time for `what`.
  bool First(const std::string& what) { return told_.insert(what).second; }
  void ForgetAll() { told_.clear(); }

 private:
  std::set<std::string> told_;
};

}  // namespace vantrel
