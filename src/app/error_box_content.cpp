/*
 * Counts the failures that one open box stands for: a count of zero means no box, and dismissal
 * clears the count, the texts and the latest message together.
 */
#include "app/error_box_content.h"

#include <algorithm>

namespace vantrel {

std::string BoxSentence(std::string message) {
  if (!message.empty() && message[0] >= 'a' && message[0] <= 'z')
    message[0] = static_cast<char>(message[0] - 'a' + 'A');
  return message;
}

bool ErrorBoxContent::Add(const std::string& message) {
  // Read before the count rises, so only the first failure since a dismissal returns true.
  const bool opens = failures_ == 0;
  ++failures_;
  latest_ = message;
  const auto known = std::find_if(messages_.begin(), messages_.end(),
                                  [&](const auto& entry) { return entry.first == message; });
  if (known == messages_.end())
    messages_.emplace_back(message, 1);
  else
    ++known->second;
  return opens;
}

void ErrorBoxContent::Dismissed() {
  latest_.clear();
  failures_ = 0;
  messages_.clear();
}

std::string ErrorBoxContent::Summary(const std::string& lineEnd) const {
  if (failures_ < 2) return "";
  std::string text = "This box stands for " + std::to_string(failures_) +
                     " failures; it shows the latest. All of them:";
  // Failures A, B, A give two lines: 2 × A, then 1 × B.
  for (const auto& [message, count] : messages_)
    text += lineEnd + std::to_string(count) + " \u00D7 " + message;
  return text;
}

}  // namespace vantrel
