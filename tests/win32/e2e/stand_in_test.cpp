// The Win32 stand-in IDE looks like the IDE to the window system (its frame, its document windows
// and the embed editor's window with the IDE's classes and titles), its editor takes keys as the
// IDE's does and can be read by tests, and Ctrl+F opens a dialog of its own.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "tests/win32/e2e/stand_in_fixture.h"

namespace kwimp::testing {
namespace {

using window_system::WindowHandle;
using Windows = std::vector<std::pair<std::string, std::string>>;  // class, title

constexpr char kTitle[] = "Clarion for Windows (MYAPP.APP)";

class StandIn : public StandInTest {
 protected:
  Windows ClassesAndTitles(WindowHandle w) {
    Windows out;
    for (WindowHandle d : windows.Descendants(w)) out.emplace_back(windows.ClassName(d), windows.Title(d));
    return out;
  }
  HWND Editor(const StandInIde& ide) {
    return reinterpret_cast<HWND>(windows.Descendants(ide.Frame()).at(1));
  }
};

TEST_F(StandIn, FrameAndDocumentsCarryTheIdesClassesAndTitles) {
  auto ide = Start({"--child", "ClaWin0400000_3=C:\\SRC\\MAIN.CLW", "--child", "CLAWIN0001=C:\\SRC\\DEFS.INC"});
  const WindowHandle frame = InFront(kTitle);
  ASSERT_EQ(frame, ide->Frame()) << "the frame is not in front";
  EXPECT_EQ(windows.ClassName(frame), "ClaWinFrame");
  EXPECT_EQ(windows.Parent(frame), window_system::kNoWindow);
  EXPECT_EQ(ClassesAndTitles(frame),
            (Windows{{"MDIClient", ""}, {"ClaWin0400000_3", "C:\\SRC\\MAIN.CLW"}, {"CLAWIN0001", "C:\\SRC\\DEFS.INC"}}));

  ide->Control("title=Clarion 4 (OTHER.APP)\nchild2=C:\\SRC\\OTHER.CLW\n");
  EXPECT_EQ(windows.Title(frame), "Clarion 4 (OTHER.APP)");
  EXPECT_EQ(ClassesAndTitles(frame).at(2), (std::pair<std::string, std::string>{"CLAWIN0001", "C:\\SRC\\OTHER.CLW"}));
}

TEST_F(StandIn, EmbedEditorIsAWindowOfTheFrameWithTheIdesLayout) {
  auto ide = Start({"--embed", "Definition of MyProc"});
  const WindowHandle embed = InFront("Definition of MyProc");
  ASSERT_NE(embed, window_system::kNoWindow) << "the embed editor is not in front";
  EXPECT_EQ(windows.Owner(embed), ide->Frame());
  EXPECT_TRUE(windows.SameApplication(embed, ide->Frame()));
  EXPECT_EQ(ClassesAndTitles(embed), (Windows{{"ClaAslNonMDIClient", ""}, {"ClaToolBar", ""}, {"ClaButton", ""},
                                              {"ClaGraphic", ""}, {"ClaButton", ""}, {"ClaGraphic", ""},
                                              {"ClaButton", ""}, {"ClaGraphic", ""}, {"ClaButton", ""}}));
  // The embed editor takes the keys.
  desktop->Keys().InjectText("x\ry");
  ASSERT_EQ(desktop->Keys().Await(std::chrono::seconds(10)), keyboard::Delivery::kDelivered);
  EXPECT_EQ(ide->Text(), "x\ny");
}

// Keys posted or sent to the editor window, as another program can, arrive as typed: Enter
// indents the new line as the line before, a character beyond the first plane comes as two
// units, and the log holds each message.
TEST_F(StandIn, KeysPostedOrSentReachTheEditorAndTheDump) {
  auto ide = Start({});
  HWND editor = Editor(*ide);
  for (wchar_t c : std::wstring(L"  IF x")) PostMessageW(editor, WM_CHAR, c, 1);
  PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(ide->Text(), "  IF x\n  ");
  // A sent message is handled before those still posted: it comes after they are handled.
  SendMessageW(editor, WM_CHAR, L'y', 1);
  for (wchar_t c : std::wstring(L"\xD83D\xDE00")) PostMessageW(editor, WM_CHAR, c, 1);
  EXPECT_EQ(ide->Text(), "  IF x\n  y\xF0\x9F\x98\x80");
  EXPECT_EQ(ide->Caret(), "2 5");
  const std::string log = ide->Log();
  EXPECT_NE(log.find("key\t0x0D\t"), std::string::npos) << log;
  EXPECT_NE(log.find("char\t\xF0\x9F\x98\x80\t"), std::string::npos) << log;

  ide->Control("text=one\\ntwo\n");
  EXPECT_EQ(ide->Text(), "one\ntwo");
  EXPECT_EQ(ide->Caret(), "2 4");
}

// The find dialog is a top-level window of the stand-in, owned by the frame; what is typed there
// does not go into the editor, and Enter puts the caret after the match and the frame in front.
TEST_F(StandIn, FindDialogIsAWindowOfItsOwn) {
  auto ide = Start({});
  const WindowHandle frame = InFront(kTitle);
  ASSERT_EQ(frame, ide->Frame());
  ide->Control("text=IF a\\nIF b\n");
  keyboard::Keyboard& keys = desktop->Keys();
  keys.InjectKey(keyboard::kCtrl | VK_HOME);
  keys.InjectKey(keyboard::kCtrl | 'F');
  const WindowHandle find = InFront("Find");
  ASSERT_NE(find, window_system::kNoWindow) << "no find dialog in front";
  EXPECT_NE(find, frame);
  EXPECT_EQ(windows.Parent(find), window_system::kNoWindow);
  EXPECT_EQ(windows.Owner(find), frame);
  EXPECT_TRUE(windows.SameApplication(find, frame));

  keys.InjectText("b\r");
  ASSERT_EQ(keys.Await(std::chrono::seconds(10)), keyboard::Delivery::kDelivered);
  EXPECT_TRUE(Eventually([&] { return windows.Foreground() == frame; })) << "the frame did not come back";
  EXPECT_EQ(ide->Text(), "IF a\nIF b");
  EXPECT_EQ(ide->Caret(), "2 5");
  EXPECT_NE(ide->Log().find("char\tb\t\tfind"), std::string::npos) << ide->Log();
}

TEST_F(StandIn, ClosingWritesTheLastText) {
  auto ide = Start({});
  ide->Control("text=last\n");
  EXPECT_EQ(ide->Close(), 0);
  EXPECT_EQ(TempDir::Read(dir.File("editor.txt")), "last");
}

}  // namespace
}  // namespace kwimp::testing
