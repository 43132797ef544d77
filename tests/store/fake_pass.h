#pragma once
// A record pass that notes what the driver asks of it, for the driver and window tests.
#include <functional>
#include <string>
#include <vector>

#include "store/record_pass.h"

namespace kwimp::store {

// A pass over `count` records of `size` bytes that notes every call.
class FakePass final : public RecordPass {
 public:
  FakePass(int count, int size, std::int64_t total = -1)
      : count_(count), size_(size), total_(total < 0 ? std::int64_t{count} * size : total) {}

  void FastScan(bool on) override { log.push_back(on ? "QUICKSCAN=on" : "QUICKSCAN=off"); }
  bool Start() override {
    log.push_back("start");
    return count_ > 0;
  }
  bool Handle() override {
    log.push_back("handle " + std::to_string(current_));
    if (onHandle) onHandle(current_);
    return current_ != stopAt;
  }
  bool ReadNext() override { return ++current_ < count_; }
  int RecordSize() const override { return size_; }
  std::int64_t Total() const override { return total_; }

  std::vector<std::string> log;
  int stopAt = -1;
  std::function<void(int record)> onHandle;

 private:
  int count_, size_;
  std::int64_t total_;
  int current_ = 0;
};

}  // namespace kwimp::store
