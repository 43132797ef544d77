#include "playback/queue/playback_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <variant>

#include "platform/fake/recording_keyboard.h"
#include "platform/fake/scripted_window_system.h"
#include "platform/text.h"

namespace kwimp::playback {
namespace {

// Any window will do for the tests without a window system: their keyboard checks none.
constexpr WindowHandle kIdeWindow = 42;


struct Recorder final : PlaybackTimer, PlaybackHost {
  void SetInterval(int h) override { log.push_back("timer " + std::to_string(h)); }
  void PostPlaybackNotice() override { log.push_back("notice"); }
  void PostTimerTick() override { log.push_back("tick posted"); }
  void SetStopEnabled(bool e) override { log.push_back(e ? "stop on" : "stop off"); }
  void SetTreeEnabled(bool e) override { log.push_back(e ? "tree on" : "tree off"); }
  void Beep() override { log.push_back("beep"); }
  void PlaySound() override { log.push_back("sound"); }
  void MakeForeground(WindowHandle w) override {
    foreground = w;
    log.push_back("front " + std::to_string(w));
  }
  WindowHandle foreground = window_system::kNoWindow;
  std::vector<std::string> log;
};

// A step that types one line per tick and pauses 30 after each, like "{WAIT:30}" between lines.
StepOutcome LineAtATime(stroke::PlaybackPiece& piece, keyboard::Keyboard& keyboard) {
  std::string& text = piece.text;
  const auto cr = text.find('\r');
  if (!text.empty()) keyboard.InjectText(text.substr(0, cr));
  if (cr == std::string::npos) return {};
  text = text.substr(cr + 1);
  return text.empty() ? StepOutcome{} : StepOutcome{false, 30, std::nullopt};
}

// The IDE (a frame with a dialog of its own and a second frame of the same process), another
// program, and a keyboard that applies its target rule to what is in front.
class Queue : public ::testing::Test {
 protected:
  Queue() {
    windows.SetProcess(kIde, 1);
    windows.SetProcess(kIdeSecondFrame, 1);
    windows.SetOwner(kIdeDialog, kIde);
    windows.SetProcess(kTerminal, 2);
    windows.foreground = kIde;
    r.foreground = kIde;
  }

  // The scan finds `window` (or, by default, whatever `target` holds then).
  TargetLookup Lookup() { return {[] {}, [this] { return target; }}; }
  static TargetLookup Found(WindowHandle window) { return {[] {}, [window] { return window; }}; }

  MacroSendSteps Steps() {
    MacroSendSteps s;
    s.selectedIsQualifyingMacro = [this] { return qualifying; };
    s.readSelectedMacro = [] { return true; };
    s.hasParameters = [this] { return parameters; };
    s.runParmsIn = [this] { return parmsOk; };
    s.strokes = [] { return std::string("a\rb  "); };
    return s;
  }
  std::vector<std::string> Take() { return std::exchange(r.log, {}); }

  std::string Front(WindowHandle w) { return "front " + std::to_string(w); }
  std::string Typed() {
    std::string out;
    for (const auto& a : keyboard.actions) out += std::get<fake::TextAction>(a).text + "|";
    return out;
  }

