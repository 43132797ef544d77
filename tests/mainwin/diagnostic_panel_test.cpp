// The diagnostic panel on Qt's offscreen platform over scripted windows.
#include "mainwin/diagnostic_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include "platform/fake/scripted_window_system.h"

namespace kwimp::mainwin {
namespace {

using Texts = std::vector<std::string>;

Texts Column(const QTreeWidget* list, int column) {
  Texts out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(column).toStdString());
  return out;
}

class Panel : public ::testing::Test {
 protected:
  Panel() {
    ide = windows.Add(window_system::kNoWindow, "ClaWinFrame", "Clarion for Windows (APP.APP)");
    windows.Add(ide, "MDIClient", "");
    windows.Add(ide, "ClaWin0400000_3", "C:\\SRC\\MAIN.CLW");
    const auto helper = windows.Add(window_system::kNoWindow, "Qt", "Qt Selection Owner for kwimp");
    windows.SetProcess(helper, fake::ScriptedWindowSystem::kThisProcess);
    windows.Add(window_system::kNoWindow, "Hidden", "");
    palette.setGeometry(100, 120, 160, 200);
    palette.show();
    panel.TopLevelList()->setGeometry(160, 0, 300, 200);
    panel.ChildList()->setGeometry(470, 0, 300, 200);
    panel.RelationList()->setGeometry(780, 0, 300, 200);
  }

  fake::ScriptedWindowSystem windows;
  window_system::WindowHandle ide = 0, target = 0;
  QWidget palette;
  DiagnosticPanel panel{&palette, windows, [this](window_system::WindowHandle w) { target = w; },
                        [this](const window_system::Rect& r) { palette.setGeometry(r.x, r.y, r.width, r.height); }};
};

TEST_F(Panel, ListsOtherProgramsWindowsAndShowsUntitledChildrenBlank) {
  panel.SetShown(true);
  EXPECT_EQ(Column(panel.TopLevelList(), 0), Texts{"Clarion for Windows (APP.APP)"})
      << "our own hidden windows and untitled ones are left out";
  panel.TopLevelList()->setCurrentItem(panel.TopLevelList()->topLevelItem(0));
  EXPECT_EQ(target, ide);
  EXPECT_EQ(Column(panel.ChildList(), 0), (Texts{"", "C:\\SRC\\MAIN.CLW"}));
  EXPECT_EQ(Column(panel.ChildList(), 1), (Texts{"MDIClient", "ClaWin0400000_3"}));
}

TEST_F(Panel, TurningItOffGivesBackThePalettesOwnPlace) {
  const QRect own = palette.geometry();
  panel.SetShown(true);
  EXPECT_EQ(palette.width(), panel.RelationList()->geometry().right() + 8);
  palette.setGeometry(300, 40, 900, 500);  // as a right click on a child window moves it
  panel.SetShown(false);
  EXPECT_EQ(palette.geometry(), own);
  EXPECT_FALSE(panel.TopLevelList()->isVisible());
}

}  // namespace
}  // namespace kwimp::mainwin
