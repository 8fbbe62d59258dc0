#pragma once

#include <map>
#include <string>

namespace vantrel {

// What the operator was told of a standing condition, so that it is told
// once and not at every tick. A notice is told again on a new occasion (a
// new night, another run of a script, another message) or once forgotten,
// when the condition has ended.
class ToldOnce {
 public:
  // True the first time for `what` on `occasion`.
  bool First(const std::string& what, const std::string& occasion = {}) {
    const auto [told, inserted] = told_.try_emplace(what, occasion);
    if (inserted) return true;
    if (told->second == occasion) return false;
    told->second = occasion;
    return true;
  }
  void Forget(const std::string& what) { told_.erase(what); }
  void ForgetAll() { told_.clear(); }

 private:
  std::map<std::string, std::string> told_;  // the occasion on which each was told
};

}  // namespace vantrel
