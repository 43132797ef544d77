// The editor rules at every tracking tick: the supplied rules over a window of theirs with a
// title of the longest length a window gives, and a user's pattern that a backtracking matcher
// would never finish, over the same title, without a match and with one at the very end. The yardstick is the IDE's own
// test of the same title, measured in the same run; the "x_ide_test" counter is how many times
// slower the rules are.
// Goals: bench/goals.h.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/goals.h"
#include "bench/report.h"
#include "playback/tracking/editor_rules.h"
#include "playback/tracking/store_editor_rules.h"
#include "store/library_text.h"

namespace {

using namespace kwimp;
using Clock = std::chrono::steady_clock;

void AddSuppliedRules(playback::EditorRules& rules, benchmark::State& state) {
  std::ifstream in(KWIMP_EDITORS, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  store::Library library;
  if (!store::ParseLibraryText(text.str(), KWIMP_EDITORS, library).empty() || library.editors.empty())
    return state.SkipWithError("the supplied editor rules cannot be read");
  for (const auto& e : library.editors)
    if (!rules.Add(playback::RuleOf(e.record)).empty()) return state.SkipWithError("a supplied rule cannot be used");
}

// Seconds per call of `f` over the benchmark's iterations.
template <class F>
double Seconds(benchmark::State& state, F f) {
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(f());
  return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
}

double IdeTestSeconds(const std::string& title) {
  constexpr int kTimes = 1000000;
  const auto start = Clock::now();
  for (int i = 0; i < kTimes; ++i) benchmark::DoNotOptimize(playback::IsIdeFrameTitle(title));
  return std::chrono::duration<double>(Clock::now() - start).count() / kTimes;
}

void Report(benchmark::State& state, const std::string& measure, double seconds, const std::string& title) {
  const double yardstick = IdeTestSeconds(title);
  state.counters["x_ide_test"] = seconds / yardstick;
  bench::ReportRow(measure, bench::Fixed(seconds * 1e6, "us"), "the IDE's title test " + bench::Fixed(yardstick * 1e9, "ns", 0),
                   seconds / yardstick, "< " + bench::Fixed(bench::kRuleMatchMillis * 1000, "us", 0),
                   seconds * 1000 < bench::kRuleMatchMillis);
}

void BM_SuppliedRulesOverTheLongestTitle(benchmark::State& state) {
  playback::EditorRules rules;
  AddSuppliedRules(rules, state);
  const playback::WindowFacts window{"/" + std::string(1990, 'd') + "/main.clw", "FeatherPad", "featherpad", {}};
  const double seconds = Seconds(state, [&] { return rules.Match(window).has_value(); });
  Report(state, "Supplied editor rules, a 1,999-character title", seconds, window.title);
}
BENCHMARK(BM_SuppliedRulesOverTheLongestTitle)->Unit(benchmark::kMicrosecond);

// One user rule with `pattern` over `title`, which it matches or not as `matches` says.
void UserPatternOver(benchmark::State& state, const char* pattern, const std::string& title, bool matches,
                     const std::string& measure) {
  playback::EditorRules rules;
  if (!rules.Add({"user", pattern, "", "", {}}).empty()) return state.SkipWithError("the pattern is refused");
  const playback::WindowFacts window{title, "", "", {}};
  const double seconds = Seconds(state, [&] { return rules.Match(window).has_value(); });
  if (rules.Match(window).has_value() != matches) return state.SkipWithError("the pattern does not match as meant");
  Report(state, measure, seconds, title);
}

void BM_NestedRepetitionOverTheLongestTitle(benchmark::State& state) {
  UserPatternOver(state, "(?<doc>(a|aa)+)+c", std::string(1999, 'a'), false,
                  "A nested repetition that never matches, 1,999 characters");
}
BENCHMARK(BM_NestedRepetitionOverTheLongestTitle)->Unit(benchmark::kMicrosecond);

// The worst there is: a match only at the end of the part of the title looked at, after every
// start before it has run to the end and failed.
void BM_NestedRepetitionMatchingAtTheEnd(benchmark::State& state) {
  UserPatternOver(state, "(?<doc>(a|aa)+c)", std::string(250, 'a') + "bac" + std::string(1746, 'a'), true,
                  "A nested repetition matching at the end of 254 characters");
}
BENCHMARK(BM_NestedRepetitionMatchingAtTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
