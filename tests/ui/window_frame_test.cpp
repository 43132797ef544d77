// Placement through the real window plumbing on Qt's offscreen platform.
#include "ui/window_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace kwimp::ui {
namespace {

// Counts the state changes a window goes through; closing must not show it in another state.
class StateCounter final : public QObject {
 public:
  explicit StateCounter(QWidget* w) { w->installEventFilter(this); }
  int changes = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange) ++changes;
    return QObject::eventFilter(o, e);
  }
};

class FramedWindow {
 public:
  FramedWindow() : frame(new WindowFrame(&window, "Main")) {
    frame->SetDesignedSize(100, 60);
    window.show();
    frame->Open();
    QApplication::processEvents();
  }
  QWidget window;
  WindowFrame* frame;
};

// Where a pixel rectangle lands after it was stored in dialog units.
QRect Stored(const DialogUnits& u, QRect r) {
  return {u.ToPixelsX(u.FromPixelsX(r.x())), u.ToPixelsY(u.FromPixelsY(r.y())),
          u.ToPixelsX(u.FromPixelsX(r.width())), u.ToPixelsY(u.FromPixelsY(r.height()))};
}

class Frame : public ::testing::Test {
 protected:
  Frame() { dir.UseAsProfileDirectory(); }
  std::string Get(const char* key) { return profile::Read("Main", key, "-", profile::kSettingsFile); }
  kwimp::testing::TempDir dir;
};

TEST_F(Frame, MaximizedWindowClosesMaximizedStoringItsNormalRectAndReopensSo) {
  QRect normal;
  DialogUnits units;
  {
    FramedWindow w;
    units = w.frame->Units();
    w.window.setGeometry(w.window.geometry().translated(120, 90));
    normal = w.window.geometry();
    w.window.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(w.window.isMaximized());
    StateCounter states(&w.window);
    w.frame->Close();
    QApplication::processEvents();
    EXPECT_TRUE(w.window.isMaximized()) << "closing took the window out of the maximized state";
    EXPECT_EQ(states.changes, 0);
  }
  EXPECT_EQ(Get("Maximize"), "Yes");
  EXPECT_EQ(Get("XPosit"), std::to_string(units.FromPixelsX(normal.x())));
  EXPECT_EQ(Get("YPosit"), std::to_string(units.FromPixelsY(normal.y())));

  FramedWindow reopened;
  EXPECT_TRUE(reopened.window.isMaximized());
  EXPECT_EQ(reopened.window.normalGeometry().topLeft(), Stored(units, normal).topLeft());
  reopened.window.showNormal();
  QApplication::processEvents();
  EXPECT_EQ(reopened.window.geometry().topLeft(), Stored(units, normal).topLeft());
}

TEST_F(Frame, CloseAndReopenCyclesKeepTheRectangle) {
  QRect placed;
  {
    FramedWindow w;
    w.window.setGeometry(w.window.geometry().translated(41, 103));
    placed = Stored(w.frame->Units(), w.window.geometry());
    w.frame->Close();
  }
  for (int cycle = 0; cycle < 5; ++cycle) {
    FramedWindow w;
    EXPECT_EQ(w.window.geometry(), placed) << "cycle " << cycle;
    w.frame->Close();
  }
}

}  // namespace
}  // namespace kwimp::ui
