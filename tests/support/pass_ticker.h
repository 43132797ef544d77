#pragma once
// Drives a record pass the way the progress window does, one tick after another, without a
// window: a test sees the text lines shown and may cancel before a given tick.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/record_pass.h"

namespace kwimp::testing {

struct PassTicker {
  std::optional<int> cancelBeforeTick;  // 0 cancels before the first tick
  std::function<void(int tick)> afterTick;
  std::vector<std::string> shown;  // the text line of every pass run
  int ticks = 0;

  store::PassRunner Runner() {
    return [this](store::PassDriver& driver, const std::string& textLine) {
      shown.push_back(textLine);
      if (!driver.Opened()) return 1;
      for (int tick = 0; !driver.Ended(); ++tick) {
        if (cancelBeforeTick && tick == *cancelBeforeTick) {
          driver.Cancel();
          return 2;
        }
        driver.Tick();
        ++ticks;
        if (afterTick) afterTick(tick);
      }
      return driver.Completed() ? 1 : 2;
    };
  }
};

}  // namespace kwimp::testing
