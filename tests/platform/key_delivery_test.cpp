#include "platform/key_delivery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace kwimp::keyboard {
namespace {

constexpr window_system::WindowHandle kTarget = 42;
constexpr std::chrono::seconds kLimit{20};

// Strokes are numbers; the focus is a switch the test turns; every `checkEvery`-th stroke is
// checked, as a backend that sends in batches does.
class FakeBackend : public DeliveryQueue<int>::Backend {
 public:
  std::atomic<bool> inFront{true};
  unsigned checkEvery = 1;
  std::atomic<int> refuseFrom{0};  // the system takes no stroke from this one on (0: takes all)

  std::vector<int> Delivered() {
    std::lock_guard lock(mutex_);
    return delivered_;
  }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

  void BeginRun(const std::deque<int>& upcoming) override { Note("begin " + std::to_string(upcoming.size())); }
  bool CheckDue() override { return strokes_++ % checkEvery == 0; }
  bool TargetInFront(window_system::WindowHandle target) override { return target == kTarget && inFront; }
  void TargetBack() override { Note("back"); }
  void Deliver(const int& stroke) override {
    std::lock_guard lock(mutex_);
    if (refuseFrom != 0 && stroke >= refuseFrom) {
      refused_ = true;
      return;
    }
    delivered_.push_back(stroke);
  }
  bool SendRefused() override {
    std::lock_guard lock(mutex_);
    return refused_;
  }
  void EndRun() override { Note("end"); }

 private:
  void Note(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  std::mutex mutex_;
  std::vector<int> delivered_;
  std::vector<std::string> events_;
  unsigned strokes_ = 0;
  bool refused_ = false;
};

TEST(DeliveryQueue, DeliversInOrderToWhateverHasTheFocusWithoutATarget) {
  FakeBackend backend;
  backend.inFront = false;
  DeliveryQueue<int> queue(backend);
  EXPECT_EQ(queue.Result(), Delivery::kDelivered);  // nothing queued
  for (int i = 1; i <= 5; ++i) queue.Queue(i);
  EXPECT_EQ(queue.Await(kLimit), Delivery::kDelivered);
  EXPECT_EQ(backend.Delivered(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(backend.Events().back(), "end");
}

TEST(DeliveryQueue, RefusesWhenTheTargetStaysAwayUntilDropPending) {
  FakeBackend backend;
  DeliveryQueue<int> queue(backend);
  queue.SetTarget(kTarget);
  queue.Queue(1);
  ASSERT_EQ(queue.Await(kLimit), Delivery::kDelivered);
  backend.inFront = false;
  queue.Queue(2);
  queue.Queue(3);
  EXPECT_EQ(queue.Await(kLimit), Delivery::kRefused);
  queue.Queue(4);  // refused as well, not kept for later
  EXPECT_EQ(queue.Result(), Delivery::kRefused);
  backend.inFront = true;
  queue.DropPending();
  EXPECT_EQ(queue.Result(), Delivery::kDelivered);
  queue.Queue(5);
  EXPECT_EQ(queue.Await(kLimit), Delivery::kDelivered);
  EXPECT_EQ(backend.Delivered(), (std::vector<int>{1, 5}));
}

TEST(DeliveryQueue, AStrokeWaitsForItsTargetToComeBack) {
  FakeBackend backend;
  backend.inFront = false;
  DeliveryQueue<int> queue(backend);
  queue.SetTarget(kTarget);
  queue.Queue(1);
  queue.Queue(2);
  EXPECT_EQ(queue.Await(std::chrono::milliseconds(100)), Delivery::kPending);
  EXPECT_EQ(backend.Delivered(), std::vector<int>{});
  backend.inFront = true;
  EXPECT_EQ(queue.Await(kLimit), Delivery::kDelivered);
  EXPECT_EQ(backend.Delivered(), (std::vector<int>{1, 2}));
  const auto events = backend.Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "back"), 1);
}

TEST(DeliveryQueue, DropPendingEndsAWaitWithoutARefusal) {
  FakeBackend backend;
  backend.inFront = false;
  DeliveryQueue<int> queue(backend);
  queue.SetTarget(kTarget);
  queue.Queue(1);
  EXPECT_EQ(queue.Await(std::chrono::milliseconds(100)), Delivery::kPending);
  queue.DropPending();
  EXPECT_EQ(queue.Await(kLimit), Delivery::kDelivered);
  backend.inFront = true;
  queue.Queue(2);
  EXPECT_EQ(queue.Await(kLimit), Delivery::kDelivered);
  EXPECT_EQ(backend.Delivered(), std::vector<int>{2});
}

// Between two checks the strokes pass unchecked: a batching backend sends them together.
TEST(DeliveryQueue, OnlyTheStrokesTheBackendAsksForAreChecked) {
  FakeBackend backend;
  backend.checkEvery = 3;
  DeliveryQueue<int> queue(backend);
  queue.SetTarget(kTarget);
  queue.Queue(1);  // checked, passes
  ASSERT_EQ(queue.Await(kLimit), Delivery::kDelivered);
  backend.inFront = false;
  for (int i = 2; i <= 5; ++i) queue.Queue(i);  // 2 and 3 ride on the check of 1; 4 is checked
  EXPECT_EQ(queue.Await(kLimit), Delivery::kRefused);
  EXPECT_EQ(backend.Delivered(), (std::vector<int>{1, 2, 3}));
}

// A system that will not take the keys (input into a window of higher integrity, a locked
// desktop) is a refusal like a target gone: the caller hears it, nothing later goes out.
TEST(DeliveryQueue, KeysTheSystemWillNotTakeAreARefusalNotADelivery) {
  FakeBackend backend;
  backend.refuseFrom = 3;
  DeliveryQueue<int> queue(backend);
  queue.SetTarget(kTarget);
  for (int i = 1; i <= 6; ++i) queue.Queue(i);
  EXPECT_EQ(queue.Await(kLimit), Delivery::kRefused);
  EXPECT_EQ(backend.Delivered(), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace kwimp::keyboard
