#include "platform/fake/scripted_window_system.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace kwimp::fake {
namespace {

using window_system::kNoWindow;
using window_system::Rect;
using Handles = std::vector<window_system::WindowHandle>;

// An IDE frame with an MDI client holding an editor, and a toolbar; beside it another program.
class ScriptedWindowSystemTest : public ::testing::Test {
 protected:
  ScriptedWindowSystem ws;
  const window_system::WindowHandle frame =
      ws.Add(kNoWindow, "ClaWinFrame", "Clarion for Windows (MYAPP.APP)", Rect{10, 20, 800, 600});
  const window_system::WindowHandle client = ws.Add(frame, "MDIClient", "");
  const window_system::WindowHandle editor = ws.Add(client, "CLAWIN0001", "C:\\SRC\\MAIN.CLW");
  const window_system::WindowHandle toolbar = ws.Add(frame, "ClaToolBar", "Tools");
  const window_system::WindowHandle other = ws.Add(kNoWindow, "Other", "Notes");
};

// The rule a keyboard applies to keys for the frame, over dialogs, processes and owner chains.
TEST_F(ScriptedWindowSystemTest, SameApplicationFollowsOwnersAndProcesses) {
  const auto dialog = ws.Add(kNoWindow, "ClaWinDialog", "Find");
  const auto dialogOfDialog = ws.Add(kNoWindow, "ClaWinDialog", "Options");
  const auto sibling = ws.Add(kNoWindow, "ClaWinFrame", "Clarion 4 (B.APP)");
  ws.SetOwner(dialog, frame);
  ws.SetOwner(dialogOfDialog, dialog);
  ws.SetProcess(frame, 7);
  ws.SetProcess(sibling, 7);
  ws.SetOwner(frame, dialogOfDialog);  // an owner cycle ends the walk
  struct Case {
    window_system::WindowHandle window;
    bool joined;
  };
  for (const Case& c : {Case{frame, true}, Case{editor, true}, Case{dialog, true}, Case{dialogOfDialog, true},
                        Case{sibling, true}, Case{other, false}, Case{kNoWindow, false}}) {
    SCOPED_TRACE(ws.Title(c.window));
    EXPECT_EQ(ws.SameApplication(c.window, frame), c.joined);
    EXPECT_EQ(window_system::BelongsToTarget(ws, c.window, frame), c.joined);
  }
  EXPECT_FALSE(ws.SameApplication(other, dialog));
  EXPECT_FALSE(window_system::BelongsToTarget(ws, frame, kNoWindow)) << "keys with no target belong nowhere";
}

TEST_F(ScriptedWindowSystemTest, TreeIsReportedDepthFirstInInsertionOrder) {
  EXPECT_EQ(ws.Descendants(frame), (Handles{client, editor, toolbar}));
  EXPECT_EQ(ws.Descendants(client), (Handles{editor}));
  EXPECT_EQ(ws.Descendants(editor), Handles{});
  EXPECT_EQ(ws.TopLevelWindows(), (Handles{frame, other}));
  EXPECT_EQ(ws.Parent(editor), client);
  EXPECT_EQ(ws.Parent(frame), kNoWindow);
  EXPECT_EQ(ws.FirstChild(frame), client);
  EXPECT_EQ(ws.FirstChild(ws.Desktop()), frame);
  EXPECT_EQ(ws.FirstChild(editor), kNoWindow);
  EXPECT_EQ(ws.ClassName(editor), "CLAWIN0001");
  EXPECT_EQ(ws.Title(editor), "C:\\SRC\\MAIN.CLW");
  EXPECT_EQ(ws.ScreenRect(frame), (Rect{10, 20, 800, 600}));
}

TEST_F(ScriptedWindowSystemTest, UnknownWindowsAnswerNothing) {
  const window_system::WindowHandle unknown = 0xDEAD;
  EXPECT_EQ(ws.Title(unknown), "");
  EXPECT_EQ(ws.ClassName(unknown), "");
  EXPECT_EQ(ws.Descendants(unknown), Handles{});
  EXPECT_EQ(ws.Parent(unknown), kNoWindow);
  EXPECT_EQ(ws.FirstChild(unknown), kNoWindow);
  EXPECT_EQ(ws.ScreenRect(unknown), Rect{});
  EXPECT_FALSE(ws.Activate(unknown));
  EXPECT_FALSE(ws.SetTopmost(unknown, true));
  EXPECT_EQ(ws.activations, Handles{unknown});
}

TEST_F(ScriptedWindowSystemTest, TitlesAreCutTo1999Characters) {
  std::string title;
  for (int i = 0; i < 2100; ++i) title += "\xC3\xA9";  // two bytes, one character
  ws.SetTitle(editor, title);
  EXPECT_EQ(text::CharCount(ws.Title(editor)), 1999u);
  EXPECT_EQ(ws.Title(editor), text::Cut(title, 1999));
}

TEST_F(ScriptedWindowSystemTest, ActivationAndTopmostAreRecorded) {
  ws.foreground = other;
  EXPECT_TRUE(ws.Activate(frame));
  EXPECT_EQ(ws.Foreground(), frame);
  EXPECT_TRUE(ws.SetTopmost(other, true));
  EXPECT_TRUE(ws.IsTopmost(other));
  EXPECT_EQ(ws.Foreground(), frame);  // the topmost band does not activate
  EXPECT_TRUE(ws.SetTopmost(other, false));
  EXPECT_FALSE(ws.IsTopmost(other));
  EXPECT_EQ(ws.activations, Handles{frame});
  EXPECT_EQ(ws.topmostChanges, (std::vector<std::pair<window_system::WindowHandle, bool>>{
                                   {other, true}, {other, false}}));
}

TEST_F(ScriptedWindowSystemTest, RemovingAWindowRemovesItsSubtreeAndTheForeground) {
  ws.SetOwner(other, frame);
  EXPECT_EQ(ws.Owner(other), frame);
  ws.foreground = editor;
  ws.Remove(client);
  EXPECT_EQ(ws.Descendants(frame), Handles{toolbar});
  EXPECT_EQ(ws.Title(editor), "");
  EXPECT_EQ(ws.Foreground(), kNoWindow);
  ws.Remove(frame);
  EXPECT_EQ(ws.TopLevelWindows(), Handles{other});
}

}  // namespace
}  // namespace kwimp::fake
