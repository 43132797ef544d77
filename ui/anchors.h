#pragma once
// Anchor lists keep controls in place when a window is resized: a control anchored in left or
// top keeps its distance from the right or bottom edge, one anchored in width or height grows
// and shrinks with the window.
#include <functional>
#include <vector>

#include "ui/placement.h"

namespace kwimp::ui {

enum AnchorSlot : unsigned { kAnchorLeft = 1, kAnchorTop = 2, kAnchorWidth = 4, kAnchorHeight = 8 };

class AnchorList {
 public:
  using GetRect = std::function<Rect()>;
  using SetRect = std::function<void(const Rect&)>;

  // Starts the list at the window's opening size, which is also its smallest size.
  AnchorList(int windowWidth, int windowHeight);

  // Notes a control's offsets from the window's edges as they stand now.
  void Add(unsigned anchorSlots, GetRect get, SetRect set);

  // Gives every anchored control its new place for the window's new size.
  void Apply(int windowWidth, int windowHeight) const;

  int SmallestWidth() const { return width_; }

 private:
  struct Entry {
    int left = 0, top = 0, width = 0, height = 0;  // 0: not anchored, else a negative offset
    GetRect get;
    SetRect set;
  };
  int width_;
  int height_;
  std::vector<Entry> entries_;
};

}  // namespace kwimp::ui
