// Typing into the IDE and following it while idle, on a private Xvfb + openbox with the
// stand-in IDE (tests/fakeide) in front.
//
// Typing: a 2,000-character mixed text through our XTest keyboard (with no pace, at its default
// pace, which is full speed for a native program such as the stand-in, with and without the
// focus check of keys tied to the IDE, and at one key per 10 ms as for a target under Wine),
// through `xdotool type --delay 0` and as a raw XTest burst (the yardsticks, measured in the same
// run); each timed from the start until the stand-in has logged the last character, the
// full-speed cases as the median of several deliveries. The logged text is compared with the
// input. Goals: at least 5 times xdotool's rate and 0.8 times the burst's, nothing lost or
// reordered. The fixed 10 ms pace is slow by design and shown for information only.
//
// Idle tracking: IdeTracker::Tick every half second, as the main window does, for
// $KWIMP_BENCH_SECONDS seconds (60 unless set); the process's CPU time (user + system) as a
// share of one core. Goal: under 0.5 %.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/goals.h"
#include "bench/report.h"
#include "bench/xtest_burst.h"
#include "platform/conversation.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/text.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_window_system.h"
#include "playback/tracking/ide_tracking.h"
#include "playback/tracking/stand_ins.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using kwimp::testing::ChildProcess;
using kwimp::testing::Eventually;
using kwimp::window_system::kNoWindow;
using kwimp::window_system::WindowHandle;

constexpr std::size_t kTextLength = 2000;
constexpr double kRateGoal = kwimp::bench::kTypingVsXdotool;
constexpr double kIdleCpuGoal = kwimp::bench::kIdleCpuPercent;
constexpr auto kStall = 3s;              // no further key for this long: the rest is lost
constexpr auto kTickInterval = 500ms;    // the main window's timer
constexpr char kIdeTitle[] = "Clarion for Windows (BENCH.APP)";
constexpr char kMainTitle[] = "Kwimp on Clarion Source !";

// What the summary after the table says, in the order the cases ran.
std::vector<std::string> summary;

void Note(const std::string& line) { summary.push_back(line); }

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// ---------------------------------------------------------------------------------------------
// The text and what came of it

// Text as a program holds it: words in both cases, digits, punctuation with every kind of
// bracket, blanks, line breaks and letters the US layout lacks (typed through remapped keys).
std::u32string MixedText() {
  static constexpr std::u32string_view kPools[] = {
      U"abcdefghijklmnopqrstuvwxyz", U"ABCDEFGHIJKLMNOPQRSTUVWXYZ", U"0123456789",
      U"()[]{}!@#$%^&*-_=+;:'\",.<>/?\\|`~", U" ", U"\n", U"\u00E9\u00FC\u20AC\u00C4\u00DF"};
  static constexpr int kPercent[] = {50, 10, 8, 12, 14, 3, 3};
  std::u32string text = U"Mixed (text) [with] {braces}! @home #1 \u00E9 \u00FC \u20AC\n";
  std::mt19937 random(20261220);
  while (text.size() < kTextLength) {
    int roll = static_cast<int>(random() % 100);
    std::size_t pool = 0;
    while (roll >= kPercent[pool]) roll -= kPercent[pool++];
    text += kPools[pool][random() % kPools[pool].size()];
  }
  return text;
}

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) kwimp::text::AppendUtf8(out, c);
  return out;
}

// The text one logged key produced. Each key has a line of its own ("keysym<TAB>text<TAB>
// modifiers"), so a field of a lone backslash is that character and longer ones starting with
// a backslash are escapes. Return and Linefeed are both line breaks: xdotool types a newline as
// Linefeed.
std::string ProducedText(const std::string& field) {
  if (field.size() < 2 || field[0] != '\\') return field;
  switch (field[1]) {
    case 'r': return "\n";
    case 't': return "\t";
    case 'b': return "\b";
    case 'e': return "\x1B";
    case 'x': return std::string(1, static_cast<char>(std::strtoul(field.c_str() + 2, nullptr, 16)));
    default: return field;
  }
}

