// Building the macro tree over libraries of growing size, in nested branches. The growth factor
// per tenfold size shows whether the build stays near linear; the rebuild's goals are in bench/goals.h.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include <chrono>

#include "bench/goals.h"
#include "bench/report.h"
#include "mainwin/macro_loader.h"
#include "mainwin/macro_tree.h"
#include "platform/text.h"
#include "platform/fake/scripted_message_box.h"
#include "playback/expr/evaluator.h"
#include "playback/stroke/expand_braces.h"
#include "store/errors.h"
#include "tests/support/temp_dir.h"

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

// The tree is always built from a pass over the name key, so its input comes in name order.
std::vector<ListedMacro> InNameOrder(std::vector<ListedMacro> macros) {
  std::sort(macros.begin(), macros.end(), [](const ListedMacro& a, const ListedMacro& b) {
    return kwimp::text::CompareNoCase(a.expandedName, b.expandedName) < 0;
  });
  return macros;
}

void BM_BuildTree(benchmark::State& state) {
  const auto library = InNameOrder(Library(static_cast<int>(state.range(0))));
  kwimp::mainwin::ExpansionMemory memory;
  for (auto _ : state) {
    auto rows = kwimp::mainwin::MacroRows(library);
    kwimp::mainwin::BuildTree(rows, memory);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildTree)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// The whole rebuild as the palette does it: every Macro record read in name order, its link to
// the current kind looked up, its name expanded, then the tree built.
void BM_RebuildTreeFromStore(benchmark::State& state) {
  kwimp::testing::TempDir dir;
  kwimp::store::Store store(dir.path());
  for (auto f : {kwimp::store::File::Kind, kwimp::store::File::Macro, kwimp::store::File::MacroKind}) {
    store.CreateLibraryFile(f);
    store.OpenFile(f);
  }
  store.BeginTransaction(10, {kwimp::store::File::Macro, kwimp::store::File::MacroKind});
  int id = 0;
  for (const auto& m : Library(static_cast<int>(state.range(0)))) {
    store.ClearRecord(kwimp::store::File::Macro);
    store.Macro().id = ++id;
    store.Macro().name = m.expandedName;
    store.Macro().desc = m.description;
    store.AddRecord(kwimp::store::File::Macro);
    if (m.qualifies) {
      store.MacroKind() = {2, id};
      store.AddRecord(kwimp::store::File::MacroKind);
    }
  }
  store.Commit();
  kwimp::fake::ScriptedMessageBox box;
  kwimp::store::Session session(store, box, [](int) {});
  kwimp::expr::Evaluator evaluator;
  const auto expand = [&](std::string_view t) {
    return kwimp::stroke::ExpandBraces(t, [&](std::string_view e) { return evaluator.Evaluate(e); });
  };
  kwimp::mainwin::MacroTreeState tree;
  tree.ShowFullList = true;
  using Clock = std::chrono::steady_clock;
  {
    // The palette rebuilds on every change: the page cache is warm for all but its first.
    kwimp::mainwin::LoadOutcome outcome;
    kwimp::mainwin::RebuildTree(session, tree, 2, expand, outcome);
  }
  const auto start = Clock::now();
  for (auto _ : state) {
    kwimp::mainwin::LoadOutcome outcome;
    benchmark::DoNotOptimize(kwimp::mainwin::RebuildTree(session, tree, 2, expand, outcome));
  }
  const double rebuild = std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  state.SetComplexityN(state.range(0));
  // The yardstick: the pass over the name key alone, which any rebuild makes, over as many rounds
  // as the rebuild had, so that one slow moment of a busy machine does not decide the ratio.
  const auto passStart = Clock::now();
  kwimp::store::ListView view(store, kwimp::store::Key::McrKeyName);
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    view.Open();
    while (view.ReadNext() == kwimp::store::kNoError) benchmark::DoNotOptimize(store.Macro().id);
  }
  const double pass = std::chrono::duration<double>(Clock::now() - passStart).count() / static_cast<double>(state.iterations());
  const int n = static_cast<int>(state.range(0));
  const double goal = n >= 100000 ? kwimp::bench::kTreeRebuild100kMillis : kwimp::bench::kTreeRebuild10kMillis;
  if (n == 10000 || n == 100000)
    kwimp::bench::ReportRow("tree rebuild from the store, " + std::to_string(n) + " macros",
                            kwimp::bench::Fixed(rebuild * 1000, "ms"), "name-key pass " + kwimp::bench::Fixed(pass * 1000, "ms"),
                            rebuild / pass, "< " + kwimp::bench::Fixed(goal, "ms", 0), rebuild * 1000 < goal);
}
BENCHMARK(BM_RebuildTreeFromStore)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
