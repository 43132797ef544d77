#include "playback/tracking/ide_tracking.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/fake/memory_clipboard.h"
#include "platform/fake/scripted_window_system.h"
#include "platform/text.h"

namespace kwimp::playback {
namespace {

using window_system::Rect;

struct FakeMain final : TrackedWindow {
  WindowHandle Handle() const override { return handle; }
  bool IsMinimized() const override { return minimized; }
  bool DiagnosticsShown() const override { return false; }
  Rect Geometry() const override { return geometry; }
  void MoveAndSize(const Rect& r) override {
    geometry = r;
    log.push_back("moved");
  }
  void SetTitle(const std::string& t) override { title = t; }
  void SetIcon(const std::string& name) override { icon = name; }
  void Minimize() override { minimized = true; }
  void Restore() override { minimized = false; }
  void SetClipboardButtonEnabled(bool e) override { clipboardEnabled = e; }
  void RebuildTree() override { log.push_back("rebuild"); }
  void RunOptions() override { log.push_back("options"); }
  bool ModalWindowOpen() const override { return modal; }

  WindowHandle handle = 0;
  bool minimized = false, clipboardEnabled = false, modal = false;
  Rect geometry{5, 5, 100, 200};
  std::string title, icon;
  std::vector<std::string> log;
};

struct FakeKinds final : KindFile {
  bool ReadByExtension(store::KindRecord& r) override {
    const auto it = byExt.find(text::Upper(r.extension));
    if (it == byExt.end()) return false;
    r = it->second;
    return true;
  }
  void Rewrite(const store::KindRecord& r) override { byExt[text::Upper(r.extension)] = r; }
  std::map<std::string, store::KindRecord> byExt;
};

class Tracking : public ::testing::Test {
 protected:
  Tracking() {
    main.handle = ws.Add(window_system::kNoWindow, "Qt", "Kwimp !");
    ownChild = ws.Add(main.handle, "Qt", "tree");
    kinds.byExt["CLW"] = {2, "CLW", "Clarion Source", 300, 40, 150, 400, 0};
    kinds.byExt["EMB"] = {6, "EMB", "Embed Editor", 0, 0, 0, 0, 0};
  }

  // An IDE frame with one editor child, in front.
  WindowHandle Ide(const std::string& frameTitle, const std::string& editorTitle) {
    const WindowHandle frame = ws.Add(window_system::kNoWindow, "ClaWin_Frame", frameTitle);
    const WindowHandle client = ws.Add(frame, "MDIClient", "");
    ws.Add(client, "ClaWin0400000_3", editorTitle);
    ws.foreground = frame;
    return frame;
  }

