#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/background_work.h"
#include "platform/ftp_connection.h"

namespace vantrel {

// One piece of work with the upload server, run off the station's thread.
// `ended`, when given, runs on the work's thread once it is Done(), unless
// the run was destroyed first; it must only hand work over (post it). The
// destructor cancels the work and never waits for it: a close is not held
// up by a server.
template <typename Outcome>
class FtpRun {
 public:
  using Work = std::function<Outcome(FtpConnection&)>;
  // The outcome when no connection could be opened, or the work failed.
  // It is kept and may run on the worker after the constructor returned:
  // it must own what it reads.
  using Unopened = std::function<Outcome(const std::exception&)>;

  // `runner` runs the work; none: on a thread of its own.
  FtpRun(BackgroundRunner* runner, FtpConnector& connector, const FtpAccount& account,
         std::chrono::seconds timeout, Work work, Unopened unopened,
         std::function<void()> ended = {}) {
    try {
      state_->connection = connector.Open(account, timeout);
      state_->ended = std::move(ended);
      auto run = [state = state_, work = std::move(work), unopened] {
        // Whatever the work throws (memory, a thread of its own) ends it as
        // a failure of the work, never the program.
        Outcome outcome{};
        try {
          outcome = work(*state->connection);
        } catch (const std::exception& error) {
          outcome = unopened(error);
        } catch (...) {
          outcome = unopened(std::runtime_error("an unknown failure"));
        }
        {
          const std::lock_guard lock(state->mutex);
          state->outcome = std::move(outcome);
          state->done = true;
        }
        state->doneChanged.notify_all();
        const std::lock_guard lock(state->endedMutex);
        if (state->ended) state->ended();
        state->settled = true;
      };
      if (runner)
        runner->Run(std::move(run));
      else
        RunInBackground(std::move(run));
    } catch (const std::exception& error) {
      state_->outcome = unopened(error);
      state_->done = state_->settled = true;
      endedAtOnce_ = true;
    }
  }
  ~FtpRun() {
    {
      const std::lock_guard lock(state_->endedMutex);
      state_->ended = nullptr;
    }
    if (!state_->done && state_->connection) state_->connection->Cancel();
  }
  FtpRun(const FtpRun&) = delete;
  FtpRun& operator=(const FtpRun&) = delete;

  bool Done() const { return state_->done; }
  // Asks the work to end soon (from any thread); Done() once it has.
  void Cancel() {
    if (!state_->done && state_->connection) state_->connection->Cancel();
  }
  // Done, and `ended` has run: what it posted is there to be taken.
  bool Settled() const { return state_->settled; }
  // Ended in the constructor (the connection could not be opened), without
  // a worker: `ended` is not called.
  bool EndedAtOnce() const { return endedAtOnce_; }
  // Once Done().
  const Outcome& Result() const { return state_->outcome; }
  // Waits at most `limit` of real time for the work's end; whether it ended.
  bool WaitDone(std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    return state_->doneChanged.wait_for(lock, limit, [&] { return state_->done.load(); });
  }

 private:
  // Shared with the worker, which may outlive the run.
  struct State {
    Outcome outcome{};
    std::unique_ptr<FtpConnection> connection;
    std::atomic<bool> done = false;
    std::atomic<bool> settled = false;
    std::mutex mutex;  // guards the outcome until done
    std::condition_variable doneChanged;
    std::mutex endedMutex;        // held while `ended` runs, and to forget it
    std::function<void()> ended;  // forgotten by the run's destructor
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  bool endedAtOnce_ = false;
};

}  // namespace vantrel