// What the stand-in logged after the moment this reader was made.
class KeyLog {
 public:
  explicit KeyLog(std::string path) : path_(std::move(path)) {
    std::error_code error;
    offset_ = std::filesystem::file_size(path_, error);
    if (error) offset_ = 0;
  }

  // Appends the characters of the keys logged since the last call.
  void ReadNew(std::u32string& produced) {
    std::ifstream in(path_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset_));
    const std::string fresh{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t complete = fresh.rfind('\n');
    if (complete == std::string::npos) return;
    offset_ += complete + 1;
    std::istringstream lines(fresh.substr(0, complete + 1));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t start = line.find('\t');
      if (start == std::string::npos) continue;
      const std::string text = ProducedText(line.substr(start + 1, line.find('\t', start + 1) - start - 1));
      for (std::size_t i = 0; i < text.size();)
        if (const auto c = kwimp::text::NextCodePoint(text, i)) produced += *c;
    }
  }

 private:
  std::string path_;
  std::uintmax_t offset_ = 0;
};

// Characters missing altogether, characters that arrived but out of place, and characters that
// were never typed (a key read through the wrong mapping is one missing and one extra).
struct Faults {
  std::size_t lost = 0, reordered = 0, extra = 0;
  std::u32string missing;  // the lost characters, in code point order
  bool None() const { return lost == 0 && reordered == 0 && extra == 0; }
};

std::size_t LongestCommonSubsequence(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> previous(b.size() + 1), row(b.size() + 1);
  for (char32_t ca : a) {
    for (std::size_t j = 0; j < b.size(); ++j)
      row[j + 1] = ca == b[j] ? previous[j] + 1 : std::max(previous[j + 1], row[j]);
    std::swap(previous, row);
  }
  return previous[b.size()];
}

Faults Compare(const std::u32string& input, const std::u32string& produced) {
  std::map<char32_t, long> balance;
  for (char32_t c : input) ++balance[c];
  for (char32_t c : produced) --balance[c];
  Faults f;
  for (const auto& [c, n] : balance) {
    (n > 0 ? f.lost : f.extra) += static_cast<std::size_t>(std::labs(n));
    if (n > 0) f.missing.append(static_cast<std::size_t>(n), c);
  }
  // Every input character outside the longest common subsequence that is not lost came out of order.
  f.reordered = input.size() - LongestCommonSubsequence(input, produced) - f.lost;
  return f;
}

// ---------------------------------------------------------------------------------------------
// The desktop all cases share

class Desktop {
 public:
  Desktop() {
    // The stand-ins offer the IDE's service under a name that is one per user: this folder
    // keeps them from other programs, and theirs from us.
    setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    if (const std::string missing = kwimp::testing::XSession::MissingPrograms(); !missing.empty()) {
      error_ = "needs " + missing + " (not installed)";
      return;
    }
    session_ = std::make_unique<kwimp::testing::XSession>();
    if (!session_->Started()) {
      error_ = session_->Error();
      return;
    }
    windows_ = std::make_unique<kwimp::x11::X11WindowSystem>(Display());
    probe_ = std::make_unique<kwimp::testing::XProbe>(Display());
    ide_ = StartWindow(ideProcess_, {"--title", kIdeTitle, "--log", log_});
    if (ide_ == kNoWindow) error_ = "the stand-in IDE did not appear";
  }

  const std::string& Error() const { return error_; }
  const std::string& Display() const { return session_->Display(); }
  const std::string& Log() const { return log_; }
  WindowHandle Ide() const { return ide_; }

  // Starts a stand-in window titled by `args` ("--title", TITLE, ...) and waits for its frame.
  WindowHandle StartWindow(ChildProcess& process, std::vector<std::string> args) {
    const std::string title = args.at(1);
    args.insert(args.begin(), KWIMP_FAKEIDE);
    process = ChildProcess(args);
    WindowHandle frame = kNoWindow;
    Eventually([&] {
      for (WindowHandle w : windows_->TopLevelWindows())
        if (windows_->Title(w) == title) frame = w;
      return frame != kNoWindow;
    });
    return frame;
  }

