// Evaluating stroke expressions: a text seen before runs from its compiled tree, a new text is
// read and compiled first. The yardstick is the cached run of the same texts, so the ratio of
// the two rows is what the compile-once cache saves.
#include <benchmark/benchmark.h>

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
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluator.Evaluate(texts[next]));
    next = (next + 1) % texts.size();
  }
}
BENCHMARK(BM_FreshText)->DenseRange(0, std::size(kTexts) - 1);

}  // namespace

BENCHMARK_MAIN();
