// The foreground scan over the Win32 window system, with the stand-in IDE in front: it reads the
// document and its kind from the frame's MDI children and from the embed editor's window, and a
// switch to a document of another kind changes the current kind read from the record store.
#include <string>
#include <vector>

#include "playback/tracking/ide_tracking.h"
#include "tests/win32/e2e/tracking_fixture.h"

namespace kwimp::testing {
namespace {

using playback::ChildWindow;
using window_system::WindowHandle;

constexpr char kTitle[] = "Clarion for Windows (MYAPP.APP)";

class IdeScan : public TrackingTest {
 protected:
  std::vector<std::string> Classes(WindowHandle w) {
    std::vector<std::string> out;
    for (const ChildWindow& c : playback::ChildWindowList(windows, w)) out.push_back(c.className + " " + c.title);
    return out;
  }
};

TEST_F(IdeScan, DocumentOfTheFrameAndASwitchToAnotherKind) {
  auto ide = Start({"--title", kTitle, "--child", "ClaWin0400000_3=C:\\SRC\\MAIN.CLW"});
  const WindowHandle frame = InFront(kTitle);
  ASSERT_EQ(frame, ide->Frame());
  EXPECT_EQ(Classes(frame), (std::vector<std::string>{"MDIClient <>", "ClaWin0400000_3 C:\\SRC\\MAIN.CLW"}));

  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.TargetWindow, frame);
  EXPECT_EQ(ctx.AppFile, "MYAPP.APP");
  EXPECT_EQ(ctx.AppName, "MYAPP");
  EXPECT_EQ(ctx.SrcePath, "C:\\SRC\\");
  EXPECT_EQ(ctx.SrceName, "MAIN");
  EXPECT_EQ(ctx.SrceFile, "C:\\SRC\\MAIN.CLW");
  EXPECT_EQ(ctx.CurrentKindId, 2);

  ide->Control("child1=C:\\SRC\\DEFS.INC\n");
  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.TargetWindow, frame);
  EXPECT_EQ(ctx.SrceExt, "INC");
  EXPECT_EQ(ctx.CurrentKindId, 4);
  EXPECT_EQ(files.Kind2().desc, "Include File");

  ide->Control("child1=C:\\SRC\\NOTES.XYZ\n");
  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.TargetWindow, window_system::kNoWindow) << "a document without a kind is no target";
  EXPECT_EQ(ctx.CurrentKindId, 0);
}

struct EmbedCase {
  const char* name;
  const char* title;
  const char* extension;
  int kind;
  friend void PrintTo(const EmbedCase& c, std::ostream* os) { *os << c.name; }
};

class EmbedScan : public IdeScan, public ::testing::WithParamInterface<EmbedCase> {};

// The embed editor's window is a top-level window of its own; its document is the application.
TEST_P(EmbedScan, EmbedEditorInFront) {
  const EmbedCase& c = GetParam();
  auto ide = Start({"--title", kTitle, "--embed", c.title});
  const WindowHandle embed = InFront(c.title);
  ASSERT_NE(embed, window_system::kNoWindow);
  ASSERT_TRUE(BringToFront(ide->Frame()));
  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.AppName, "MYAPP");

  ASSERT_TRUE(BringToFront(embed));
  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.TargetWindow, embed);
  EXPECT_EQ(ctx.SrceExt, c.extension);
  EXPECT_EQ(ctx.SrceName, "MYAPP");
  EXPECT_EQ(ctx.CurrentKindId, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Layouts, EmbedScan,
                         ::testing::Values(EmbedCase{"Definition", "Definition of MyProc", "TPW", 7},
                                           EmbedCase{"Embed", "Embed Editor - MyProc", "EMB", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kwimp::testing
