#include "editing/parms_in.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/support/temp_dir.h"

namespace kwimp::editing {

using playback::ExpandFn;
using playback::ParmsInFields;
namespace {

struct MacroFields {
  std::array<std::string, 4> parm{"", "", "", ""};
  std::array<std::string, 4> def{"", "", "", ""};
  std::string strokes;
  ParmsInFields Fields(bool show) {
    ParmsInFields f;
    for (int n = 0; n < 4; ++n) {
      f.parameters[n] = &parm[n];
      f.defaults[n] = &def[n];
    }
    f.strokes = &strokes;
    f.showStrokes = show;
    return f;
  }
};

// The preview stands in for ExpandBraces: it shows the parameter fields as they are now.
ExpandFn PreviewOf(const MacroFields& m) {
  return [&m](std::string_view s) { return std::string(s) + "|" + m.parm[0] + "|" + m.parm[2]; };
}

class ParmsInTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.UseAsProfileDirectory(); }
  kwimp::testing::TempDir dir_;
};

TEST_F(ParmsInTest, OnlyTheThirdParameterIsAskedForAndTheWindowIsShorter) {
  MacroFields full, one;
  for (int n = 0; n < 4; ++n) full.parm[n] = "Label " + std::to_string(n + 1);
  one.parm[2] = "Counter";
  one.def = {"d1", "d2", "i#", "d4"};
  ParmsIn all(full.Fields(true), PreviewOf(full));
  ParmsIn third(one.Fields(false), PreviewOf(one));

  EXPECT_TRUE(third.Entry(2)->isVisibleTo(&third));
  for (int n : {0, 1, 3}) {
    EXPECT_FALSE(third.Entry(n)->isVisibleTo(&third));
    EXPECT_EQ(third.Prompt(n)->text(), "");
  }
  EXPECT_EQ(third.Prompt(2)->text(), "Counter");
  EXPECT_EQ(third.Entry(2)->text(), "i#");
  // Unshown parameters still receive their defaults.
  EXPECT_EQ(one.parm[0], "d1");
  EXPECT_EQ(one.parm[3], "d4");
  // Three entry rows and the preview are gone from the height.
  const int removed = 3 * third.Entry(2)->height() + all.Preview()->height();
  EXPECT_EQ(third.height(), all.height() - removed);
  EXPECT_EQ(third.OkButton()->y(), all.OkButton()->y() - removed);
}

// Blank labels leave no empty rows: the labelled ones stand from the top in their order, and
// the preview moved up under them covers none.
TEST_F(ParmsInTest, EachLabelledParameterHasARowThatNothingCovers) {
  MacroFields full;
  for (int n = 0; n < 4; ++n) full.parm[n] = "Label " + std::to_string(n + 1);
  ParmsIn all(full.Fields(true), PreviewOf(full));
  for (const std::vector<int>& labelled : std::vector<std::vector<int>>{{2}, {0, 3}, {1, 2}, {3}, {0, 1, 2, 3}}) {
    MacroFields m;
    std::string name;
    for (int n : labelled) {
      m.parm[n] = "Label " + std::to_string(n + 1);
      name += std::to_string(n + 1);
    }
    SCOPED_TRACE("labels of PARM " + name);
    ParmsIn window(m.Fields(true), PreviewOf(m));
    std::vector<QRect> taken{window.Preview()->geometry(), window.OkButton()->geometry()};
    for (std::size_t row = 0; row < labelled.size(); ++row) {
      const int n = labelled[row];
      EXPECT_EQ(window.Prompt(n)->text().toStdString(), "Label " + std::to_string(n + 1));
      EXPECT_TRUE(window.Prompt(n)->isVisibleTo(&window));
      EXPECT_TRUE(window.Entry(n)->isVisibleTo(&window));
      EXPECT_EQ(window.Entry(n)->y(), all.Entry(static_cast<int>(row))->y()) << "PARM" << n + 1;
      for (const QWidget* w : {static_cast<QWidget*>(window.Prompt(n)), static_cast<QWidget*>(window.Entry(n))}) {
        for (const QRect& other : taken) EXPECT_FALSE(w->geometry().intersects(other)) << "PARM" << n + 1 << " is covered";
        taken.push_back(w->geometry());
      }
    }
    for (int n = 0; n < 4; ++n) {
      if (std::find(labelled.begin(), labelled.end(), n) == labelled.end()) {
        EXPECT_FALSE(window.Prompt(n)->isVisibleTo(&window)) << "PARM" << n + 1;
      }
    }
  }
}

TEST_F(ParmsInTest, PreviewFollowsTypingAndValuesAreCutTo80) {
  MacroFields m;
  m.parm[0] = "Name";
  m.def[0] = "Cust";
  m.strokes = "Open {PARM1}  ";
  ParmsIn window(m.Fields(true), PreviewOf(m));
  EXPECT_EQ(window.Preview()->toPlainText(), "Open {PARM1}|Cust|");
  window.Entry(0)->clear();
  QTest::keyClicks(window.Entry(0), "Orders");
  EXPECT_EQ(m.parm[0], "Orders");
  EXPECT_EQ(window.Preview()->toPlainText(), "Open {PARM1}|Orders|");
  window.Entry(0)->setText(QString(200, 'x'));
  EXPECT_EQ(window.Entry(0)->text().size(), 200);
  EXPECT_EQ(m.parm[0], std::string(80, 'x'));
}

TEST_F(ParmsInTest, OkCompletesAndTheCloseBoxCancels) {
  MacroFields m;
  m.parm[0] = "Name";
  {
    ParmsIn window(m.Fields(false), PreviewOf(m));
    QTimer::singleShot(0, window.OkButton(), &QPushButton::click);
    EXPECT_EQ(window.Run(), 1);
  }
  ParmsIn window(m.Fields(false), PreviewOf(m));
  QTimer::singleShot(0, &window, &QWidget::close);
  EXPECT_EQ(window.Run(), 2);
  // Closing stored the placement.
  EXPECT_NE(kwimp::testing::TempDir::Read(dir_.File("kwimp.ini")).find("[ParmsIn]"), std::string::npos);
}

}  // namespace
}  // namespace kwimp::editing
