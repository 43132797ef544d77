// Stroke expansion as the palette and playback use it: ExpandBraces over the macro tree's names,
// each holding one {ME} token, and PlaybackStep over a full stroke text of 2,000 characters in
// 60 lines. Both run the real evaluator with the stroke names bound and the key table read from
// resources/keycodes.clw. The yardstick is copying the same texts, measured in the same run; the
// "x_copy" counter is how many times slower the expansion is.
// Goals: bench/goals.h.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "bench/goals.h"
#include "bench/report.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/recording_keyboard.h"
#include "platform/fake/scripted_message_box.h"
#include "playback/expr/evaluator.h"
#include "playback/keys/key_import.h"
#include "playback/keys/store_key_table.h"
#include "playback/stroke/expand_braces.h"
#include "playback/stroke/key_table.h"
#include "playback/stroke/keycode_source.h"
#include "playback/stroke/playback_step.h"
#include "playback/stroke/stroke_names.h"
#include "store/errors.h"

namespace {

using namespace kwimp;
using Clock = std::chrono::steady_clock;

// The evaluator as the main window binds it, with a developer's name and two parameters.
class StrokeEvaluator {
 public:
  StrokeEvaluator() {
    stroke::StrokeValues values;
    values.me = [] { return std::string("Pat Developer"); };
    values.parm1 = [] { return std::string("Customer"); };
    values.parm2 = [] { return std::string("12"); };
    stroke::BindStrokeNames(evaluator_, values, {clipboard_, box_, [] { return std::string("IDE"); }, [] {}});
  }
  stroke::Evaluate AsFunction() {
    return [this](std::string_view e) { return evaluator_.Evaluate(e); };
  }

 private:
  fake::MemoryClipboard clipboard_;
  fake::ScriptedMessageBox box_;
  expr::Evaluator evaluator_;
};

stroke::KeyCodeSource KeySource() {
  std::string error;
  const auto source = stroke::ReadKeyCodeFile(KWIMP_KEYCODES, error);
  if (!source) {
    std::fprintf(stderr, "%s: %s\n", KWIMP_KEYCODES, error.c_str());
    std::exit(1);
  }
  return *source;
}

stroke::KeyCodeTable Keys() { return stroke::KeyCodeTable(KeySource().keys); }

// Tree names like "Group 3/Loops/LOOP by {ME} 1234".
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < 10000; ++i)
    names.push_back("Group " + std::to_string(i % 10) + "/Loops/LOOP by {ME} " + std::to_string(i));
  return names;
}

// Indented code with values, key tokens and repeat counts, exactly 2,000 characters in 60 lines.
std::string StrokeText() {
  const char* const lines[] = {
      "! Written by {ME} on {FORMAT(TODAY(),@D2)}",
      "  LOOP I# = 1 TO {PARM2}",
      "    GET({PARM1}Queue,I#){ENDKEY}",
      "    IF ERRORCODE() THEN BREAK.",
      "      {PARM1}:Total += 1{DOWNKEY:2}",
      "    END",
      "  END{HOMEKEY}",
      "  DO Process{PARM1}",
      "  IF {IF(PARM2,'TRUE','FALSE')}",
      "    MESSAGE('Done'){TABKEY}",
  };
  std::string text;
  for (int i = 0; i < 60; ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i % std::size(lines)];
  }
  if (text.size() > 2000) {
    std::fprintf(stderr, "stroke text is %zu characters\n", text.size());
    std::exit(1);
  }
  text.append(2000 - text.size(), '!');
  return text;
}

template <class F>
double SecondsPerCall(int rounds, F&& call) {
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) call(i);
  return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

double CopySeconds(const std::vector<std::string>& texts, int rounds) {
  return SecondsPerCall(rounds, [&](int i) {
    std::string copy(texts[static_cast<std::size_t>(i) % texts.size()]);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  });
}