  // Brings the stand-in IDE to the front and waits until it has the keyboard focus.
  bool FocusIde() {
    windows_->Activate(ide_);
    return Eventually([&] { return windows_->Foreground() == ide_ && probe_->FocusWindow() == ide_; });
  }

 private:
  kwimp::testing::TempDir dir_;
  std::string log_ = dir_.File("keys.log");
  std::string error_;
  std::unique_ptr<kwimp::testing::XSession> session_;
  std::unique_ptr<kwimp::x11::X11WindowSystem> windows_;
  std::unique_ptr<kwimp::testing::XProbe> probe_;
  ChildProcess ideProcess_;
  WindowHandle ide_ = kNoWindow;
};

// Started by the first case that needs it, stopped at exit.
Desktop* ReadyDesktop(benchmark::State& state) {
  static Desktop desktop;
  if (!desktop.Error().empty()) {
    state.SkipWithError(desktop.Error().c_str());
    return nullptr;
  }
  if (!desktop.FocusIde()) {
    state.SkipWithError("the stand-in IDE did not get the keyboard focus");
    return nullptr;
  }
  return &desktop;
}

// ---------------------------------------------------------------------------------------------
// Typing

struct Delivery {
  double seconds = 0;  // from the start until the last character arrived
  std::u32string produced;
};

// A full-speed delivery of the text takes a tenth of a second, and on a shared machine one such
// run varies by a factor of three from the next: those cases are timed this many times, each
// with a keyboard (or burst) of its own, and the median counts.
constexpr int kRounds = 15;

// Runs `type` and waits until the stand-in has logged `expected` characters, or nothing more
// has come for kStall.
Delivery TimeDelivery(const Desktop& desktop, std::size_t expected, const std::function<void()>& type) {
  KeyLog log(desktop.Log());
  Delivery d;
  const auto start = Clock::now();
  auto last = start;
  type();
  while (d.produced.size() < expected && Clock::now() - last < kStall) {
    std::this_thread::sleep_for(1ms);
    const std::size_t before = d.produced.size();
    log.ReadNew(d.produced);
    if (d.produced.size() != before) last = Clock::now();
  }
  d.seconds = std::chrono::duration<double>(last - start).count();
  return d;
}

// The deliveries of one case, in the order made.
struct Rounds {
  std::vector<Delivery> deliveries;

  // By time; of an even number, the slower of the middle two.
  const Delivery& Median() const {
    std::vector<const Delivery*> sorted;
    for (const Delivery& d : deliveries) sorted.push_back(&d);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->seconds < b->seconds; });
    return *sorted[sorted.size() / 2];
  }
  // What went wrong in all of them together.
  Faults AllFaults(const std::u32string& input) const {
    Faults all;
    for (const Delivery& d : deliveries) {
      const Faults f = Compare(input, d.produced);
      all.lost += f.lost;
      all.reordered += f.reordered;
      all.extra += f.extra;
      if (all.missing.size() < 12) all.missing += f.missing;
    }
    return all;
  }
  bool AnyEmpty() const {
    return std::any_of(deliveries.begin(), deliveries.end(), [](const Delivery& d) { return d.produced.empty(); });
  }
};

std::optional<double> xdotoolRate;  // characters per second, the latest yardstick run
std::optional<double> unpacedRate;  // the same for our keyboard with no pace

// How a case stands against the raw burst.
enum class AgainstBurst {
  kYardstick,    // it is the burst
  kGoal,         // at full speed: held to the goal
  kInformation,  // at a fixed pace, slow by design: shown, not held to the goal
};

