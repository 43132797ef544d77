#include "store/record_pass.h"

#include <algorithm>
#include <cstdio>

namespace kwimp::store {

bool PassDriver::Opened() {
  if (pass_.Start()) return true;
  Finish();
  return false;
}

bool PassDriver::Tick() {
  lastTick_ = 0;
  int bytes = 0;
  while (!ended_ && bytes < kBytesPerTick) {
    const bool goOn = pass_.Handle();
    bytes += pass_.RecordSize();
    ++lastTick_;
    if (!goOn || !pass_.ReadNext()) {
      Finish();
      break;
    }
    Progress();
  }
  return !ended_;
}

void PassDriver::Cancel() { ended_ = true; }

void PassDriver::Finish() {
  ended_ = true;
  completed_ = true;
  percentLine_ = "Process Completed";
}

void PassDriver::Progress() {
  processed_ += pass_.RecordSize();
  const std::int64_t total = pass_.Total();
  const int percent = total > 0 ? static_cast<int>(std::min<std::int64_t>(processed_ * 100 / total, 100)) : 100;
  if (percent == percent_) return;
  percent_ = percent;
  char line[32];
  std::snprintf(line, sizeof line, "%3d%% Completed", percent);
  percentLine_ = line;
}

int RunPass(RecordPass& pass, const PassRunner& run, const std::string& textLine) {
  PassDriver driver(pass);
  pass.FastScan(true);
  const int response = run(driver, textLine);
  pass.FastScan(false);
  return response;
}

}  // namespace kwimp::store
