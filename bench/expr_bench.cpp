// Evaluating stroke expressions: a text seen before runs from its compiled tree, a new text is
// read and compiled first. The yardstick is the cached run of the same text, measured in the
// same run; the "x_cached" counter of a fresh row is how many times slower it is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "playback/expr/evaluator.h"

namespace {

using kwimp::expr::Evaluator;

// What stroke tokens typically hold: a variable, a call with a picture, a condition.
const char* const kTexts[] = {
    "PARM1",
    "UPPER(SUB(PARM1,1,1)) & SUB(PARM1,2,79)",
    "FORMAT(TODAY(),@D2)",
    "CHOOSE(LEN(CLIP(PARM2)) > 0,CLIP(PARM2),'none')",
    "'Total: ' & ROUND(12.345 * 3,.01)",
};

void Bind(Evaluator& evaluator, const std::string& parm1, const std::string& parm2) {
  evaluator.BindVariable("PARM1", &parm1);
  evaluator.BindVariable("PARM2", &parm2);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The yardstick: seconds per evaluation of a text that is compiled already.
double CachedSeconds(const char* text) {
  Evaluator evaluator;
  const std::string parm1 = "customer", parm2 = "order";
  Bind(evaluator, parm1, parm2);
  constexpr int kRounds = 20000;
  evaluator.Evaluate(text);
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) benchmark::DoNotOptimize(evaluator.Evaluate(text));
  return Seconds(Clock::now() - start) / kRounds;
}

void BM_CachedText(benchmark::State& state) {
  Evaluator evaluator;
  const std::string parm1 = "customer", parm2 = "order";
  Bind(evaluator, parm1, parm2);
  const char* text = kTexts[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.Evaluate(text));
}
BENCHMARK(BM_CachedText)->DenseRange(0, std::size(kTexts) - 1);

// Every evaluation sees a text it has not compiled: the same expression with a different
// trailing constant, over more texts than the cache keeps.
void BM_FreshText(benchmark::State& state) {
  Evaluator evaluator;
  const std::string parm1 = "customer", parm2 = "order";
  Bind(evaluator, parm1, parm2);
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i)
    texts.push_back(std::string(kTexts[state.range(0)]) + " & '" + std::to_string(i) + "'");
  std::size_t next = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluator.Evaluate(texts[next]));
    next = (next + 1) % texts.size();
  }
  const double fresh = Seconds(Clock::now() - start) / static_cast<double>(state.iterations());
  state.counters["x_cached"] = fresh / CachedSeconds(kTexts[state.range(0)]);
}
BENCHMARK(BM_FreshText)->DenseRange(0, std::size(kTexts) - 1);

}  // namespace

BENCHMARK_MAIN();
