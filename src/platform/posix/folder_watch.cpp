#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/folder_watch.h"

namespace vantrel {
namespace {

class InotifyWatch : public FolderWatch {
 public:
  ~InotifyWatch() override { Stop(); }

  bool Watch(const std::filesystem::path& folder,
             std::function<void(const std::string& name)> written, std::string& why) override {
    Stop();
    const int notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notify < 0) {
      why = std::generic_category().message(errno);
      return false;
    }
    // A file is told once it is whole: closed after writing, or moved in.
    if (inotify_add_watch(notify, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
      why = std::generic_category().message(errno);
      close(notify);
      return false;
    }
    const int stop = eventfd(0, EFD_CLOEXEC);
    if (stop < 0) {
      why = std::generic_category().message(errno);
      close(notify);
      return false;
    }
    notify_ = notify;
    stop_ = stop;
    thread_ = std::thread([this, written = std::move(written)] { Run(written); });
    return true;
  }

  void Stop() override {
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto sent = write(stop_, &one, sizeof one);
    thread_.join();
    close(notify_);
    close(stop_);
  }

 private:
  void Run(const std::function<void(const std::string&)>& written) const {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
      pollfd waits[2] = {{notify_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (poll(waits, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (waits[1].revents != 0) return;
      const ssize_t got = read(notify_, buffer, sizeof buffer);
      if (got <= 0) continue;
      for (ssize_t at = 0; at < got;) {
        inotify_event event{};
        std::memcpy(&event, buffer + at, sizeof event);
        if (event.len > 0 && (event.mask & IN_ISDIR) == 0)
          written(std::string(buffer + at + sizeof event));
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
  }

  int notify_ = -1;
  int stop_ = -1;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<FolderWatch> MakeHostFolderWatch() {
  return std::make_unique<InotifyWatch>();
}

}  // namespace vantrel
