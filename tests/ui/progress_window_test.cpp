#include "ui/progress_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>

#include "tests/store/fake_pass.h"

namespace kwimp::ui {
namespace {

TEST(ProgressWindow, ShowsThePassAndClosesCompletedAtItsEnd) {
  store::FakePass pass(3, 2060);
  store::PassDriver driver(pass);
  ProgressWindow window(driver, "Merging old macros in with new");
  EXPECT_EQ(window.windowTitle(), "Processing Records");
  EXPECT_EQ(window.TextLine()->text(), "Merging old macros in with new");
  EXPECT_EQ(window.PercentLine()->text(), "0% Completed");
  EXPECT_EQ(window.CancelButton()->text(), "Cancel");
  EXPECT_EQ(window.Bar()->maximum(), 100);
  std::vector<QString> seen;
  pass.onHandle = [&](int) { seen.push_back(window.PercentLine()->text()); };
  EXPECT_EQ(window.Run(), 1);
  EXPECT_EQ(seen, (std::vector<QString>{"0% Completed", " 33% Completed", " 66% Completed"}));
  EXPECT_EQ(window.PercentLine()->text(), "Process Completed");
  EXPECT_EQ(window.Bar()->value(), 100);
}

TEST(ProgressWindow, CancelEndsThePassBetweenTwoRecords) {
  store::FakePass pass(1000, 2060);
  store::PassDriver driver(pass);
  ProgressWindow window(driver, "Resetting Window Positions");
  pass.onHandle = [&](int record) {
    if (record == 2) QMetaObject::invokeMethod(window.CancelButton(), "click", Qt::QueuedConnection);
  };
  EXPECT_EQ(window.Run(), 2);
  EXPECT_EQ(pass.log.back(), "handle 2") << "no record after the cancel";
  EXPECT_FALSE(driver.Completed());
}

TEST(ProgressWindow, AnEmptyPassClosesAtOnce) {
  store::FakePass pass(0, 64);
  store::PassDriver driver(pass);
  ProgressWindow window(driver, "Resetting Window Positions");
  EXPECT_EQ(window.Run(), 1);
  EXPECT_EQ(pass.log, (std::vector<std::string>{"start"}));
}

}  // namespace
}  // namespace kwimp::ui