// Counters and a summary line for one typing case; its (median) rate, or nothing when a
// delivery brought no key at all.
// `bursts`: the burst's deliveries timed in turn with these, one before each.
std::optional<double> Report(benchmark::State& state, const char* name, const std::u32string& input,
                             const Rounds& rounds, AgainstBurst against, const Rounds* bursts = nullptr) {
  if (rounds.deliveries.empty() || rounds.AnyEmpty()) return std::nullopt;
  const Faults f = rounds.AllFaults(input);
  const double inputSize = static_cast<double>(input.size());
  const Delivery& median = rounds.Median();
  const double rate = inputSize / median.seconds;
  state.SetIterationTime(median.seconds);
  state.counters["chars_per_s"] = rate;
  state.counters["lost"] = static_cast<double>(f.lost);
  state.counters["reordered"] = static_cast<double>(f.reordered);
  state.counters["extra"] = static_cast<double>(f.extra);
  std::string line = Format("%-26s %6.0f chars/s in %6.3f s, lost %zu, reordered %zu, extra %zu", name, rate,
                            median.seconds, f.lost, f.reordered, f.extra);
  if (rounds.deliveries.size() > 1) {
    double fastest = 0, slowest = 0;
    for (const Delivery& d : rounds.deliveries) {
      const double r = inputSize / d.seconds;
      fastest = std::max(fastest, r);
      slowest = slowest == 0 ? r : std::min(slowest, r);
    }
    line += Format(" (median of %zu, %.0f to %.0f)", rounds.deliveries.size(), slowest, fastest);
  }
  if (!f.missing.empty()) line += " (missing: " + Utf8(f.missing.substr(0, 12)) + ")";
  if (against == AgainstBurst::kInformation) {
    Note(line + ", a fixed pace: for information, held to no goal");
  } else if (!xdotoolRate) {
    Note(line + ", the yardstick");
  } else {
    const double ratio = rate / *xdotoolRate;
    state.counters["x_xdotool"] = ratio;
    // Shown rounded down, so that a ratio just short of the goal does not read as the goal.
    Note(line + Format(", %.2fx xdotool: goal (%.0fx, nothing lost or reordered) ", std::floor(ratio * 100) / 100,
                       kRateGoal) +
         (ratio >= kRateGoal && f.None() ? "met" : "NOT MET"));
  }
  if (bursts && bursts->deliveries.size() == rounds.deliveries.size() && !bursts->AnyEmpty() &&
      against == AgainstBurst::kGoal) {
    // Each delivery against the burst just before it, so that a change of load between rounds
    // falls on both sides of a ratio alike; the median of those ratios counts.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < rounds.deliveries.size(); ++i)
      ratios.push_back(bursts->deliveries[i].seconds / rounds.deliveries[i].seconds);
    std::sort(ratios.begin(), ratios.end());
    const double ratio = ratios[ratios.size() / 2];
    const double burstRate = inputSize / bursts->Median().seconds;
    const bool met = ratio >= kwimp::bench::kTypingVsBurst && f.None();
    Note(Format("  %.2fx the raw XTest burst (median %.0f chars/s), timed in turn with it: goal (%.1fx, nothing "
                "lost or reordered) ",
                std::floor(ratio * 100) / 100, burstRate, kwimp::bench::kTypingVsBurst) +
         (met ? "met" : "NOT MET"));
    kwimp::bench::ReportRow(std::string("typing: ") + name, Format("%.0f chars/s, lost %zu", rate, f.lost),
                            Format("raw XTest burst %.0f chars/s", burstRate), ratio,
                            Format(">= %.1fx, 0 lost", kwimp::bench::kTypingVsBurst), met);
  }
  return rate;
}

void BM_TypeXdotool(benchmark::State& state) {
  Desktop* desktop = ReadyDesktop(state);
  if (!desktop) return;
  const std::u32string text = MixedText();
  for (auto _ : state) {
    ChildProcess xdotool;
    Rounds rounds;
    rounds.deliveries.push_back(TimeDelivery(*desktop, text.size(), [&] {
      xdotool = ChildProcess({"xdotool", "type", "--delay", "0", "--", Utf8(text)});
    }));
    xdotoolRate.reset();
    xdotoolRate = Report(state, "xdotool type --delay 0", text, rounds, AgainstBurst::kYardstick);
    if (!xdotoolRate) {
      state.SkipWithError("xdotool typed nothing (is it installed?)");
      break;
    }
  }
}
BENCHMARK(BM_TypeXdotool)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The yardstick for our keyboard: the same text through XTest with no checks, no pace and one
// flush. Characters the layout lacks get spare keycodes before the clock starts. Appends one
// delivery; false without a connection to the server.
bool TypeBurst(const Desktop& desktop, const std::u32string& text, Rounds& rounds) {
  kwimp::bench::XTestBurst burst(desktop.Display(), Utf8(text));
  if (!burst.Ready()) return false;
  std::this_thread::sleep_for(200ms);  // the stand-in reads the new mapping before the keys
  rounds.deliveries.push_back(TimeDelivery(desktop, text.size(), [&] { burst.Type(); }));
  return true;
}

