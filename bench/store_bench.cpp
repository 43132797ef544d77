// A pass in key order over the Macro file: one statement cursor stepped through the key, against
// the yardstick of a fresh seek after every record (what a pass does after each write).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "store/errors.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;
using kwimp::store::File;
using kwimp::store::Key;
using kwimp::store::Store;

// A data directory with `count` macros, made once per size.
fs::path Library(int count) {
  const fs::path dir = fs::temp_directory_path() / ("kwimp-bench-store-" + std::to_string(count));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Store store(dir);
  store.CreateLibraryFile(File::Macro);
  store.OpenFile(File::Macro);
  store.BeginTransaction(1, {File::Macro});
  for (int i = 0; i < count; ++i) {
    store.ClearRecord(File::Macro);
    store.Macro().id = i + 1;
    store.Macro().name = "Group " + std::to_string(i % 10) + "/Macro " + std::to_string(i * 7919 % count);
    store.Macro().strokes = "LOOP I# = 1 TO 10\r\n  \r\nEND";
    store.AddRecord(File::Macro);
  }
  store.Commit();
  return dir;
}

int Pass(Store& store, bool reseekEveryRecord) {
  int n = 0;
  store.SetToKey(Key::McrKeyName);
  while (store.ReadNext(File::Macro) == kwimp::store::kNoError) {
    ++n;
    if (reseekEveryRecord) store.ReleaseCursors();
  }
  return n;
}

void BM_KeyOrderPass(benchmark::State& state) {
  const fs::path dir = Library(static_cast<int>(state.range(0)));
  Store store(dir);
  store.OpenFile(File::Macro);
  const auto start = std::chrono::steady_clock::now();
  Pass(store, true);
  const double reseek = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double cursor = 0;
  int passes = 0;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Pass(store, false));
    cursor += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    ++passes;
  }
  state.counters["reseek_is_x_slower"] = reseek / (cursor / passes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  store.CloseFile(File::Macro);
  fs::remove_all(dir);
}
BENCHMARK(BM_KeyOrderPass)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
