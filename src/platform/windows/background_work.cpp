#include <windows.h>

#include <memory>

#include "platform/background_work.h"
#include "platform/station_error.h"

namespace vantrel {
namespace {

DWORD WINAPI RunWork(void* parameter) {
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
  (*work)();
  return 0;
}

}  // namespace

// A plain system thread: the process's end ends it wherever it waits.
void RunInBackground(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  HANDLE thread = CreateThread(nullptr, 0, &RunWork, owned.get(), 0, nullptr);
  if (!thread) throw StationError("no thread can be started");
  owned.release();
  CloseHandle(thread);
}

}  // namespace vantrel
