// Any entry plays to its end: every pause leaves a remainder shorter than the text it worked
// on, whose line ends it had made blank + carriage return (a lone line feed grows by one).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "playback/stroke/key_table.h"
#include "playback/stroke/line_ends.h"
#include "playback/stroke/playback_step.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kwimp::stroke::PlaybackPiece entry{std::string(reinterpret_cast<const char*>(data), size), false, std::nullopt};
  kwimp::fuzz::FuzzEvaluator evaluator;
  const kwimp::stroke::Evaluate evaluate = evaluator.AsFunction();
  kwimp::stroke::KeyCodeTable keys;
  keys.Add("ENTER", 13);
  keys.Add("BSKEY", 8);
  keys.Add("TAB", 9);
  kwimp::fuzz::CountingKeyboard keyboard;
  for (;;) {
    const std::size_t before = kwimp::stroke::BlankBeforeCr(entry.text).size();
    const kwimp::stroke::StepOutcome outcome = kwimp::stroke::PlaybackStep(entry, evaluate, keys, keyboard);
    if (outcome.finished) break;
    if (outcome.pause <= 0 || entry.text.size() >= before) __builtin_trap();
  }
  return 0;
}
