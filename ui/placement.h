#pragma once
// Remembered window placement: each window's position, size and maximized state in its own
// section of kwimp.ini, in layout units.
#include <string>

namespace kwimp::ui {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// What placement needs of a window; the Qt windows adapt themselves to it.
class PlacedWindow {
 public:
  virtual ~PlacedWindow() = default;
  virtual bool IsMaximized() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual bool IsResizable() const = 0;
  // Position and size of the window in the normal state, also while it is maximized.
  virtual Rect NormalRect() const = 0;
  virtual void ShowNormal() = 0;
  virtual void ShowMaximized() = 0;
  virtual void Move(int x, int y) = 0;
  virtual void MoveAndSize(const Rect& r) = 0;
};

void SaveWindowPos(PlacedWindow& window, const std::string& file, const std::string& section);
void RestoreWindowPos(PlacedWindow& window, const std::string& file, const std::string& section);
// Whether RestoreWindowPos gives a resizable window a size of its own (a position and a size
// are stored).
bool HasStoredSize(const std::string& file, const std::string& section);

}  // namespace kwimp::ui
