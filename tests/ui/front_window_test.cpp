// Which window a new window of ours opens over, on Qt's offscreen platform.
#include "ui/front_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace kwimp::ui {
namespace {

TEST(FrontWindow, TheModalWindowThenTheActiveOneThenAShownOneNeverAMinimizedOne) {
  QWidget palette;
  palette.show();
  QApplication::setActiveWindow(nullptr);  // another program has the focus
  EXPECT_EQ(FrontWindow(), &palette);

  QDialog form(&palette);
  QWidget* duringForm = nullptr;
  QTimer::singleShot(0, &form, [&] {
    duringForm = FrontWindow();
    form.accept();
  });
  form.exec();
  EXPECT_EQ(duringForm, &form);

  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  EXPECT_EQ(FrontWindow(), &other);

  other.hide();
  QApplication::setActiveWindow(nullptr);
  palette.showMinimized();
  EXPECT_EQ(FrontWindow(), nullptr) << "a minimized owner takes its windows out of sight";
}

}  // namespace
}  // namespace kwimp::ui
