#pragma once
// A long pass over a record file, driven by the progress window's timer: each tick handles
// records while the sizes of those handled in that tick add up to under 1000 bytes, so a pass of
// small records moves in batches and one of large records gives the user a chance to cancel
// between any two of them. Plain C++: the window only shows what the driver decides.
#include <cstdint>
#include <functional>
#include <string>

namespace kwimp::store {

// What one pass does with its file; the driver decides when.
class RecordPass {
 public:
  virtual ~RecordPass() = default;
  // "QUICKSCAN=on" before the pass, "QUICKSCAN=off" after it.
  virtual void FastScan(bool on) = 0;
  // The window has opened: position at the first record and read it; false when there is none.
  virtual bool Start() = 0;
  // Handles the record in hand; false ends the pass as if the file had ended.
  virtual bool Handle() = 0;
  // Reads the following record; false at the end of the file or after a failed read.
  virtual bool ReadNext() = 0;
  // Bytes of one record, and of all records together (the 100% mark).
  virtual int RecordSize() const = 0;
  virtual std::int64_t Total() const = 0;
};

inline constexpr int kBytesPerTick = 1000;

class PassDriver {
 public:
  explicit PassDriver(RecordPass& pass) : pass_(pass) {}

  // When the window has opened: reads the first record; false when the pass has nothing to do.
  bool Opened();
  // One timer tick; false once the pass has ended.
  bool Tick();
  // "Cancel": the records handled so far stay handled.
  void Cancel();

  bool Ended() const { return ended_; }
  bool Completed() const { return completed_; }
  int Percent() const { return percent_; }
  // "0% Completed", then "NN% Completed" right-aligned in three characters, at the end
  // "Process Completed".
  const std::string& PercentLine() const { return percentLine_; }
  int HandledInLastTick() const { return lastTick_; }

 private:
  void Finish();
  void Progress();

  RecordPass& pass_;
  std::int64_t processed_ = 0;
  int percent_ = 0;
  std::string percentLine_ = "0% Completed";
  bool ended_ = false;
  bool completed_ = false;
  int lastTick_ = 0;
};

// Shows a pass with `textLine` under the bar and drives it to its end or until the user cancels;
// returns the response: 1 completed, 2 cancelled. The progress window is one; tests tick.
using PassRunner = std::function<int(PassDriver& driver, const std::string& textLine)>;

// A whole pass: fast reading on, the runner, fast reading off; returns the runner's response.
int RunPass(RecordPass& pass, const PassRunner& run, const std::string& textLine);

}  // namespace kwimp::store