  fake::ScriptedWindowSystem ws;
  fake::MemoryClipboard clip;
  FakeMain main;
  FakeKinds kinds;
  store::KindRecord current;
  IdeContext ctx;
  bool ideRuns = true;
  IdeTracker tracker{ctx, {ws, clip, main, kinds, current, [this] { return ideRuns; }}};
  WindowHandle ownChild = 0;
};

TEST_F(Tracking, EditorTitlesGiveTheDocument) {
  struct Case {
    std::string frame, editor, appFile, appName, path, name, ext, file;
    bool hasKind = true;
  };
  for (const auto& c : std::vector<Case>{
           {"Clarion for Windows (MYAPP.APP)", "C:\\SRC\\MAIN.CLW", "MYAPP.APP", "MYAPP", "C:\\SRC\\", "MAIN", "CLW",
            "C:\\SRC\\MAIN.CLW"},
           {"Clarion 4 (B.APP) - [x]", "C:\\My Apps\\X.CLW", "B.APP", "B", "Apps\\", "X", "CLW", "Apps\\X.CLW"},
           {"Clarion 4 NOPAREN", "A.H B", "Clarion 4 NOPAREN", "Clarion 4 NOPAREN", "", "A", "H", "A.H", false},
       }) {
    const WindowHandle frame = Ide(c.frame, c.editor);
    tracker.ScanForeground(true);
    EXPECT_EQ(ctx.AppFile, c.appFile) << c.editor;
    EXPECT_EQ(ctx.AppName, c.appName) << c.editor;
    EXPECT_EQ(ctx.SrcePath, c.path) << c.editor;
    EXPECT_EQ(ctx.SrceName, c.name) << c.editor;
    EXPECT_EQ(ctx.SrceExt, c.ext) << c.editor;
    EXPECT_EQ(ctx.SrceFile, c.file) << c.editor;
    EXPECT_EQ(ctx.TargetWindow, c.hasKind ? frame : window_system::kNoWindow);
  }
  tracker.ScanForeground(true);  // and stays cleared while that kindless document is edited
  EXPECT_EQ(ctx.TargetWindow, window_system::kNoWindow);
}

TEST_F(Tracking, KindSwitchMovesTheWindowAndStoresTheOldGeometry) {
  Ide("Clarion for Windows (MYAPP.APP)", "C:\\SRC\\MAIN.CLW");
  tracker.ScanForeground(true);
  EXPECT_EQ(main.title, "Kwimp on Clarion Source !");
  EXPECT_EQ(ctx.CurrentKindId, 2);
  EXPECT_EQ(main.geometry, (Rect{300, 40, 150, 400}));
  EXPECT_EQ(main.log, (std::vector<std::string>{"moved", "rebuild"}));

  // Another document of the same kind: no rebuild, no move.
  main.log.clear();
  Ide("Clarion for Windows (MYAPP.APP)", "C:\\SRC\\OTHER.CLW");
  tracker.ScanForeground(true);
  EXPECT_TRUE(main.log.empty());
  EXPECT_EQ(ctx.SrceName, "OTHER");

  // To a document without a kind: the old kind keeps where the window was.
  ctx.TrackedGeometry = {11, 12, 130, 140};
  Ide("Clarion for Windows (MYAPP.APP)", "C:\\SRC\\NOTES.XYZ");
  tracker.ScanForeground(true);
  EXPECT_EQ(main.title, "Kwimp !");
  EXPECT_EQ(ctx.TargetWindow, window_system::kNoWindow);
  EXPECT_EQ(ctx.CurrentKindId, 0);
  EXPECT_EQ(kinds.byExt["CLW"].xPos, 11);
  // A position at x 0 is never stored for a kind.
  ctx.TrackedGeometry = {0, 12, 130, 140};
  Ide("Clarion for Windows (MYAPP.APP)", "C:\\SRC\\MAIN.CLW");
  tracker.ScanForeground(true);
  Ide("Clarion for Windows (MYAPP.APP)", "C:\\SRC\\NOTES.XYZ");
  tracker.ScanForeground(true);
  EXPECT_EQ(kinds.byExt["CLW"].xPos, 11);
}

TEST_F(Tracking, LeavingADocumentWithoutKindStoresNothing) {
  Ide("Clarion for Windows (MYAPP.APP)", "C:\\SRC\\MAIN.CLW");
  tracker.ScanForeground(true);
  ctx.TrackedGeometry = {11, 12, 130, 140};
  Ide("Clarion for Windows (MYAPP.APP)", "C:\\SRC\\NOTES.XYZ");
  tracker.ScanForeground(true);
  ctx.TrackedGeometry = {21, 22, 230, 240};
  Ide("Clarion for Windows (MYAPP.APP)", "C:\\SRC\\MAIN.CLW");
  tracker.ScanForeground(true);
  EXPECT_EQ(kinds.byExt.size(), 2u) << "the blank record was written as a kind";
  EXPECT_EQ(kinds.byExt["CLW"].xPos, 11);
}

TEST_F(Tracking, EmbedEditorAndOwnWindow) {
  kinds.byExt["TPW"] = {7, "TPW", "Definition Embed", 0, 0, 0, 0, 0};
  Ide("Clarion for Windows (MYAPP.APP)", "no document");
  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.AppName, "MYAPP");
  const WindowHandle embed = ws.Add(window_system::kNoWindow, "ClaWin", "Definition of MyProc");
  ws.Add(embed, "ClaAslNonMDIClient", "");
  ws.Add(embed, "ClaToolBar", "");
  for (int i = 0; i < 7; ++i) ws.Add(embed, i % 2 ? "ClaButton" : "ClaGraphic", "");
  ws.foreground = embed;
  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.TargetWindow, embed);
  EXPECT_EQ(ctx.SrceExt, "TPW");
  EXPECT_EQ(ctx.SrceName, "MYAPP");
  ws.Add(embed, "ClaButton", "");  // ten entries: no embed editor
  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.TargetWindow, window_system::kNoWindow);

  ctx.TargetWindow = embed;
  ws.foreground = ownChild;  // the user works in Kwimp: nothing is rescanned
  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.TargetWindow, embed);
  const WindowHandle dialog = ws.Add(window_system::kNoWindow, "Qt", "About Kwimp !");
  ws.SetProcess(dialog, fake::ScriptedWindowSystem::kThisProcess);
  ws.foreground = dialog;  // nor in a window of its own outside the palette
  tracker.ScanForeground(true);
  EXPECT_EQ(ctx.TargetWindow, embed);
  ws.foreground = 999;  // and nothing changes while a macro is typed
  tracker.ScanForeground(false);
  EXPECT_EQ(ctx.TargetWindow, embed);
}

TEST_F(Tracking, TickMinimizesWithoutAnIdeAndComesBackWithIt) {
  ideRuns = false;
  ws.foreground = ws.Add(window_system::kNoWindow, "Term", "bash");
  clip.text = "  ";
  tracker.Tick([] { return true; });
  EXPECT_TRUE(ws.IsTopmost(main.handle));
  EXPECT_FALSE(main.clipboardEnabled);
  EXPECT_EQ(main.log, std::vector<std::string>{"options"});
  EXPECT_TRUE(main.minimized);
  EXPECT_EQ(main.icon, "MARK2.ICO");
  EXPECT_EQ(current.xPos, 5);  // the window's place is kept in the buffer, not the file

  const WindowHandle frame = Ide("Clarion for Windows (MYAPP.APP)", "C:\\SRC\\MAIN.CLW");
  clip.text = "x";
  ws.activations.clear();
  tracker.Tick([] { return true; });
  EXPECT_FALSE(main.minimized);
  EXPECT_TRUE(main.clipboardEnabled);
  EXPECT_EQ(ws.activations, std::vector<WindowHandle>{frame});

  ws.foreground = main.handle;  // Kwimp itself in front leaves the topmost band
  tracker.Tick([] { return true; });
  EXPECT_FALSE(ws.IsTopmost(main.handle));
}

TEST_F(Tracking, TickWaitsWhileOurOwnModalWindowIsOpen) {
  ideRuns = false;
  ws.foreground = ws.Add(window_system::kNoWindow, "Term", "bash");
  main.modal = true;
  tracker.Tick([] { return true; });
  EXPECT_EQ(main.log, std::vector<std::string>{});
  EXPECT_FALSE(main.minimized);
  EXPECT_TRUE(ws.topmostChanges.empty());
  main.modal = false;
  tracker.Tick([] { return true; });
  EXPECT_EQ(main.log, std::vector<std::string>{"options"});
  EXPECT_TRUE(main.minimized);
}

}  // namespace
}  // namespace kwimp::playback
