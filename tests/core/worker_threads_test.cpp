#include "platform/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace vantrel {
namespace {

TEST(WorkerThreads, TheOwnerWaitsForItsWorkAtItsEnd) {
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> done = false;
  {
    WorkerThreads workers(std::chrono::minutes(1));
    workers.Run([released, &done] {
      released.wait();
      done = true;
    });
    EXPECT_EQ(workers.Running(), 1u);
    EXPECT_FALSE(workers.WaitIdle(std::chrono::milliseconds(0)));
    release.set_value();
  }
  EXPECT_TRUE(done);
}

// A work that does not end holds the owner's end no longer than its wait,
// and still ends safely after it.
TEST(WorkerThreads, AWorkThatDoesNotEndHoldsTheEndOnlyForTheWait) {
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  std::promise<void> ended;
  std::future<void> hasEnded = ended.get_future();
  {
    WorkerThreads workers(std::chrono::milliseconds(0));
    workers.Run([released, &ended] {
      released.wait();
      ended.set_value();
    });
  }
  release.set_value();
  hasEnded.wait();
}

}  // namespace
}  // namespace vantrel