void BM_ExpandNameWithOneToken(benchmark::State& state) {
  const auto names = Names();
  StrokeEvaluator evaluator;
  const stroke::Evaluate evaluate = evaluator.AsFunction();
  std::size_t next = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(stroke::ExpandBraces(names[next], evaluate));
    next = (next + 1) % names.size();
  }
  const double expand = std::chrono::duration<double>(Clock::now() - start).count() /
                        static_cast<double>(state.iterations());
  const double copy = CopySeconds(names, 1000000);
  state.counters["x_copy"] = expand / copy;
  bench::ReportRow("ExpandBraces, a name with one {ME}", bench::Fixed(expand * 1e9, "ns", 0),
                   "copying it " + bench::Fixed(copy * 1e9, "ns", 0), expand / copy,
                   "<= " + bench::Fixed(bench::kNameExpandVsCopy, "x", 0), expand / copy <= bench::kNameExpandVsCopy);
}
BENCHMARK(BM_ExpandNameWithOneToken)->Unit(benchmark::kNanosecond);

// One step types the whole text: it holds no pause. The entry is refilled from the text before
// every step, since a step empties it; the copy yardstick is that refill alone.
struct FullTextStep {
  const std::vector<std::string> text{StrokeText()};
  StrokeEvaluator evaluator;
  const stroke::Evaluate evaluate = evaluator.AsFunction();
  fake::RecordingKeyboard keyboard;
  stroke::PlaybackPiece entry;

  bool Run(const stroke::KeyTable& keys) {
    entry.text = text[0];
    keyboard.actions.clear();
    return stroke::PlaybackStep(entry, evaluate, keys, keyboard).finished;
  }
};

// Seconds per step over the benchmark's iterations.
double StepSeconds(benchmark::State& state, FullTextStep& step, const stroke::KeyTable& keys) {
  const auto start = Clock::now();
  for (auto _ : state)
    if (!step.Run(keys)) state.SkipWithError("the stroke text paused");
  return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
}

void BM_PlaybackStepFullText(benchmark::State& state) {
  FullTextStep run;
  const double step = StepSeconds(state, run, Keys());
  const double copy = CopySeconds(run.text, 1000000);
  state.counters["x_copy"] = step / copy;
  bench::ReportRow("PlaybackStep, 2,000 chars in 60 lines", bench::Fixed(step * 1e6, "us"),
                   "copying it " + bench::Fixed(copy * 1e9, "ns", 0), step / copy,
                   "< " + bench::Fixed(bench::kPlaybackStepMicros, "us", 0), step * 1e6 < bench::kPlaybackStepMicros);
  state.counters["actions"] = static_cast<double>(run.keyboard.actions.size());
  for (const auto& action : run.keyboard.actions)
    if (const auto* typed = std::get_if<fake::TextAction>(&action); typed && typed->text.find('{') != std::string::npos)
      state.SkipWithError(("a token was typed literally: " + typed->text).c_str());
}
BENCHMARK(BM_PlaybackStepFullText)->Unit(benchmark::kMicrosecond);

// The same step with the program's key table, the supplied keys in a KeyStroke file, against
// the table held in memory.
void BM_PlaybackStepStoreKeys(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kwimp-bench-keys-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    store::Store store(dir);
    if (store.CreateFile(store::File::KeyStroke) != store::kNoError || store.OpenFile(store::File::KeyStroke) != store::kNoError ||
        !playback::ImportKeyStrokes(store, KeySource(), false).error.empty()) {
      state.SkipWithError("the key file could not be made");
    } else {
      FullTextStep run;
      const stroke::KeyCodeTable inMemoryKeys = Keys();
      const double step = StepSeconds(state, run, playback::StoreKeyTable(store));
      const auto start = Clock::now();  // measured after, on a warm cache as the step was
      for (int i = 0; i < 2000; ++i) run.Run(inMemoryKeys);
      const double inMemory = std::chrono::duration<double>(Clock::now() - start).count() / 2000;
      state.counters["x_memory_table"] = step / inMemory;
      bench::ReportRow("PlaybackStep, keys from the key file", bench::Fixed(step * 1e6, "us"),
                       "keys in memory " + bench::Fixed(inMemory * 1e6, "us"), step / inMemory,
                       "< " + bench::Fixed(bench::kPlaybackStepMicros, "us", 0), step * 1e6 < bench::kPlaybackStepMicros);
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaybackStepStoreKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
