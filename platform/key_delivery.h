#pragma once
// The delivery contract of platform/keyboard.h in one place for every backend: a worker thread
// takes queued strokes in order, checks that the focus is on the target's application before
// the strokes the backend asks it to, waits up to kTargetWait for the target to come back, and
// then refuses: the rest is dropped, and so is everything queued later, until DropPending().
// The backend says how a stroke is sent and where the focus is; it knows no locking.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/keyboard.h"
#include "platform/window_system.h"

namespace kwimp::keyboard {

template <class Stroke>
class DeliveryQueue {
 public:
  // Called on the worker thread only, never with the queue's lock held.
  class Backend {
   public:
    virtual ~Backend() = default;
    // A run of deliveries begins; `upcoming` is what is queued at this moment.
    virtual void BeginRun(const std::deque<Stroke>& upcoming) = 0;
    // Whether the focus is checked before the next stroke. When it is, the backend first sends
    // whatever it still holds back, so no stroke leaves after a later check than the one that
    // let it through.
    virtual bool CheckDue() = 0;
    // Whether the window with the keyboard focus belongs to `target`'s application.
    virtual bool TargetInFront(window_system::WindowHandle target) = 0;
    // The target is back after a wait: the focus may be on another of its windows now.
    virtual void TargetBack() {}
    virtual void Deliver(const Stroke& stroke) = 0;
    // The queue ran dry (or was dropped or refused): send what is held back, release what is
    // pressed, restore the keyboard state.
    virtual void EndRun() = 0;
    // Whether the system would not take strokes sent since the run began (input into a window
    // it shields, a locked desktop): that is a refusal, as when the target is gone.
    virtual bool SendRefused() { return false; }
  };

  // How often a stroke waiting for its target looks at the focus again.
  static constexpr std::chrono::milliseconds kTargetPoll{10};

  explicit DeliveryQueue(Backend& backend) : backend_(backend), worker_([this] { Run(); }) {}

  ~DeliveryQueue() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
  }

  DeliveryQueue(const DeliveryQueue&) = delete;
  DeliveryQueue& operator=(const DeliveryQueue&) = delete;

  void Queue(Stroke stroke) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_ || refused_) return;
      queue_.push_back(std::move(stroke));
    }
    changed_.notify_all();
  }

  void SetTarget(window_system::WindowHandle target) {
    std::lock_guard lock(mutex_);
    target_ = target;
  }

  void DropPending() {
    {
      std::lock_guard lock(mutex_);
      queue_.clear();
      refused_ = false;
      ++drops_;
    }
    changed_.notify_all();
  }

  Delivery Result() const {
    std::lock_guard lock(mutex_);
    return ResultLocked();
  }

  Delivery Await(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return ResultLocked() != Delivery::kPending; });
    return ResultLocked();
  }

 private:
  enum class Gate { kOpen, kClosed, kDropped };

  Delivery ResultLocked() const {
    if (refused_) return Delivery::kRefused;
    return queue_.empty() && !busy_ ? Delivery::kDelivered : Delivery::kPending;
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) break;
      busy_ = true;
      const std::deque<Stroke> upcoming = queue_;
      lock.unlock();
      backend_.BeginRun(upcoming);
      lock.lock();
      while (!stopping_ && !queue_.empty()) {
        lock.unlock();
        const bool check = backend_.CheckDue();
        if (TakeSendRefusal(lock)) break;
        bool waited = false;
        const Gate gate = check ? AwaitTarget(lock, waited) : Gate::kOpen;
        if (gate == Gate::kDropped) continue;
        if (gate == Gate::kClosed) {
          queue_.clear();
          refused_ = true;
          break;
        }
        if (queue_.empty()) break;
        const Stroke stroke = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        if (waited) backend_.TargetBack();
        backend_.Deliver(stroke);
        if (TakeSendRefusal(lock)) break;
      }
      lock.unlock();
      backend_.EndRun();
      TakeSendRefusal(lock);
      busy_ = false;
      changed_.notify_all();
    }
  }

  // Asks the backend, with the lock let go, whether the system refused what was sent; if so the
  // rest is refused. Returns with the lock held.
  bool TakeSendRefusal(std::unique_lock<std::mutex>& lock) {
    const bool refused = backend_.SendRefused();
    lock.lock();
    if (refused) {
      queue_.clear();
      refused_ = true;
    }
    return refused;
  }

  // Whether the focus is on the target's application, waiting up to kTargetWait for it to come
  // back. Called and returning with the lock held; the lock is let go while the focus is read.
  Gate AwaitTarget(std::unique_lock<std::mutex>& lock, bool& waited) {
    const auto deadline = std::chrono::steady_clock::now() + kTargetWait;
    const unsigned long dropsBefore = drops_;
    const auto dropped = [&] { return stopping_ || drops_ != dropsBefore; };
    for (;;) {
      const window_system::WindowHandle target = target_;
      if (target == window_system::kNoWindow) return Gate::kOpen;
      lock.unlock();
      const bool inFront = backend_.TargetInFront(target);
      lock.lock();
      if (dropped()) return Gate::kDropped;
      if (inFront) return Gate::kOpen;
      if (std::chrono::steady_clock::now() >= deadline) return Gate::kClosed;
      waited = true;
      if (changed_.wait_for(lock, kTargetPoll, dropped)) return Gate::kDropped;
    }
  }

  Backend& backend_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<Stroke> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  bool refused_ = false;
  unsigned long drops_ = 0;  // DropPending calls, so that a waiting stroke notices one
  window_system::WindowHandle target_ = window_system::kNoWindow;
  std::thread worker_;  // last: it starts once everything above is in place
};

}  // namespace kwimp::keyboard
