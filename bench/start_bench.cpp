// Start time: from exec until the program's window is on the screen with its final title, with
// the stand-in IDE in front, on a private Xvfb + openbox. The palette (goal: under 150 ms) beside
// a plain Qt window, the yardstick, measured in the same run. The palette's title when it first
// appears tells whether its first frame already names the kind of the IDE's document.
//
// $KWIMP_BENCH_RUNS starts of each (10 unless set); medians and the fastest are printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/x11_window_system.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using kwimp::testing::ChildProcess;
using kwimp::testing::Eventually;
using kwimp::window_system::WindowHandle;
using Clock = std::chrono::steady_clock;

struct Start {
  double firstShownMs = 0;  // a window titled with the prefix is on the screen
  std::string firstTitle;
  double finalMs = 0;  // the window has its final title
};

class Desktop {
 public:
  explicit Desktop(const std::string& display) : probe_(display) {}

  // The first viewable top-level window whose title satisfies `wanted`, else kNoWindow.
  WindowHandle Shown(const std::function<bool(const std::string&)>& wanted, std::string* title = nullptr) {
    for (WindowHandle w : windows_.TopLevelWindows()) {
      if (!probe_.OnScreen(w)) continue;
      std::string t = windows_.Title(w);
      if (!wanted(t)) continue;
      if (title) *title = std::move(t);
      return w;
    }
    return kwimp::window_system::kNoWindow;
  }

  // Starts `argv` with `ide` in front and times it; the program is stopped again.
  std::optional<Start> Measure(WindowHandle ide, const std::vector<std::string>& argv, const std::string& prefix,
                               const std::string& finalTitle) {
    windows_.Activate(ide);
    if (!Eventually([&] { return windows_.Foreground() == ide; }, 5s)) return std::nullopt;
    const auto ms = [start = Clock::now()] {
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    ChildProcess program(argv);
    Start s;
    bool seen = false;
    while (ms() < 10000) {
      std::string title;
      if (Shown([&](const std::string& t) { return t.starts_with(prefix); }, &title) ==
          kwimp::window_system::kNoWindow)
        continue;
      if (!seen) {
        seen = true;
        s.firstShownMs = ms();
        s.firstTitle = title;
      }
      if (title == finalTitle) {
        s.finalMs = ms();
        break;
      }
    }
    program.Stop();
    Eventually([&] {
      return Shown([&](const std::string& t) { return t.starts_with(prefix); }) == kwimp::window_system::kNoWindow;
    }, 5s);
    if (s.finalMs == 0) return std::nullopt;
    return s;
  }

  WindowHandle WaitFor(const std::string& title) {
    WindowHandle found = kwimp::window_system::kNoWindow;
    Eventually([&] { return (found = Shown([&](const std::string& t) { return t == title; })) != 0; }, 20s);
    return found;
  }

 private:
  kwimp::x11::X11WindowSystem windows_;
  kwimp::testing::XProbe probe_;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

}  // namespace

int main() {
  if (const auto missing = kwimp::testing::XSession::MissingPrograms(); !missing.empty()) {
    std::printf("start: skipped, not installed: %s\n", missing.c_str());
    return 0;
  }
  kwimp::testing::XSession session;
  if (!session.Started()) {
    std::fprintf(stderr, "start: %s\n", session.Error().c_str());
    return 1;
  }
  kwimp::testing::TempDir dir;
  setenv("KWIMP_PROFILE_DIR", dir.path().c_str(), 1);
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const std::string data = dir.File("data");
  const std::string build = std::string(KWIMP_CLI) + " library build " KWIMP_SOURCE_DIR "/resources/library '" + data +
                            "' >/dev/null && " KWIMP_CLI " keys import " KWIMP_SOURCE_DIR "/resources/keycodes.clw '" +
                            data + "' >/dev/null 2>&1";  // the sample key file's notes are of no interest here
  if (std::system(build.c_str()) != 0) {
    std::fprintf(stderr, "start: the demo library could not be built\n");
    return 1;
  }
  const char* frameTitle = "Clarion for Windows (BENCH.APP)";
  ChildProcess ide({KWIMP_FAKEIDE, "--title", frameTitle, "--child", "ClaWin0400000_3=C:\\SRC\\MAIN.CLW", "--log",
                    "/dev/null"});
  Desktop desktop(session.Display());
  const WindowHandle ideWindow = desktop.WaitFor(frameTitle);
  if (ideWindow == kwimp::window_system::kNoWindow) {
    std::fprintf(stderr, "start: the stand-in IDE did not show its window\n");
    return 1;
  }
  const char* runsText = std::getenv("KWIMP_BENCH_RUNS");
  const int runs = runsText ? std::max(1, std::atoi(runsText)) : 10;

  std::vector<double> paletteShown, paletteFinal, plain;
  int firstFramesRight = 0;
  for (int i = 0; i < runs; ++i) {
    // Alternating, so both see the same state of the machine.
    const auto p = desktop.Measure(ideWindow, {KWIMP_PROGRAM, data}, "Kwimp ", "Kwimp on Clarion Source !");
    const auto q = desktop.Measure(ideWindow, {KWIMP_YARDSTICK}, "Plain Qt window", "Plain Qt window");
    if (!p || !q) {
      std::fprintf(stderr, "start: run %d did not show its window within 10 s\n", i + 1);
      return 1;
    }
    paletteShown.push_back(p->firstShownMs);
    paletteFinal.push_back(p->finalMs);
    firstFramesRight += p->firstTitle == "Kwimp on Clarion Source !";
    plain.push_back(q->finalMs);
  }
  std::printf("start, exec to the window on the screen with its final title, %d runs (median, fastest):\n", runs);
  std::printf("  palette over the stand-in IDE    %6.1f ms %6.1f ms  (goal: under 150 ms)\n", Median(paletteFinal),
              Fastest(paletteFinal));
  std::printf("  plain Qt window (yardstick)      %6.1f ms %6.1f ms\n", Median(plain), Fastest(plain));
  std::printf("  palette / plain window           %6.2f\n", Median(paletteFinal) / Median(plain));
  std::printf("  palette first on the screen      %6.1f ms, with the kind in its title in %d of %d runs\n",
              Median(paletteShown), firstFramesRight, runs);
  return 0;
}
