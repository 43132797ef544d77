#include "platform/posix/termination.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kwimp::termination {
namespace {

// Counts the calls a watch makes, so a test can wait for the next one.
struct Calls {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;

  void Add() {
    std::lock_guard lock(mutex);
    ++count;
    changed.notify_all();
  }
  // A generous bound only so that a broken watch fails instead of hanging the run.
  bool WaitFor(int wanted) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return count >= wanted; });
  }
};

TEST(TerminationTest, EachEndingSignalCallsTheWatchOnItsThreadAndTheProcessLives) {
  Calls calls;
  const auto watch = WatchSignals([&calls] { calls.Add(); });
  ASSERT_NE(watch, nullptr);
  ASSERT_EQ(raise(SIGTERM), 0);
  ASSERT_TRUE(calls.WaitFor(1));
  ASSERT_EQ(raise(SIGHUP), 0);
  ASSERT_TRUE(calls.WaitFor(2));
}

TEST(TerminationTest, ANewWatchHearsTheSignalsAfterTheOldOneIsGone) {
  Calls first;
  WatchSignals([&first] { first.Add(); }).reset();
  Calls second;
  const auto watch = WatchSignals([&second] { second.Add(); });
  ASSERT_NE(watch, nullptr);
  ASSERT_EQ(raise(SIGTERM), 0);
  ASSERT_TRUE(second.WaitFor(1));
  EXPECT_EQ(first.count, 0);
}

}  // namespace
}  // namespace kwimp::termination
