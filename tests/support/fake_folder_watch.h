#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/folder_watch.h"

namespace vantrel::testing {

// A folder watch that tells what the test says was written, at once, on
// the test's thread.
class FakeFolderWatch : public FolderWatch {
 public:
  bool Watch(const std::filesystem::path& folder,
             std::function<void(const std::string& name)> written, std::string& why) override {
    if (!refusal.empty()) {
      why = refusal;
      return false;
    }
    watched = folder;
    written_ = std::move(written);
    return true;
  }
  void Stop() override {
    written_ = nullptr;
    watched.clear();
  }
  // A file written into the folder watched, if one is.
  void Written(const std::string& name) {
    if (written_) written_(name);
  }

  std::filesystem::path watched;
  std::string refusal;  // why the system cannot watch, when not empty

 private:
  std::function<void(const std::string&)> written_;
};

}  // namespace vantrel::testing
