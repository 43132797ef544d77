#include "ui/dialog_units.h"

#include <algorithm>
#include <cstdlib>

namespace kwimp::ui {
namespace {

// a * b / c rounded to the nearest whole number, halves away from zero.
int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  const long long p = static_cast<long long>(a) * b;
  const long long q = (std::llabs(p) * 2 + c) / (2LL * c);
  return static_cast<int>(p < 0 ? -q : q);
}

}  // namespace

int DialogUnits::ToPixelsX(int units) const { return MulDiv(units, baseX, 4); }
int DialogUnits::ToPixelsY(int units) const { return MulDiv(units, baseY, 8); }
int DialogUnits::FromPixelsX(int pixels) const { return MulDiv(pixels, 4, baseX); }
int DialogUnits::FromPixelsY(int pixels) const { return MulDiv(pixels, 8, baseY); }

DialogUnits DialogUnitsFromFont(int widthOf52Letters, int fontHeight) {
  return DialogUnits{std::max(1, (widthOf52Letters / 26 + 1) / 2), std::max(1, fontHeight)};
}

}  // namespace kwimp::ui
