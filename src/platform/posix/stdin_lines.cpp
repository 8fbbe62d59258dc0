/*
 * Reads standard input on its own thread and hands the lines to a callback, which therefore runs
 * on that thread. The destructor writes a byte to the pipe, which ends the wait in poll, then
 * joins the thread before it closes the pipe.
 */
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/stdin_lines.h"

namespace vantrel {

// Waits on descriptor 0 and on a wake-up pipe that the destructor writes to.
struct StdinLines::Reader {
  std::function<void(std::string)> line;
  int wake[2] = {-1, -1};
  std::thread thread;

  void Run() {
    LineSplitter splitter;
    const auto hand = [this](std::string text) { line(std::move(text)); };
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake[0], POLLIN, 0}};
    for (;;) {
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // Checked first, so a stop wins over waiting input and skips Finish.
      if (fds[1].revents) return;
      if (!fds[0].revents) continue;
      char buffer[4096];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // End of input or a lasting read error; Finish still runs.
      if (n <= 0) break;
      splitter.Add(std::string_view(buffer, static_cast<std::size_t>(n)), hand);
    }
    splitter.Finish(hand);
  }
};

StdinLines::StdinLines(std::function<void(std::string)> line)
    : reader_(std::make_shared<Reader>()) {
  reader_->line = std::move(line);
  if (pipe(reader_->wake) != 0) return;  // no reader: the station runs without typed edits
  // The raw pointer stays valid because the destructor joins before reader_ is released.
  reader_->thread = std::thread([reader = reader_.get()] { reader->Run(); });
}

StdinLines::~StdinLines() {
  if (reader_->thread.joinable()) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(reader_->wake[1], &byte, 1);
    reader_->thread.join();
  }
  for (const int fd : reader_->wake)
    if (fd >= 0) close(fd);
}

}  // namespace vantrel
