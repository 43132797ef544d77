// The palette's search as the user types "loop counted" into it, one keystroke after another,
// over 10,000 macros: the supplied library's names and descriptions under 141 project branches.
// Beside each keystroke, the yardstick: a plain substring scan of the same names, already in
// lower case, which any filter has to make at the least. The slowest keystroke goes into the
// summary against its goal (bench/goals.h). Building the search once per tree rebuild is shown too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/goals.h"
#include "bench/report.h"
#include "mainwin/macro_search.h"
#include "platform/text.h"
#include "store/library_files.h"

namespace {

using namespace kwimp;
using Clock = std::chrono::steady_clock;

constexpr int kMacros = 10000;

struct Named {
  std::string name;
  std::string description;
};

// The supplied library, scaled: "Billing 12/Structures/LOOP/Counted" and so on.
const std::vector<Named>& Library() {
  static const std::vector<Named> library = [] {
    store::Library supplied;
    const auto errors = store::ReadLibrarySource(KWIMP_LIBRARY, supplied);
    if (!errors.empty() || supplied.macros.empty()) {
      std::fprintf(stderr, "bench_search: cannot read %s\n", KWIMP_LIBRARY);
      std::exit(1);
    }
    static const char* const kProjects[] = {"Billing", "Customers", "Inventory", "Payroll", "Reports", "Shipping"};
    std::vector<Named> out;
    for (int i = 0; static_cast<int>(out.size()) < kMacros; ++i) {
      const auto& m = supplied.macros[static_cast<std::size_t>(i) % supplied.macros.size()].record;
      const int project = i / static_cast<int>(supplied.macros.size());
      out.push_back({std::string(kProjects[project % 6]) + " " + std::to_string(project) + "/" + m.name, m.desc});
    }
    return out;
  }();
  return library;
}

std::vector<mainwin::SearchableMacro> Searchable() {
  std::vector<mainwin::SearchableMacro> out;
  int n = 0;
  for (const Named& m : Library()) out.push_back({m.name, m.description, ++n % 3 != 0});
  return out;
}

const std::vector<std::string> kKeystrokes = {"l",        "lo",        "loo",        "loop",        "loop ",
                                              "loop c",   "loop co",   "loop cou",   "loop coun",   "loop count",
                                              "loop counte", "loop counted", "lpcnt"};

std::map<std::string, double> searchSeconds, scanSeconds;

double PerIteration(Clock::time_point start, const benchmark::State& state) {
  return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
}

void BM_Search(benchmark::State& state, const std::string& typed) {
  const auto macros = Searchable();
  const mainwin::MacroSearch search(macros);
  std::size_t found = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    const auto result = search.Find(typed);
    found = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  searchSeconds[typed] = PerIteration(start, state);
  state.counters["found"] = static_cast<double>(found);
}

void BM_SubstringScan(benchmark::State& state, const std::string& typed) {
  std::vector<std::string> lowered;
  for (const Named& m : Library()) lowered.push_back(text::Lower(m.name));
  const std::string needle = text::Lower(typed);
  std::size_t found = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    std::vector<std::size_t> result;
    for (std::size_t i = 0; i < lowered.size(); ++i)
      if (lowered[i].find(needle) != std::string::npos) result.push_back(i);
    found = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  scanSeconds[typed] = PerIteration(start, state);
  state.counters["found"] = static_cast<double>(found);
}

void BM_BuildSearch(benchmark::State& state) {
  const auto macros = Searchable();
  for (auto _ : state) {
    const mainwin::MacroSearch search(macros);
    benchmark::DoNotOptimize(search.Size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& typed : kKeystrokes) {
    benchmark::RegisterBenchmark(("BM_Search/\"" + typed + "\"").c_str(), BM_Search, typed)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_SubstringScan/\"" + typed + "\"").c_str(), BM_SubstringScan, typed)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_BuildSearch", BM_BuildSearch)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // A filter that runs only part of the series reports nothing.
  if (searchSeconds.size() != kKeystrokes.size() || scanSeconds.size() != kKeystrokes.size()) return 0;
  const auto slowest = std::max_element(searchSeconds.begin(), searchSeconds.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
  const double millis = slowest->second * 1000;
  const double scanMillis = scanSeconds[slowest->first] * 1000;
  bench::ReportRow("search 10,000 macros, slowest keystroke (\"" + slowest->first + "\")",
                   bench::Fixed(millis, "ms", 2), "substring scan " + bench::Fixed(scanMillis, "ms", 2),
                   millis / scanMillis, "< " + bench::Fixed(bench::kSearch10kMillis, "ms", 0),
                   millis < bench::kSearch10kMillis);
  return 0;
}
