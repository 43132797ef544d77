#include "playback/queue/playback_queue.h"

#include <gtest/gtest.h>

#include "platform/fake/recording_keyboard.h"
#include "platform/fake/scripted_window_system.h"

namespace kwimp::playback {
namespace {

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
StepOutcome LineAtATime(std::string& text, keyboard::Keyboard& keyboard) {
  const auto cr = text.find('\r');
  if (!text.empty()) keyboard.InjectText(text.substr(0, cr));
  if (cr == std::string::npos) return {};
  text = text.substr(cr + 1);
  return text.empty() ? StepOutcome{} : StepOutcome{false, 30};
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
  PlaybackQueue queue{r, r, keyboard, [this](std::string& text) { return LineAtATime(text, keyboard); }};
  WindowHandle target = kIde;
  bool qualifying = true, parameters = false, parmsOk = true;
};

TEST_F(Queue, FullCycleSetsTheIntervals) {
  queue.SendSelectedMacro(Lookup(), Steps(), {"<", ">", false});
  EXPECT_EQ(queue.Entries().front(), "<a\rb>");
  EXPECT_EQ(Take(), (std::vector<std::string>{"timer 0", "sound", "tree off", Front(kIde), "notice"}));
  queue.HandlePlaybackNotice(target);
  EXPECT_EQ(Take(), (std::vector<std::string>{"timer 50", Front(kIde), "stop on"}));
  queue.SendClipboard(Found(target), "clip\r\n  ", true);  // a second entry behind the first
  EXPECT_EQ(queue.Entries().back(), "clip");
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
  EXPECT_EQ(Take(), std::vector<std::string>{"timer 50"});
  target = kIde;
  qualifying = false;
  queue.SendSelectedMacro(Lookup(), Steps(), {});
  EXPECT_EQ(Take(), (std::vector<std::string>{"timer 50", "beep", "notice"}));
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
}

}  // namespace
}  // namespace kwimp::playback
