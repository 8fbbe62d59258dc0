// The system's own watch of a folder: what is written into it is told,
// once whole, on the watch's thread; after Stop nothing more.
#include "platform/folder_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "support/temp_drive.h"

namespace vantrel {
namespace {

struct Told {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> names;

  void Add(const std::string& name) {
    {
      const std::lock_guard lock(mutex);
      names.push_back(name);
    }
    changed.notify_all();
  }
  // Waits for `name` to be told: at once when it is, at most a minute when
  // the system never tells.
  bool WaitFor(const std::string& name) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::minutes(1), [&] {
      for (const std::string& told : names)
        if (told == name) return true;
      return false;
    });
  }
};

TEST(FolderWatch, TellsTheFilesWrittenIntoTheFolder) {
  testing::TempDrive drive;
  const auto folder = drive.MakeDir("metrec/data/20261214");
  Told told;
  const auto watch = MakeHostFolderWatch();
  std::string why;
  ASSERT_TRUE(watch->Watch(folder, [&](const std::string& name) { told.Add(name); }, why)) << why;
  drive.Write("metrec/data/20261214/201530.bmp", "BM snapshot");
  EXPECT_TRUE(told.WaitFor("201530.bmp"));
  // Written elsewhere, then moved in, as some programs store their files.
  drive.Write("metrec/201531.tmp", "BM snapshot");
  std::filesystem::rename(drive.root() / "metrec/201531.tmp", folder / "201531.bmp");
  EXPECT_TRUE(told.WaitFor("201531.bmp"));
  watch->Stop();
  const std::size_t before = told.names.size();
  drive.Write("metrec/data/20261214/201532.bmp", "BM snapshot");
  watch->Stop();
  EXPECT_EQ(told.names.size(), before);
}

TEST(FolderWatch, AFolderThatIsNotThereIsRefusedWithItsReason) {
  testing::TempDrive drive;
  const auto watch = MakeHostFolderWatch();
  std::string why;
  EXPECT_FALSE(watch->Watch(drive.root() / "no such folder", [](const std::string&) {}, why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace vantrel
