#include "ui/dialog_units.h"

#include <gtest/gtest.h>

namespace kwimp::ui {
namespace {

TEST(DialogUnits, TheAverageWidthIsMeasuredAsTheDialogManagerDoes) {
  struct Case {
    int widthOf52Letters, fontHeight, baseX, baseY;
  };
  for (const Case& c : {Case{312, 13, 6, 13},  // exactly 6 a letter
                        Case{325, 13, 6, 13},  // 12.5 per pair of letters is cut to 12 before halving
                        Case{338, 16, 7, 16},  // 13 per pair: the half rounds up
                        Case{0, 0, 1, 1}}) {   // a font without size still gives units
    const DialogUnits u = DialogUnitsFromFont(c.widthOf52Letters, c.fontHeight);
    EXPECT_EQ(u.baseX, c.baseX) << c.widthOf52Letters;
    EXPECT_EQ(u.baseY, c.baseY) << c.fontHeight;
  }
}

TEST(DialogUnits, ConversionsRoundHalvesAwayFromZero) {
  const DialogUnits u{6, 13};
  EXPECT_EQ(u.ToPixelsX(4), 6);
  EXPECT_EQ(u.ToPixelsX(1), 2);    // 1.5
  EXPECT_EQ(u.ToPixelsX(-1), -2);  // -1.5
  EXPECT_EQ(u.ToPixelsY(8), 13);
  EXPECT_EQ(u.ToPixelsY(4), 7);    // 6.5
  EXPECT_EQ(u.FromPixelsX(6), 4);
  EXPECT_EQ(u.FromPixelsX(-1), -1);  // -0.67
  EXPECT_EQ(u.FromPixelsY(13), 8);
  EXPECT_EQ(u.FromPixelsY(1), 1);    // 0.62
}

}  // namespace
}  // namespace kwimp::ui
