// Passes over the Macro file.
// - Key order: one statement cursor stepped through the key, against the yardstick of a fresh
//   seek after every record (what a pass does after each write).
// - Name order with one keyed link lookup per macro (whether it qualifies for the current kind),
//   in records per second next to a plain SELECT over the same table, read through sqlite3 on
//   the same file in the same run, both with a warm page cache. Goal (bench/goals.h): within 2x
//   of the plain select ("x_plain") at every size, which also makes the pass linear. The pass
//   alone is shown beside it ("without_lookups_x_plain"), so that the share of each is seen.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/goals.h"
#include "bench/report.h"
#include "store/errors.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;
using kwimp::store::File;
using kwimp::store::Key;
using kwimp::store::Store;

constexpr int kCurrentKind = 2;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A data directory with `count` macros, every third one linked to the current kind and every
// one to another kind, made once per size.
fs::path Library(int count) {
  const fs::path dir = fs::temp_directory_path() / ("kwimp-bench-store-" + std::to_string(count));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Store store(dir);
  for (File f : {File::Macro, File::MacroKind}) {
    store.CreateLibraryFile(f);
    store.OpenFile(f);
  }
  store.BeginTransaction(1, {File::Macro, File::MacroKind});
  for (int i = 0; i < count; ++i) {
    store.ClearRecord(File::Macro);
    store.Macro().id = i + 1;
    store.Macro().name = "Group " + std::to_string(i % 10) + "/Macro " + std::to_string(i * 7919 % count);
    store.Macro().strokes = "LOOP I# = 1 TO 10\r\n  \r\nEND";
    store.AddRecord(File::Macro);
    if (i % 3 == 0) {
      store.MacroKind() = {kCurrentKind, i + 1};
      store.AddRecord(File::MacroKind);
    }
    store.MacroKind() = {kCurrentKind + 1, i + 1};
    store.AddRecord(File::MacroKind);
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
  const auto start = Clock::now();
  Pass(store, true);
  const double reseek = Seconds(Clock::now() - start);
  double cursor = 0;
  int passes = 0;
  for (auto _ : state) {
    const auto t = Clock::now();
    benchmark::DoNotOptimize(Pass(store, false));
    cursor += Seconds(Clock::now() - t);
    ++passes;
  }
  state.counters["reseek_is_x_slower"] = reseek / (cursor / passes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  store.CloseFile(File::Macro);
  fs::remove_all(dir);
}
BENCHMARK(BM_KeyOrderPass)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The macro tree's reading: every macro in name order, and for each the link to the current kind
// looked up by MacroKindKey. Returns how many qualify.
int NameOrderPassWithLinks(Store& store) {
  int linked = 0;
  store.SetToKey(Key::McrKeyName);
  while (store.ReadNext(File::Macro) == kwimp::store::kNoError) {
    store.MacroKind() = {kCurrentKind, store.Macro().id};
    if (store.GetByKey(Key::MacroKindKey) == kwimp::store::kNoError) ++linked;
  }
  return linked;
}

// Every row of the Macro table in the table's own order, each column read once: what SQLite
// does at least for any reading of all the records.
int PlainSelect(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT * FROM rec", -1, &s, nullptr) != SQLITE_OK) return -1;
  int rows = 0;
  const int columns = sqlite3_column_count(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    ++rows;
  }
  sqlite3_finalize(s);
  return rows;
}

// Records per second of the plain select, over enough rounds to take at least 0.2 s.
double PlainSelectRate(const fs::path& file, int count) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  PlainSelect(db);  // warm the page cache as the store's passes are
  double seconds = 0;
  long records = 0;
  while (seconds < 0.2) {
    const auto t = Clock::now();
    const int rows = PlainSelect(db);
    seconds += Seconds(Clock::now() - t);
    if (rows != count) {
      sqlite3_close(db);
      return 0;
    }
    records += rows;
  }
  sqlite3_close(db);
  return static_cast<double>(records) / seconds;
}

void BM_NameOrderPassWithLinkLookups(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const fs::path dir = Library(count);
  Store store(dir);
  store.OpenFile(File::Macro);
  store.OpenFile(File::MacroKind);
  const int expected = (count + 2) / 3;
  NameOrderPassWithLinks(store);  // warm the page cache, as for the plain select
  double seconds = 0;
  for (auto _ : state) {
    const auto t = Clock::now();
    const int linked = NameOrderPassWithLinks(store);
    seconds += Seconds(Clock::now() - t);
    if (linked != expected) state.SkipWithError("the pass found the wrong number of links");
  }
  const double passRate = static_cast<double>(state.iterations()) * count / seconds;
  const double plainRate = PlainSelectRate(store.PathOf(File::Macro), count);
  if (plainRate == 0) state.SkipWithError("the plain select did not read every record");
  // The same pass without the lookups, to tell the two costs apart.
  double bare = 0;
  long bareRecords = 0;
  while (bare < 0.2) {
    const auto t = Clock::now();
    bareRecords += Pass(store, false);
    bare += Seconds(Clock::now() - t);
  }
  state.counters["records_per_s"] = passRate;
  state.counters["plain_select_per_s"] = plainRate;
  state.counters["x_plain"] = plainRate / passRate;
  state.counters["without_lookups_x_plain"] = plainRate / (static_cast<double>(bareRecords) / bare);
  const double ratio = plainRate / passRate;
  kwimp::bench::ReportRow("name-order pass + link lookups, " + std::to_string(count) + " macros",
                          kwimp::bench::Fixed(passRate / 1000, "k rec/s", 0),
                          "plain SELECT " + kwimp::bench::Fixed(plainRate / 1000, "k rec/s", 0), ratio,
                          "<= " + kwimp::bench::Fixed(kwimp::bench::kPassVsPlainSelect, "x", 0),
                          ratio <= kwimp::bench::kPassVsPlainSelect);
  state.SetComplexityN(count);
  store.CloseFile(File::MacroKind);
  store.CloseFile(File::Macro);
  fs::remove_all(dir);
}
BENCHMARK(BM_NameOrderPassWithLinkLookups)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
