#pragma once
// A text typed through XTest directly: no checks, no pace, one flush. The typing benchmark's
// yardstick for the keyboard. Characters the layout lacks get spare keycodes when it is made,
// and have them taken back when it goes.
#include <memory>
#include <string>

namespace kwimp::bench {

class XTestBurst {
 public:
  XTestBurst(const std::string& display, const std::string& utf8);
  ~XTestBurst();
  XTestBurst(const XTestBurst&) = delete;
  XTestBurst& operator=(const XTestBurst&) = delete;

  bool Ready() const;
  void Type();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwimp::bench
