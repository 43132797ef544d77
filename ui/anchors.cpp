#include "ui/anchors.h"

namespace kwimp::ui {

AnchorList::AnchorList(int windowWidth, int windowHeight) : width_(windowWidth), height_(windowHeight) {}

void AnchorList::Add(unsigned anchorSlots, GetRect get, SetRect set) {
  const Rect r = get();
  Entry e;
  e.left = anchorSlots & kAnchorLeft ? r.x - width_ : 0;
  e.top = anchorSlots & kAnchorTop ? r.y - height_ : 0;
  e.width = anchorSlots & kAnchorWidth ? r.width - width_ : 0;
  e.height = anchorSlots & kAnchorHeight ? r.height - height_ : 0;
  e.get = std::move(get);
  e.set = std::move(set);
  entries_.push_back(std::move(e));
}

void AnchorList::Apply(int windowWidth, int windowHeight) const {
  // Only a negative offset anchors: a control that reaches past the edge at opening keeps its
  // value, and a sum below 0 leaves the control where it is.
  const auto follow = [](int offset, int size, int current) {
    return offset < 0 && size + offset >= 0 ? size + offset : current;
  };
  for (const auto& e : entries_) {
    Rect r = e.get();
    r.x = follow(e.left, windowWidth, r.x);
    r.y = follow(e.top, windowHeight, r.y);
    r.width = follow(e.width, windowWidth, r.width);
    r.height = follow(e.height, windowHeight, r.height);
    e.set(r);
  }
}

}  // namespace kwimp::ui
