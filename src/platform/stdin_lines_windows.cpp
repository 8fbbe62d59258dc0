#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/stdin_lines.h"

namespace vantrel {

// ReadFile on the standard input handle cannot be woken portably (Wine has
// no CancelSynchronousIo for consoles and pipes): the reader thread owns what
// it uses and is left behind at the end; the process's exit ends it, and it
// holds no lock of the C runtime's.
struct StdinLines::Reader {
  std::function<void(std::string)> line;
  std::atomic<bool> stopped{false};

  void Run() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return;
    LineSplitter splitter;
    const auto hand = [this](std::string text) {
      if (!stopped) line(std::move(text));
    };
    for (;;) {
      char buffer[4096];
      DWORD n = 0;
      if (!ReadFile(input, buffer, sizeof buffer, &n, nullptr) || n == 0) break;
      splitter.Add(std::string_view(buffer, n), hand);
    }
    splitter.Finish(hand);
  }
};

StdinLines::StdinLines(std::function<void(std::string)> line)
    : reader_(std::make_shared<Reader>()) {
  reader_->line = std::move(line);
  std::thread([reader = reader_] { reader->Run(); }).detach();
}

StdinLines::~StdinLines() {
  reader_->stopped = true;
}

}  // namespace vantrel
