// kwimp-cli type: types a stroke text into the window in front through the real keyboard, with
// the palette's expansion, pauses and pace, and stops as soon as another window comes to the
// front, so that scripts and IDE tool menus can type macros without the palette.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "cli/command.h"
#include "cli/rule_sources.h"
#include "cli/stroke_run.h"
#include "platform/desktop.h"
#include "platform/file_name.h"
#include "platform/text.h"
#include "playback/stroke/playback_step.h"
#include "playback/tracking/editor_rules.h"
#include "store/errors.h"
#include "store/store.h"

namespace kwimp::cli {
namespace {

using namespace std::chrono_literals;
using window_system::WindowHandle;

constexpr int kStopped = 1;
// As long as the palette gives a window it has brought to the front.
constexpr auto kActivationWait = 2s;
// How often a pause looks whether the keyboard has refused the keys before it.
constexpr auto kPauseCheck = 100ms;

// Waits out a pause while the keys before it go on arriving; false once the keyboard refused
// them because another window came to the front.
bool WaitOut(const keyboard::Keyboard& keys, std::chrono::milliseconds pause) {
  const auto until = std::chrono::steady_clock::now() + pause;
  while (keys.Result() != keyboard::Delivery::kRefused) {
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return true;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kPauseCheck));
  }
  return false;
}

// Waits until every key has arrived or the keyboard refused the rest.
keyboard::Delivery Delivered(const keyboard::Keyboard& keys) {
  keyboard::Delivery d = keyboard::Delivery::kPending;
  while (d == keyboard::Delivery::kPending) d = keys.Await(kActivationWait);
  return d;
}

struct TypeOptions {
  std::optional<WindowHandle> window;
  std::optional<std::string> macro;
  RuleChoice rule;
};

int ParseWindow(const std::string& value, TypeOptions& o) {
  char* end = nullptr;
  const unsigned long long id = std::strtoull(value.c_str(), &end, 0);
  if (value.empty() || value[0] == '-' || *end != '\0' || id == 0)
    return Fail("--window wants a window id (decimal or 0x hexadecimal), not \"" + value + "\"");
  o.window = static_cast<WindowHandle>(id);
  return 0;
}

// The macro's strokes and, for each parameter --set leaves alone, its default value, as the
// parameter prompt offers it.
int LoadMacro(StrokeRun& run, const std::string& name) {
  if (!run.dataDir) return Fail("--macro needs --data DIR, the data directory that holds the macro");
  store::Store records(files::PathOf(*run.dataDir));
  if (records.OpenFile(store::File::Macro) != store::kNoError)
    return Fail("cannot open the Macro file in \"" + *run.dataDir + "\": " + records.Error());
  records.Macro().name = name;
  if (records.GetByKey(store::Key::McrKeyName) != store::kNoError) return Fail("no macro is named \"" + name + "\"");
  const store::MacroRecord& m = records.Macro();
  const std::string* defaults[] = {&m.default1, &m.default2, &m.default3, &m.default4};
  for (int i = 0; i < 4; ++i) {
    const std::string parm = "PARM" + std::to_string(i + 1);
    if (!run.values.contains(parm)) run.values[parm] = *defaults[i];
  }
  run.text = std::string(text::TrimRight(m.strokes));
  return 0;
}

// The window the keys go to, in front; kNoWindow after a message when there is none.
WindowHandle Target(window_system::WindowSystem& windows, const TypeOptions& o) {
  if (!o.window) {
    const WindowHandle front = windows.Foreground();
    if (front == window_system::kNoWindow) std::fprintf(stderr, "kwimp-cli type: no window is in front\n");
    return front;
  }
  const WindowHandle w = *o.window;
  if (!windows.Activate(w)) {
    std::fprintf(stderr, "kwimp-cli type: there is no window %#llx\n", static_cast<unsigned long long>(w));
    return window_system::kNoWindow;
  }
  const auto until = std::chrono::steady_clock::now() + kActivationWait;
  while (windows.Foreground() != w) {
    if (std::chrono::steady_clock::now() > until) {
      std::fprintf(stderr, "kwimp-cli type: window %#llx did not come to the front\n",
                   static_cast<unsigned long long>(w));
      return window_system::kNoWindow;
    }
    std::this_thread::sleep_for(10ms);
  }
  return w;
}

int Type(const Arguments& args) {
  StrokeRun run;
  TypeOptions o;
  ExtraOptions extra = RuleOptions(o.rule);
  extra.emplace("--window", [&o](const std::string& v) { return ParseWindow(v, o); });
  extra.emplace("--macro", [&o](const std::string& v) { o.macro = v; return 0; });
  if (const int rc = ParseStrokeOptions(args, run, extra, true)) return rc;
  if (o.macro && run.text) return Fail("give either a text or --macro, not both");
  if (o.macro) {
    if (const int rc = LoadMacro(run, *o.macro)) return rc;
  } else if (!run.text) {
    return Fail("the text is missing");
  }

  const auto desktop = desktop::OpenDesktop();
  if (const std::string fault = desktop->KeyboardFault(); !fault.empty()) {
    std::fprintf(stderr, "kwimp-cli type: %s\n", fault.c_str());
    return kStopped;
  }
  window_system::WindowSystem& windows = desktop->Windows();
  keyboard::Keyboard& keys = desktop->Keys();
  const WindowHandle target = Target(windows, o);
  if (target == window_system::kNoWindow) return kStopped;
  playback::EditorTraits traits;
  const playback::WindowFacts front = playback::FactsOf(windows, target);
  if (const int rc = ChooseTraits(o.rule, run.dataDir, &front, traits)) return rc;

  const bool ownTitle = !run.title.empty();
  StrokeEvaluator evaluator(run, [&] { return ownTitle ? run.title : windows.Title(windows.Foreground()); });
  const stroke::Evaluate evaluate = evaluator.AsFunction();
  // The keyboard's own guard: keys go on while the target or a window of its application (one
  // of its dialogs) is in front, and are refused once another window has been in front too long.
  keys.SetTarget(target);
  keys.SetPace(traits.pace);
  stroke::PlaybackPiece entry{stroke::PlaybackText(run.prefix, *run.text, run.suffix), false, std::nullopt};
  for (;;) {
    const stroke::StepOutcome outcome = stroke::PlaybackStep(entry, evaluate, run.keys, keys, traits.lines);
    if (outcome.finished || !WaitOut(keys, std::chrono::milliseconds(10 * outcome.pause))) break;
  }
  if (Delivered(keys) != keyboard::Delivery::kDelivered) {
    std::fprintf(stderr, "kwimp-cli type: stopped: another window came to the front; the rest is not typed\n");
    return kStopped;
  }
  return 0;
}

[[maybe_unused]] const bool registered = RegisterVerb(
    {"type", "type [OPTIONS] [--window ID] [--macro NAME] [--rule NAME] [--editors FILE] [TEXT]  type into the window in front", Type});

}  // namespace
}  // namespace kwimp::cli
