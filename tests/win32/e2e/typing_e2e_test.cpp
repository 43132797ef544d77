// The whole road of a macro on Windows, without the palette's window: the foreground scan finds
// the stand-in IDE and its document's kind in the record store, the playback queue sends the
// macro, and its steps type it through SendInput into the stand-in, whose editor indents new
// lines as the IDE's does. The editor must then hold the code laid out as the macro writes it,
// relative to the column the caret was in.
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fake/scripted_message_box.h"
#include "playback/expr/evaluator.h"
#include "playback/queue/playback_queue.h"
#include "playback/stroke/keycode_source.h"
#include "playback/stroke/stroke_names.h"
#include "playback/tracking/context_values.h"
#include "tests/support/text_lines.h"
#include "tests/win32/e2e/tracking_fixture.h"

namespace kwimp::testing {
namespace {

using namespace std::chrono_literals;
using window_system::WindowHandle;

constexpr char kTitle[] = "Clarion for Windows (MYAPP.APP)";
// The usual suffix: the queue keeps the entry until its keys have arrived.
constexpr char kSuffix[] = "{WAIT:50}";

// The main window's part in playback: its timer and the events it posts to itself.
struct MainLoop final : playback::PlaybackTimer, playback::PlaybackHost {
  explicit MainLoop(window_system::WindowSystem& w) : windows(w) {}
  void SetInterval(int hundredths) override { interval = hundredths; }
  void PostPlaybackNotice() override { notice = true; }
  void PostTimerTick() override {}
  void SetStopEnabled(bool) override {}
  void SetTreeEnabled(bool) override {}
  void Beep() override { ++beeps; }
  void PlaySound() override {}
  void MakeForeground(WindowHandle w) override { windows.Activate(w); }

  window_system::WindowSystem& windows;
  int interval = playback::kNormalInterval;
  bool notice = false;
  int beeps = 0;
};

struct TypingCase {
  const char* name;
  const char* before;  // the editor's text, the caret at its end
  const char* strokes;
  std::vector<std::string> layout;  // the editor's lines afterwards, without trailing blanks
  friend void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }
};

class MacroTyping : public TrackingTest, public ::testing::WithParamInterface<TypingCase> {
 protected:
  void SetUp() override {
    TrackingTest::SetUp();
    std::string error;
    const auto source = stroke::ReadKeyCodeFile(WindowsFileName(KWIMP_SOURCE_DIR "/resources/keycodes.clw"), error);
    ASSERT_TRUE(source) << error;
    keys = stroke::KeyCodeTable(source->keys);
    stroke::StrokeValues values;
    playback::BindContextValues(values, ctx);
    stroke::BindStrokeNames(evaluator, values,
                            {clipboard, box, [this] { return windows.Title(windows.Foreground()); }, {}});
  }

  // Sends the macro as the palette's button does and runs the main window's ticks until the
  // queue is done; false when it does not finish.
  bool Send(const std::string& strokes) {
    playback::MacroSendSteps steps;
    steps.selectedIsQualifyingMacro = [] { return true; };
    steps.readSelectedMacro = [] { return true; };
    steps.hasParameters = [] { return false; };
    steps.runParmsIn = [] { return true; };
    steps.strokes = [&] { return strokes; };
    queue.SendSelectedMacro({[this] { tracker.ScanForeground(true); }, [this] { return ctx.TargetWindow; }}, steps,
                            {"", kSuffix, true});
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < giveUp) {
      if (std::exchange(loop.notice, false)) queue.HandlePlaybackNotice(ctx.TargetWindow);
      if (queue.Empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10 * std::max(loop.interval, 1)));
      queue.Tick(ctx.TargetWindow);
    }
    return false;
  }

  stroke::KeyCodeTable keys;
  fake::ScriptedMessageBox box;
  expr::Evaluator evaluator;
  MainLoop loop{windows};
  playback::PlaybackQueue queue{loop, loop, desktop->Keys(), [this](stroke::PlaybackPiece& piece) {
                                  return stroke::PlaybackStep(
                                      piece, [this](std::string_view e) { return evaluator.Evaluate(e); }, keys,
                                      desktop->Keys());
                                }};
};

TEST_P(MacroTyping, TheEditorHoldsTheMacrosLayout) {
  const TypingCase& c = GetParam();
  auto ide = Start({"--title", kTitle, "--child", "ClaWin0400000_3=C:\\SRC\\MAIN.CLW"});
  ASSERT_EQ(InFront(kTitle), ide->Frame());
  ide->Control(std::string("text=") + c.before + "\n");
  ASSERT_EQ(ide->Text(), c.before);

  ASSERT_TRUE(Send(c.strokes)) << "the queue did not finish";
  EXPECT_EQ(ctx.CurrentKindId, 2) << "the scan did not find the document's kind";
  EXPECT_EQ(loop.beeps, 0) << "the keys were refused";
  const std::string typed = ide->Text();
  EXPECT_EQ(WithoutTrailingBlanks(SplitLines(typed, "\n")), c.layout) << "typed:\n" << typed;
}

INSTANTIATE_TEST_SUITE_P(
    Macros, MacroTyping,
    ::testing::Values(
        TypingCase{"FromTheFirstColumn", "", "IF x = 1\r\n  y = 2\r\nEND\r\n", {"IF x = 1", "  y = 2", "END", ""}},
        TypingCase{"AtTheCaretsColumn",
                   "    ",
                   "LOOP i = 1 TO 3\r\n  IF a[i]\r\n    b()\r\n  END\r\nEND",
                   {"    LOOP i = 1 TO 3", "      IF a[i]", "        b()", "      END", "    END"}},
        TypingCase{"CommonIndentationAndTheDocument",
                   "",
                   "  ! {SrceName} of {AppName}\r\n    x# = 1\r\n  y# = '{SrceExt}'",
                   {"! MAIN of MYAPP", "  x# = 1", "y# = 'CLW'"}},
        TypingCase{"KeysAndCharacters",
                   "",
                   "b{HOMEKEY}a{ENDKEY}c{ENTERKEY}Zo\xC3\xAB: \xF0\x9F\x98\x80 (x) [y] {'{'}}",
                   {"abc", "Zo\xC3\xAB: \xF0\x9F\x98\x80 (x) [y] {}"}},
        TypingCase{"CaretKeysWithAndWithoutCtrl",
                   "",
                   "alpha beta{CTRLLEFT}{DELETEKEY}B{ENDKEY}{TABKEY}!\r\ny{UPKEY}{HOMEKEY}>",
                   {">alpha Beta\t!", "y"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kwimp::testing