  fake::ScriptedWindowSystem windows;
  const WindowHandle kIde = windows.Add(window_system::kNoWindow, "ClaWinFrame", "Clarion for Windows (A.APP)");
  const WindowHandle kIdeDialog = windows.Add(window_system::kNoWindow, "ClaWinDialog", "Find");
  const WindowHandle kIdeSecondFrame = windows.Add(window_system::kNoWindow, "ClaWinFrame", "Clarion 4 (B.APP)");
  const WindowHandle kTerminal = windows.Add(window_system::kNoWindow, "XTerm", "A terminal");
  fake::RecordingKeyboard keyboard{&windows};
  Recorder r;
  PlaybackQueue queue{r, r, keyboard, [this](stroke::PlaybackPiece& p) { return LineAtATime(p, keyboard); }};
  WindowHandle target = kIde;
  bool qualifying = true, parameters = false, parmsOk = true;
};

TEST_F(Queue, FullCycleSetsTheIntervals) {
  queue.SendSelectedMacro(Lookup(), Steps(), {"<", ">", false});
  EXPECT_EQ(queue.Entries().front().piece.text, "<a\rb>");
  EXPECT_EQ(Take(), (std::vector<std::string>{"timer 0", "sound", "tree off", Front(kIde), "notice"}));
  queue.HandlePlaybackNotice(target);
  EXPECT_EQ(Take(), (std::vector<std::string>{"timer 50", Front(kIde), "stop on"}));
  queue.SendClipboard(Found(target), "clip\r\n  ", true);  // a second entry behind the first
  EXPECT_EQ(queue.Entries().back().piece.text, "clip");
  Take();
  queue.Tick(target);
  EXPECT_EQ(Take(), std::vector<std::string>{"timer 30"});
  queue.Tick(target);
  EXPECT_EQ(Take(), std::vector<std::string>{"timer 1"});  // between two entries
  queue.Tick(target);
  EXPECT_EQ(Take(), (std::vector<std::string>{"notice", "timer 50"}));
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(Typed(), "<a|b>|clip|");
  EXPECT_EQ(keyboard.target, window_system::kNoWindow) << "keys typed after playback are for any window";
  queue.HandlePlaybackNotice(target);
  EXPECT_EQ(Take(), (std::vector<std::string>{"stop off", "tree on"}));
}

TEST_F(Queue, RequestsThatQueueNothing) {
  target = window_system::kNoWindow;
  queue.SendSelectedMacro(Lookup(), Steps(), {});
  // The notice gives back the tree that a right-button send disabled.
  EXPECT_EQ(Take(), (std::vector<std::string>{"timer 50", "notice"}));
  for (const WindowHandle ide : {kIde, window_system::kNoWindow}) {
    target = ide;
    qualifying = false;
    queue.SendSelectedMacro(Lookup(), Steps(), {});
    EXPECT_EQ(Take(), (std::vector<std::string>{"timer 50", "beep", "notice"}));
  }
  target = kIde;
  qualifying = true;
  parameters = true;
  parmsOk = false;
  queue.SendClipboard(Found(kIde), "still typing", true);
  Take();
  queue.SendSelectedMacro(Lookup(), Steps(), {});  // a cancelled prompt stops what was still typing
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(Take(), (std::vector<std::string>{"timer 0", "timer 50", "notice", "tick posted"}));
}

TEST_F(Queue, TheClipboardGoesWhereTheScanFindsTheIde) {
  target = window_system::kNoWindow;
  // The target is the one the scan leaves, not the one before it.
  queue.SendClipboard({[this] { target = kIde; }, [this] { return target; }}, "x", true);
  EXPECT_EQ(queue.Entries().size(), 1u);
  EXPECT_EQ(r.foreground, kIde);
  queue.SendClipboard({[this] { target = window_system::kNoWindow; }, [this] { return target; }}, "y", true);
  EXPECT_EQ(queue.Entries().size(), 1u);
}

// A step that shows a box (MSG) runs the event loop, and the timer ticks in it: those ticks
// must not step the entry again, and a Stop in it must not free the entry under the step.
TEST(QueueReentry, TicksAndStopsInsideAStepWaitForIt) {
  for (const bool stopInside : {false, true}) {
    SCOPED_TRACE(stopInside ? "stop inside the step" : "tick inside the step");
    Recorder r;
    fake::RecordingKeyboard keyboard;
    PlaybackQueue* self = nullptr;
    int steps = 0;
    PlaybackQueue queue{r, r, keyboard, [&](stroke::PlaybackPiece& piece) {
                          ++steps;
                          self->Tick(kIdeWindow);  // the box's event loop
                          if (stopInside) self->Stop();
                          piece.text += " typed on";  // the step goes on with its entry
                          return StepOutcome{};
                        }};
    self = &queue;
    queue.SendClipboard({[] {}, [] { return kIdeWindow; }}, "one", true);
    queue.SendClipboard({[] {}, [] { return kIdeWindow; }}, "two", true);
    queue.Tick(kIdeWindow);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(queue.Entries().size(), stopInside ? 0u : 1u);
  }
}

TEST_F(Queue, StopDuringAPauseEmptiesTheQueueAndDropsTheKeysOnTheirWay) {
  queue.SendClipboard(Found(kIde), "one\rtwo\rthree", true);
  queue.SendClipboard(Found(kIde), "second entry", true);
  queue.Tick(kIde);
  ASSERT_EQ(Take().back(), "timer 30");  // pausing after the first line
  queue.Stop();
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(keyboard.drops, 1) << "keys already handed to the keyboard must not arrive after Stop";
  EXPECT_EQ(keyboard.target, window_system::kNoWindow);
  EXPECT_EQ(Take(), (std::vector<std::string>{"notice", "tick posted"}));  // the interval stays
  queue.Tick(kIde);
  EXPECT_TRUE(Take().empty());
}

// Keys go on while the IDE or a window of its own is in front, and stop at any other window:
// the keyboard refuses them, and the next tick stops the macro with a beep.
TEST_F(Queue, KeysGoOnInTheIdesOwnWindowsAndStopAtAnyOther) {
  struct Case {
    const char* what;
    WindowHandle inFront;
    bool goesOn;
  };
  const Case cases[] = {
      {"the IDE's own find dialog", kIdeDialog, true},
      {"another frame of the IDE's process", kIdeSecondFrame, true},
      {"another program", kTerminal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    queue.SendClipboard(Found(kIde), "one\rtwo\rthree", true);
    windows.foreground = kIde;
    queue.Tick(kIde);
    Take();
    EXPECT_EQ(keyboard.target, kIde);
    windows.foreground = c.inFront;
    queue.Tick(kIde);
    if (c.goesOn) {
      EXPECT_EQ(Take(), std::vector<std::string>{"timer 30"});
      EXPECT_EQ(keyboard.Result(), keyboard::Delivery::kDelivered);
      queue.Stop();
    } else {
      EXPECT_EQ(keyboard.Result(), keyboard::Delivery::kRefused);
      queue.Tick(kIde);
      EXPECT_TRUE(queue.Empty());
      // The refused step had its pause; the tick after it stops.
      EXPECT_EQ(Take(), (std::vector<std::string>{"timer 30", "beep", "notice", "tick posted"}));
      EXPECT_EQ(keyboard.Result(), keyboard::Delivery::kDelivered) << "the stop leaves the keyboard ready";
    }
    Take();
  }
  EXPECT_EQ(Typed(), "one|two|one|two|one|") << "no key of the third case reached the other program";
}

TEST_F(Queue, TheLastEntryLastsUntilItsKeysHaveArrived) {
  queue.SendClipboard(Found(kIde), "only line", true);
  queue.HandlePlaybackNotice(kIde);
  Take();
  keyboard.pending = true;  // typed at a slow pace: still arriving after the step
  queue.Tick(kIde);
  EXPECT_FALSE(queue.Empty()) << "Stop must still be able to drop the keys on their way";
  EXPECT_EQ(Take(), std::vector<std::string>{"timer 5"});
  queue.Tick(kIde);
  EXPECT_EQ(Take(), std::vector<std::string>{"timer 5"});
  keyboard.pending = false;
  queue.Tick(kIde);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(Take(), (std::vector<std::string>{"notice", "timer 50"}));
  EXPECT_EQ(Typed(), "only line|") << "waiting types nothing more";

  // A refusal while the last keys arrive still stops with a beep.
  queue.SendClipboard(Found(kIde), "only line", true);
  keyboard.pending = true;
  queue.Tick(kIde);
  keyboard.refused = true;
  Take();
  queue.Tick(kIde);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(Take(), (std::vector<std::string>{"beep", "notice", "tick posted"}));
}

// The Macro record buffer's four parameter fields, which each prompt overwrites.
TEST(QueueParameters, EachEntryTypesTheValuesItsOwnPromptGave) {
  Recorder r;
  fake::RecordingKeyboard keyboard;
  std::array<std::string, 4> buffer{"Customer", "", "", "Table"};
  std::vector<std::string> seen;
  PlaybackQueue queue{r, r, keyboard,
                      [&](stroke::PlaybackPiece& piece) {
                        seen.push_back(buffer[0] + "/" + buffer[3]);
                        return LineAtATime(piece, keyboard);
                      },
                      {&buffer[0], &buffer[1], &buffer[2], &buffer[3]}};
  std::string answer;
  MacroSendSteps steps;
  steps.selectedIsQualifyingMacro = [] { return true; };
  steps.readSelectedMacro = [&] {  // the read by name brings the labels back
    buffer = {"Customer", "", "", "Table"};
    return true;
  };
  steps.hasParameters = [] { return true; };
  steps.runParmsIn = [&] {
    buffer = {answer, "", "", answer + "s"};
    return true;
  };
  steps.strokes = [] { return std::string("a\rb\rc"); };
  const TargetLookup ide{[] {}, [] { return kIdeWindow; }};

  answer = "first";
  queue.SendSelectedMacro(ide, steps, {});
  queue.Tick(kIdeWindow);  // types a line and pauses
  answer = "second";
  queue.SendSelectedMacro(ide, steps, {});  // another prompt while the first macro pauses
  while (!queue.Empty()) queue.Tick(kIdeWindow);
  EXPECT_EQ(seen, (std::vector<std::string>{"first/firsts", "first/firsts", "first/firsts", "second/seconds",
                                            "second/seconds", "second/seconds"}));
  // Between steps the buffer holds what the last prompt left in it.
  EXPECT_EQ(buffer[0], "second");
}

// What reaches the IDE, however it was handed to the keyboard: texts joined, keys as <code>.
std::string Typed(const std::vector<fake::KeyboardAction>& actions) {
  std::string out;
  for (const auto& a : actions) {
    if (const auto* key = std::get_if<fake::KeyAction>(&a)) {
      out += "<" + std::to_string(key->code) + ">";
    } else {
      out += std::get<fake::TextAction>(a).text;
    }
  }
  return out;
}

// A clipboard or a macro longer than an entry holds is queued in pieces, and the real step types
// all of it exactly as it types the whole text.
TEST(QueuePieces, ALongTextIsTypedWholeInPieces) {
  std::string lines;
  for (int i = 0; i < 150; ++i) lines += "  IF x" + std::to_string(i) + "\r\n    y = {ENTER} \xC3\xA9\r\n";
  lines += "  " + std::string(2500, 'z') + "\r\nEND";  // a line longer than an entry
  struct Case {
    const char* name;
    std::function<void(PlaybackQueue&)> send;
    std::string whole;
  };
  MacroSendSteps steps;
  steps.selectedIsQualifyingMacro = steps.readSelectedMacro = [] { return true; };
  steps.hasParameters = [] { return false; };
  steps.strokes = [&] { return lines; };
  const TargetLookup ide{[] {}, [] { return kIdeWindow; }};
  const Case cases[] = {
      {"clipboard", [&](PlaybackQueue& q) { q.SendClipboard(ide, lines + "\r\n", true); }, lines},
      {"macro", [&](PlaybackQueue& q) { q.SendSelectedMacro(ide, steps, {"{HOMEKEY}", "  {ENTER}", true}); },
       "{HOMEKEY}" + lines + "  {ENTER}"},
  };
  stroke::KeyCodeTable keys;
  keys.Add("BSKEY", 8);
  keys.Add("HOMEKEY", 36);
  const stroke::Evaluate evaluate = [](std::string_view) { return expr::Result{}; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    fake::RecordingKeyboard keyboard;
    PlaybackQueue queue{r, r, keyboard, [&](stroke::PlaybackPiece& p) { return stroke::PlaybackStep(p, evaluate, keys, keyboard); }};
    c.send(queue);
    EXPECT_GT(queue.Entries().size(), 3u);
    for (const auto& e : queue.Entries()) EXPECT_LE(text::CharCount(e.piece.text), stroke::kPlaybackWidth);
    while (!queue.Empty()) queue.Tick(kIdeWindow);
    const std::string typed = Typed(keyboard.actions);

    keyboard.actions.clear();
    stroke::PlaybackPiece whole{c.whole, false, std::nullopt};
    EXPECT_TRUE(stroke::PlaybackStep(whole, evaluate, keys, keyboard).finished);
    EXPECT_EQ(typed, Typed(keyboard.actions));
    EXPECT_NE(typed.find("END"), std::string::npos);
  }
}

TEST_F(Queue, ARefusalStopsEveryEntryWithABeep) {
  queue.SendClipboard(Found(kIde), "one\rtwo", true);
  queue.SendClipboard(Found(kIde), "second entry", true);
  keyboard.refused = true;  // the keyboard found another window in front while delivering
  Take();
  queue.Tick(kIde);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(Take(), (std::vector<std::string>{"beep", "notice", "tick posted"}));
  EXPECT_EQ(Typed(), "") << "no step runs after a refusal";
}

TEST(PlaybackText, ClipboardLosesOneFinalLineBreak) {
  EXPECT_EQ(ClipboardPlaybackText("a\r\nb\r\n"), "a\r\nb");
  EXPECT_EQ(ClipboardPlaybackText("a\r\n\r\n"), "a\r\n");  // only one line break goes
  EXPECT_EQ(ClipboardPlaybackText(""), "");
  EXPECT_EQ(ClipboardPlaybackText("a\nb\n  "), "a\nb");  // from a program that ends lines with LF
  EXPECT_EQ(ClipboardPlaybackText("a\r"), "a");
  EXPECT_EQ(ClipboardPlaybackText("a  "), "a  ");
}

}  // namespace
}  // namespace kwimp::playback
