// The version-1 conversion of a large old file (10,000 macros) into the 50 macros of a library,
// ticked without a window. Each old macro is one transaction over the macro and link files, so
// the disk's commit time sets the pace; "per_record_ms" next to the window's tick of 10 ms says
// whether the timer or the disk is what the user waits for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "migration/convert.h"
#include "platform/fake/recording_sound.h"
#include "platform/fake/scripted_message_box.h"
#include "store/errors.h"

namespace {

namespace fs = std::filesystem;
using kwimp::store::File;

fs::path Library(int oldMacros) {
  const fs::path dir = fs::temp_directory_path() / "kwimp-bench-convert";
  fs::remove_all(dir);
  fs::create_directories(dir);
  kwimp::store::Store store(dir);
  for (File f : {File::Kind, File::Macro, File::MacroKind, File::OldMacro}) {
    store.CreateLibraryFile(f);
    store.OpenFile(f);
  }
  for (int i = 1; i <= 50; ++i) {
    store.ClearRecord(File::Macro);
    store.Macro().id = i;
    store.Macro().name = "Source/Shipped " + std::to_string(i);
    store.AddRecord(File::Macro);
  }
  store.BeginTransaction(1, {File::OldMacro});
  for (int i = 1; i <= oldMacros; ++i) {
    store.OldMacro() = {"Old" + std::to_string(i), "An old macro", "LOOP I# = 1 TO {A1}\r\n  \r\nEND"};
    store.AddRecord(File::OldMacro);
  }
  store.Commit();
  return dir;
}

void BM_ConvertTenThousand(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = Library(count);
    state.ResumeTiming();
    kwimp::store::Store store(dir);
    kwimp::fake::ScriptedMessageBox box;
    kwimp::fake::RecordingSound sound;
    kwimp::store::Session session(store, box, [](int) {});
    int ticks = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto done = kwimp::migration::Convert(session, box, sound, [&](kwimp::store::PassDriver& d, const std::string&) {
      if (d.Opened())
        while (d.Tick()) ++ticks;
      return 1;
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!done.removed || done.converted != count) state.SkipWithError("the conversion did not finish");
    state.counters["ticks"] = ticks + 1;
    state.counters["per_record_ms"] = seconds * 1000 / count;
  }
}
BENCHMARK(BM_ConvertTenThousand)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
