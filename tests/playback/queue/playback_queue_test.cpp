#include "playback/queue/playback_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <variant>

#include "platform/fake/recording_keyboard.h"
#include "platform/text.h"

namespace kwimp::playback {
namespace {

constexpr WindowHandle kIde = 42;
constexpr WindowHandle kTerminal = 7;

struct Recorder final : PlaybackTimer, PlaybackHost {
  void SetInterval(int h) override { log.push_back("timer " + std::to_string(h)); }
  void PostPlaybackNotice() override { log.push_back("notice"); }
  void PostTimerTick() override { log.push_back("tick posted"); }
  void SetStopEnabled(bool e) override { log.push_back(e ? "stop on" : "stop off"); }
  void SetTreeEnabled(bool e) override { log.push_back(e ? "tree on" : "tree off"); }
  void Beep() override { log.push_back("beep"); }
  void PlaySound() override { log.push_back("sound"); }
  WindowHandle Foreground() const override { return foreground; }
  void MakeForeground(WindowHandle w) override {
    foreground = w;
    log.push_back("front " + std::to_string(w));
  }
  WindowHandle foreground = kIde;
  std::vector<std::string> log;
};

// A step that types one line per tick and pauses 30 after each, like "{WAIT:30}" between lines.
StepOutcome LineAtATime(stroke::PlaybackPiece& piece) {
  std::string& text = piece.text;
  const auto cr = text.find('\r');
  if (cr == std::string::npos) return {};
  text = text.substr(cr + 1);
  return text.empty() ? StepOutcome{} : StepOutcome{false, 30, std::nullopt};
}

class Queue : public ::testing::Test {
 protected:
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

  Recorder r;
  PlaybackQueue queue{r, r, LineAtATime};
  WindowHandle target = kIde;
  bool qualifying = true, parameters = false, parmsOk = true;
};

TEST_F(Queue, FullCycleSetsTheIntervals) {
  queue.SendSelectedMacro(Lookup(), Steps(), {"<", ">", false});
  EXPECT_EQ(queue.Entries().front().piece.text, "<a\rb>");
  EXPECT_EQ(Take(), (std::vector<std::string>{"timer 0", "sound", "tree off", "front 42", "notice"}));
  queue.HandlePlaybackNotice(target);
  EXPECT_EQ(Take(), (std::vector<std::string>{"timer 50", "front 42", "stop on"}));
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

TEST_F(Queue, StopDuringAPauseEmptiesTheQueueAtOnce) {
  queue.SendClipboard(Found(kIde), "one\rtwo\rthree", true);
  queue.SendClipboard(Found(kIde), "second entry", true);
  queue.Tick(kIde);
  ASSERT_EQ(Take().back(), "timer 30");  // pausing after the first line
  queue.Stop();
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(Take(), (std::vector<std::string>{"notice", "tick posted"}));  // the interval stays
  queue.Tick(kIde);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Queue, SwitchingAwayFromTheIdeStopsTheMacro) {
  queue.SendClipboard(Found(kIde), "one\rtwo\rthree", true);
  queue.Tick(kIde);
  Take();
  r.foreground = kTerminal;
  queue.Tick(kIde);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(Take(), (std::vector<std::string>{"beep", "notice", "tick posted"}));
}

// The Macro record buffer's four parameter fields, which each prompt overwrites.
TEST(QueueParameters, EachEntryTypesTheValuesItsOwnPromptGave) {
  Recorder r;
  std::array<std::string, 4> buffer{"Customer", "", "", "Table"};
  std::vector<std::string> seen;
  PlaybackQueue queue{r, r,
                      [&](stroke::PlaybackPiece& piece) {
                        seen.push_back(buffer[0] + "/" + buffer[3]);
                        return LineAtATime(piece);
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
  const TargetLookup ide{[] {}, [] { return kIde; }};

  answer = "first";
  queue.SendSelectedMacro(ide, steps, {});
  queue.Tick(kIde);  // types a line and pauses
  answer = "second";
  queue.SendSelectedMacro(ide, steps, {});  // another prompt while the first macro pauses
  while (!queue.Empty()) queue.Tick(kIde);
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
  const TargetLookup ide{[] {}, [] { return kIde; }};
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
    PlaybackQueue queue{r, r, [&](stroke::PlaybackPiece& p) { return stroke::PlaybackStep(p, evaluate, keys, keyboard); }};
    c.send(queue);
    EXPECT_GT(queue.Entries().size(), 3u);
    for (const auto& e : queue.Entries()) EXPECT_LE(text::CharCount(e.piece.text), stroke::kPlaybackWidth);
    while (!queue.Empty()) queue.Tick(kIde);
    const std::string typed = Typed(keyboard.actions);

    keyboard.actions.clear();
    std::string whole = c.whole;
    EXPECT_TRUE(stroke::PlaybackStep(whole, evaluate, keys, keyboard).finished);
    EXPECT_EQ(typed, Typed(keyboard.actions));
    EXPECT_NE(typed.find("END"), std::string::npos);
  }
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
