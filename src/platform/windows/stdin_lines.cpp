#include <windows.h>

#include <atomic>
#include <memory>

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

namespace {

DWORD WINAPI ReadStdin(void* parameter) {
  const std::unique_ptr<std::shared_ptr<StdinLines::Reader>> reader(
      static_cast<std::shared_ptr<StdinLines::Reader>*>(parameter));
  (*reader)->Run();
  return 0;
}

}  // namespace

// A plain system thread, not one of the C++ library's: at the process's end
// the system ends it wherever it waits, with no library's thread bookkeeping
// to run for it.
StdinLines::StdinLines(std::function<void(std::string)> line)
    : reader_(std::make_shared<Reader>()) {
  reader_->line = std::move(line);
  auto* owned = new std::shared_ptr<Reader>(reader_);
  const HANDLE thread = CreateThread(nullptr, 0, ReadStdin, owned, 0, nullptr);
  if (thread)
    CloseHandle(thread);
  else
    delete owned;  // no reader: the station runs without typed edits
}

StdinLines::~StdinLines() {
  reader_->stopped = true;
}

}  // namespace vantrel
