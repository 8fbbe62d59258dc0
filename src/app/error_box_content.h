#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// What the one error box of a window shows. A failure while the box is open
// joins it instead of stacking another box; every distinct message stays
// listed, with how often it came, until the operator dismisses the box.
// Each window draws it its own way.
// A message as a box shows it: a sentence, its first letter a capital
// ("the upload check …" becomes "The upload check …").
std::string BoxSentence(std::string message);

class ErrorBoxContent {
 public:
  // A failure comes. True when a box is to open: none was open.
  bool Add(const std::string& message);
  // The operator dismissed the box.
  void Dismissed();
  bool Open() const { return failures_ > 0; }

  const std::string& Latest() const { return latest_; }
  int Failures() const { return failures_; }
  // Distinct messages in the order they first came, each with its count.
  const std::vector<std::pair<std::string, int>>& Messages() const { return messages_; }
  // Nothing for one failure; otherwise "This box stands for N failures; it
  // shows the latest. All of them:" and a line "COUNT × MESSAGE" for each,
  // the lines ended by `lineEnd`.
  std::string Summary(const std::string& lineEnd = "\n") const;

 private:
  std::string latest_;
  int failures_ = 0;
  std::vector<std::pair<std::string, int>> messages_;
};

}  // namespace vantrel
