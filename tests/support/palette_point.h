#pragma once
// Where to click a palette control that the tests know by its place in the palette's designed
// layout, 82 by 142 dialog units, on a palette of any width: a wider palette keeps the send
// column, the tree's left edge and the row of buttons under the tree at the left, while the
// expand button and the bottom row of buttons keep to the right edge.
#include <utility>

namespace kwimp::testing {

inline constexpr int kPaletteUnitsWide = 82, kPaletteUnitsHigh = 142;

// (x, y) in pixels of the palette's client area, `width` by `height` pixels.
inline std::pair<int, int> PalettePoint(int width, int height, int x, int y) {
  const double unit = static_cast<double>(height) / kPaletteUnitsHigh;  // the height keeps its scale
  const bool keepsToTheRight = x >= 66 || (y >= 68 && y <= 80);
  const int px = keepsToTheRight ? width - static_cast<int>((kPaletteUnitsWide - x) * unit) : static_cast<int>(x * unit);
  return {px, static_cast<int>(y * unit)};
}

}  // namespace kwimp::testing
