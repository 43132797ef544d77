#include "ui/placement.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "settings/profile_writes.h"
#include "tests/support/temp_dir.h"
#include "ui/anchors.h"

namespace kwimp::ui {
namespace {

using kwimp::testing::TempDir;

class FakeWindow final : public PlacedWindow {
 public:
  bool IsMaximized() const override { return maximized; }
  bool IsMinimized() const override { return minimized; }
  bool IsResizable() const override { return resizable; }
  Rect NormalRect() const override { return rect; }
  void ShowNormal() override { maximized = false; }
  void ShowMaximized() override { maximized = true; }
  void Move(int x, int y) override { rect.x = x, rect.y = y; }
  void MoveAndSize(const Rect& r) override { rect = r; }

  bool maximized = false, minimized = false, resizable = true;
  Rect rect{10, 20, 200, 100};
};

class Placement : public ::testing::Test {
 protected:
  Placement() { dir_.UseAsProfileDirectory(); }
  std::string Get(const char* key) { return profile::Read("Main", key, "-", "kwimp.ini"); }
  TempDir dir_;
};

TEST_F(Placement, MaximizedWindowStoresItsNormalRectAndReopensMaximized) {
  FakeWindow w;
  w.rect = {-300, 40, 250, 120};  // a monitor left of the main one
  w.maximized = true;
  SaveWindowPos(w, "kwimp.ini", "Main");
  EXPECT_TRUE(w.maximized) << "saving took the window out of the maximized state";
  EXPECT_EQ(Get("Maximize"), "Yes");
  EXPECT_EQ(Get("XPosit"), "-300");

  FakeWindow reopened;
  RestoreWindowPos(reopened, "kwimp.ini", "Main");
  EXPECT_TRUE(reopened.maximized);
  reopened.ShowNormal();
  EXPECT_EQ(reopened.rect, (Rect{-300, 40, 250, 120}));
}

TEST_F(Placement, MinimizedWindowKeepsTheOldValues) {
  FakeWindow w;
  SaveWindowPos(w, "kwimp.ini", "Main");
  w.rect = {99, 99, 99, 99};
  w.minimized = true;
  SaveWindowPos(w, "kwimp.ini", "Main");
  EXPECT_EQ(Get("XPosit"), "10");
  EXPECT_EQ(Get("Width"), "200");
}

// Five keys go to the file when a window closes; a file that takes none of them gets one message.
TEST_F(Placement, AReadOnlySettingsFileIsNamedOnceAtClose) {
  fake::ScriptedMessageBox box;
  settings::SetProfileMessageBox(&box);
  TempDir::Write(dir_.File("kwimp.ini"), "[Main]\r\nXPosit=1\r\n");
  std::filesystem::permissions(dir_.File("kwimp.ini"), std::filesystem::perms(0444));
  FakeWindow w;
  SaveWindowPos(w, "kwimp.ini", "Main");
  SaveWindowPos(w, "kwimp.ini", "UpdateMacro");
  settings::SetProfileMessageBox(nullptr);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_NE(box.shown[0].text.find("[Main] \"Maximize\" in " + dir_.File("kwimp.ini")), std::string::npos);
  EXPECT_EQ(Get("XPosit"), "1");
}

TEST_F(Placement, RestoreRules) {
  struct Case {
    const char* x; const char* y; const char* w; const char* h; const char* max;
    bool resizable;
    Rect expected;
    bool maximized;
  };
  const Rect designed{10, 20, 200, 100};
  for (const auto& c : std::vector<Case>{
           {"0", "5", "50", "60", "Yes", true, designed, false},   // XPosit 0: nothing at all
           {"", "5", "50", "60", "Yes", true, designed, false},
           {"7", "0", "50", "60", "No", true, designed, false},    // no move, Maximize still read
           {"7", "5", "0", "60", "Yes", true, designed, true},     // no size: stays where it is
           {"7", "5", "50", "60", "No", true, {7, 5, 50, 60}, false},
           {"7", "5", "50", "60", "No", false, {7, 5, 200, 100}, false},  // fixed size: moved only
       }) {
    profile::Write("Main", "XPosit", c.x, "kwimp.ini");
    profile::Write("Main", "YPosit", c.y, "kwimp.ini");
    profile::Write("Main", "Width", c.w, "kwimp.ini");
    profile::Write("Main", "Height", c.h, "kwimp.ini");
    profile::Write("Main", "Maximize", c.max, "kwimp.ini");
    FakeWindow w;
    w.resizable = c.resizable;
    RestoreWindowPos(w, "kwimp.ini", "Main");
    EXPECT_EQ(w.rect, c.expected) << c.x << "," << c.y << "," << c.w << "," << c.h;
    EXPECT_EQ(w.maximized, c.maximized) << c.x << "," << c.y << "," << c.w << "," << c.h;
  }
}

TEST(Anchors, ControlsKeepTheirDistancesAndGrowWithTheWindow) {
  AnchorList anchors(200, 100);
  Rect button{170, 10, 20, 12}, tree{5, 30, 190, 60}, fixed{5, 5, 10, 10};
  const auto bind = [&anchors](unsigned anchorSlots, Rect& r) {
    anchors.Add(anchorSlots, [&r] { return r; }, [&r](const Rect& n) { r = n; });
  };
  bind(kAnchorLeft, button);
  bind(kAnchorWidth | kAnchorHeight, tree);
  bind(0, fixed);
  anchors.Apply(300, 150);
  EXPECT_EQ(button, (Rect{270, 10, 20, 12}));
  EXPECT_EQ(tree, (Rect{5, 30, 290, 110}));
  EXPECT_EQ(fixed, (Rect{5, 5, 10, 10}));
  anchors.Apply(5, 150);  // a negative result leaves the value as it is
  EXPECT_EQ(tree.width, 290);
  EXPECT_EQ(button.x, 270);
  EXPECT_EQ(anchors.SmallestWidth(), 200);
}

}  // namespace
}  // namespace kwimp::ui