void BM_TypeXTestBurst(benchmark::State& state) {
  Desktop* desktop = ReadyDesktop(state);
  if (!desktop) return;
  const std::u32string text = MixedText();
  for (auto _ : state) {
    Rounds rounds;
    for (int round = 0; round < kRounds && TypeBurst(*desktop, text, rounds); ++round) {
    }
    if (rounds.deliveries.empty()) {
      state.SkipWithError("no connection to the private X server");
      break;
    }
    if (!Report(state, "raw XTest burst", text, rounds, AgainstBurst::kYardstick)) {
      state.SkipWithError("the burst typed nothing");
      break;
    }
  }
}
BENCHMARK(BM_TypeXTestBurst)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// `pace` empty: the keyboard's own default, which is full speed for a native X program such as
// the stand-in and one key per 10 ms for a program under Wine. `tied`: the keys are for the
// stand-in IDE, as the palette's are, so the keyboard checks the focus on the way.
void BM_TypeX11Keyboard(benchmark::State& state, std::optional<std::chrono::microseconds> pace, const char* name,
                        bool tied) {
  Desktop* desktop = ReadyDesktop(state);
  if (!desktop) return;
  const std::u32string text = MixedText();
  const bool unpaced = pace == std::chrono::microseconds{0};
  // A fixed pace is slow by design, and one delivery of it takes long enough to be steady.
  const bool fixedPace = pace && pace->count() > 0;
  for (auto _ : state) {
    // At full speed every delivery follows one of the burst, so that both meet the same load.
    Rounds rounds, bursts;
    for (int round = 0; round < (fixedPace ? 1 : kRounds); ++round) {
      if (!fixedPace && !TypeBurst(*desktop, text, bursts)) break;
      const auto keyboard = pace ? std::make_unique<kwimp::x11::X11Keyboard>(desktop->Display(), *pace)
                                 : std::make_unique<kwimp::x11::X11Keyboard>(desktop->Display());
      if (!keyboard->Available()) break;
      if (tied) keyboard->SetTarget(desktop->Ide());
      rounds.deliveries.push_back(
          TimeDelivery(*desktop, text.size(), [&] { keyboard->InjectText(Utf8(text)); }));
      // The next delivery starts with the spare keycodes given back.
      keyboard->Await(10s);
    }
    if (rounds.deliveries.empty()) {
      state.SkipWithError("no XTest on the private X server");
      break;
    }
    const auto rate = Report(state, name, text, rounds,
                             fixedPace ? AgainstBurst::kInformation : AgainstBurst::kGoal, &bursts);
    if (!rate) {
      state.SkipWithError("nothing arrived");
      break;
    }
    if (unpaced) unpacedRate = rate;
    // Untied, the default pace differs from none only by a look at the focus window's class
    // when a run begins: a gap between the two is the machine's noise, not worth a line.
    if ((fixedPace || tied) && unpacedRate && *rate < 0.8 * *unpacedRate)
      Note(Format(fixedPace ? "  The pace holds it back: with no pace the same keyboard typed %.0f chars/s."
                            : "  The focus check holds it back: untied, with no pace, the keyboard typed %.0f chars/s.",
                  *unpacedRate));
  }
}
BENCHMARK_CAPTURE(BM_TypeX11Keyboard, zero_pace, std::chrono::microseconds{0}, "X11Keyboard, no pace", false)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeX11Keyboard, default_pace, std::nullopt, "X11Keyboard, default pace", false)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeX11Keyboard, default_pace_tied, std::nullopt,
                  "X11Keyboard, default pace, tied to the IDE", true)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// One key per 10 ms, the pace that a target under Wine takes without losing keys.
