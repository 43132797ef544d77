// Building the macro tree over libraries of growing size, in nested branches. The growth factor
// per tenfold size shows whether the build stays near linear.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "mainwin/macro_tree.h"

namespace {

using kwimp::mainwin::ListedMacro;

// Names like "Group 7/Topic 3/Macro 12345": ten groups, ten topics each, macros below.
std::vector<ListedMacro> Library(int count) {
  std::vector<ListedMacro> macros;
  macros.reserve(count);
  for (int i = 0; i < count; ++i) {
    const std::string name = "Group " + std::to_string(i % 10) + "/Topic " + std::to_string(i / 10 % 10) +
                             "/Macro " + std::to_string(i);
    macros.push_back({name, i % 3 != 0, "A description of two lines.\r\nSecond line.", std::to_string(i)});
  }
  return macros;
}

void BM_BuildTree(benchmark::State& state) {
  const auto library = Library(static_cast<int>(state.range(0)));
  kwimp::mainwin::ExpansionMemory memory;
  for (auto _ : state) {
    auto rows = kwimp::mainwin::MacroRows(library);
    kwimp::mainwin::BuildTree(rows, memory);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildTree)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
