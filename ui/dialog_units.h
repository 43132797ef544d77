#pragma once
// Dialog units: windows are laid out in units of the dialog font, the way the Windows dialog
// manager does it, so a layout keeps its proportions with any font and any screen scaling.
namespace kwimp::ui {

struct DialogUnits {
  // Average character width and the character height of the dialog font, in pixels.
  int baseX = 6;
  int baseY = 13;

  // One horizontal unit is a quarter of the average character width, one vertical unit an
  // eighth of the character height; results are rounded as MulDiv rounds.
  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  int FromPixelsX(int pixels) const;
  int FromPixelsY(int pixels) const;
};

// The average width as the dialog manager measures it: the width of the 52 letters A-Z a-z
// divided by 26 in whole pixels, then halved with a half rounded up: 325 pixels (6.25 a letter) give 6, 338 give 7.
DialogUnits DialogUnitsFromFont(int widthOf52Letters, int fontHeight);

}  // namespace kwimp::ui
