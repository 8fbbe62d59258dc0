#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel {

// Reads the lines typed on standard input on a thread of its own and hands
// each to `line` (without its line end; a carriage return before it is
// dropped). Reading never goes through the C library's streams, so that it
// holds no lock that the program's exit needs, and it never holds up an exit:
// the destructor stops the reader. `line` runs on the reader's thread.
class StdinLines {
 public:
  explicit StdinLines(std::function<void(std::string)> line);
  ~StdinLines();
  StdinLines(const StdinLines&) = delete;
  StdinLines& operator=(const StdinLines&) = delete;

  struct Reader;

 private:
  std::shared_ptr<Reader> reader_;
};

// Splits bytes as they come into lines: what `Add` hands back are the lines
// completed by `bytes`; `Finish` hands back a last line without a line end.
class LineSplitter {
 public:
  template <typename Out>
  void Add(std::string_view bytes, Out&& out) {
    for (char c : bytes) {
      if (c != '\n') {
        pending_ += c;
        continue;
      }
      if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
      out(std::move(pending_));
      pending_.clear();
    }
  }
  template <typename Out>
  void Finish(Out&& out) {
    if (!pending_.empty()) out(std::move(pending_));
    pending_.clear();
  }

 private:
  std::string pending_;
};

}  // namespace vantrel
