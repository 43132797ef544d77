#pragma once
// A tool for looking at the IDE's windows from the main window: the top-level windows, the
// descendants of the chosen one, and how windows relate. Choosing a top-level window makes it
// the target of the next macro.
#include <QObject>
#include <QRect>
#include <functional>

#include "platform/window_system.h"

class QTreeWidget;
class QWidget;

namespace kwimp::mainwin {

class DiagnosticPanel final : public QObject {
  Q_OBJECT
 public:
  DiagnosticPanel(QWidget* window, window_system::WindowSystem& windows,
                  std::function<void(window_system::WindowHandle)> setTarget,
                  std::function<void(const window_system::Rect&)> moveMainTo);

  QTreeWidget* TopLevelList() const { return topLevel_; }
  QTreeWidget* ChildList() const { return children_; }
  QTreeWidget* RelationList() const { return relations_; }
  bool Shown() const { return shown_; }
  // Showing widens the window to hold the lists; hiding gives the window back the place and
  // size it had before.
  void SetShown(bool shown);
  void FillTopLevel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceBesidePalette();
  void TopLevelChosen();
  void ChildChosen();
  void AddRelation(window_system::WindowHandle window, const char* how);

  bool IsHiddenWindowOfOurs(window_system::WindowHandle window) const;

  QWidget* window_;
  QRect ownGeometry_;
  window_system::WindowSystem& windows_;
  std::function<void(window_system::WindowHandle)> setTarget_;
  std::function<void(const window_system::Rect&)> moveMainTo_;
  QTreeWidget* topLevel_;
  QTreeWidget* children_;
  QTreeWidget* relations_;
  bool shown_ = false;
};

}  // namespace kwimp::mainwin