BENCHMARK_CAPTURE(BM_TypeX11Keyboard, wine_pace, std::chrono::microseconds{10000}, "X11Keyboard, 10 ms a key", false)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Idle tracking

std::chrono::duration<double> TrackingDuration() {
  constexpr double kDefault = 60;
  const char* value = std::getenv("KWIMP_BENCH_SECONDS");
  if (!value || !*value) return std::chrono::duration<double>(kDefault);
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  if (*end != '\0' || !(seconds > 0 && seconds <= 3600)) {
    std::fprintf(stderr, "KWIMP_BENCH_SECONDS=%s is not a number of seconds up to 3600; using %.0f\n", value,
                 kDefault);
    return std::chrono::duration<double>(kDefault);
  }
  return std::chrono::duration<double>(seconds);
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleTracking(benchmark::State& state) {
  Desktop* desktop = ReadyDesktop(state);
  if (!desktop) return;
  // The palette as a window of its own, so that the scan looks through its children as it must.
  ChildProcess paletteProcess;
  const WindowHandle palette = desktop->StartWindow(
      paletteProcess, {"--title", kMainTitle, "--class", "kwimp", "--no-service", "--child", "QWidget=tree"});
  if (palette == kNoWindow || !desktop->FocusIde()) {
    state.SkipWithError("the stand-in palette did not appear or the IDE did not come to the front");
    return;
  }
  kwimp::x11::X11WindowSystem windows(desktop->Display());
  kwimp::fake::MemoryClipboard clipboard;
  clipboard.text = "LOOP";
  kwimp::playback::StandInMainWindow main(palette, {300, 40, 150, 400});
  kwimp::playback::MemoryKindFile kinds({{2, "CLW", "Clarion Source", 300, 40, 150, 400, 0}});
  kwimp::store::KindRecord currentKind;
  kwimp::playback::IdeContext context;
  kwimp::playback::IdeTracker tracker(context, {windows, clipboard, main, kinds, currentKind,
                                                [] { return kwimp::conversation::IsOffered("ClarionWin"); }});
  const auto queueEmpty = [] { return true; };
  const auto duration = TrackingDuration();

  for (auto _ : state) {
    // The first tick finds the IDE and switches the kind; the ticks after it are the idle ones.
    tracker.Tick(queueEmpty);
    if (context.TargetWindow != desktop->Ide()) {
      state.SkipWithError("tracking did not find the stand-in IDE");
      break;
    }
    const double cpuBefore = CpuSeconds();
    const auto start = Clock::now();
    int ticks = 0;
    for (auto next = start + kTickInterval; next - start <= duration; next += kTickInterval, ++ticks) {
      std::this_thread::sleep_until(next);
      tracker.Tick(queueEmpty);
    }
    const double cpu = CpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (context.TargetWindow != desktop->Ide()) {
      state.SkipWithError("tracking lost the stand-in IDE on the way");
      break;
    }
    const double percent = 100 * cpu / wall;
    state.SetIterationTime(wall);
    state.counters["ticks"] = ticks;
    state.counters["cpu_ms_per_tick"] = 1000 * cpu / ticks;
    state.counters["cpu_percent_of_core"] = percent;
    Note(Format("Idle tracking: %.3f %% of one core over %.1f s", percent, wall) +
         Format(" (%d ticks, %.3f ms each): goal (under %.1f %%) ", ticks, 1000 * cpu / ticks, kIdleCpuGoal) +
         (percent < kIdleCpuGoal ? "met" : "NOT MET"));
    kwimp::bench::ReportRow("idle tracking, CPU of one core", Format("%.3f %%", percent), "-", percent / kIdleCpuGoal,
                            Format("< %.1f %%", kIdleCpuGoal), percent < kIdleCpuGoal);
  }
}
BENCHMARK(BM_IdleTracking)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!summary.empty()) std::printf("\nSummary (typing %zu characters into the stand-in IDE):\n", kTextLength);
  for (const auto& line : summary) std::printf("  %s\n", line.c_str());
  return 0;
}
