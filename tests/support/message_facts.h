#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/temp_drive.h"

namespace vantrel::testing {

// A family of the station's messages is worded once, in a golden file of
// tests/data/golden: one message a line, "key<TAB>text". A test asserts what
// happened, and a message's words by its key, so that a change of wording
// touches that file alone. What differs from test to test (a folder made for
// the test, an offset) stands in the text as {name} and is given in `blanks`.
inline std::string GoldenMessage(const std::string& family, const std::string& key,
                                 const std::map<std::string, std::string>& blanks = {}) {
  const std::string text = Golden(family + ".txt");
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (tab == std::string::npos || line.substr(0, tab) != key) continue;
    std::string message = line.substr(tab + 1);
    for (const auto& [name, value] : blanks) {
      const std::string blank = "{" + name + "}";
      auto place = message.find(blank);
      if (place == std::string::npos)
        ADD_FAILURE() << "the message \"" << key << "\" has no " << blank;
      for (; place != std::string::npos; place = message.find(blank, place + value.size()))
        message.replace(place, blank.size(), value);
    }
    return message;
  }
  ADD_FAILURE() << "no message \"" << key << "\" in tests/data/golden/" << family << ".txt";
  return {};
}

// A message as the error box shows it: under the program's title, ended by a
// full stop (the messages of these files end in a letter or one).
inline std::string GoldenBox(const std::string& family, const std::string& key) {
  const std::string message = GoldenMessage(family, key);
  return "Vantrel: " + message + (message.ends_with('.') ? "" : ".");
}

// What each upload check line says happened, without its reason's words:
// "N on" (meteor N on the server), "N missing" (not on the server), "N
// unchecked" (not checked), "N unseen" (the server could not be seen); the
// line itself where it is none of these.
inline std::vector<std::string> CheckVerdicts(const std::vector<std::string>& lines) {
  static const std::string kPrefix = "upload check: meteor ";
  std::vector<std::string> verdicts;
  for (const std::string& line : lines) {
    const auto number = line.find(' ', kPrefix.size());
    if (!line.starts_with(kPrefix) || number == std::string::npos) {
      verdicts.push_back(line);
      continue;
    }
    const std::string meteor = line.substr(kPrefix.size(), number - kPrefix.size());
    const std::string said = line.substr(number + 1);
    if (said == "on the server")
      verdicts.push_back(meteor + " on");
    else if (said.starts_with("not on the server"))
      verdicts.push_back(meteor + " missing");
    else if (said.starts_with("not checked"))
      verdicts.push_back(meteor + " unchecked");
    else if (said.starts_with("cannot be checked"))
      verdicts.push_back(meteor + " unseen");
    else
      verdicts.push_back(line);
  }
  return verdicts;
}

}  // namespace vantrel::testing
