#pragma once
// The window plumbing every Kwimp window shares: layout in dialog units of the window's font,
// the designed size as the smallest size, the anchor list applied on every resize, and the
// placement remembered in kwimp.ini.
#include <QObject>
#include <QWidget>
#include <memory>
#include <string>

#include "ui/anchors.h"
#include "ui/dialog_units.h"
#include "ui/placement.h"

namespace kwimp::ui {

class WindowFrame final : public QObject, public PlacedWindow {
  Q_OBJECT
 public:
  // `section` is the window's section in kwimp.ini; empty for a window without placement.
  WindowFrame(QWidget* window, std::string section, bool resizable = true);

  const DialogUnits& Units() const { return units_; }
  QRect ToPixels(int x, int y, int width, int height) const;
  // Sets a control's geometry from dialog units.
  void Place(QWidget* control, int x, int y, int width, int height) const;
  // Sets the window's client size from dialog units.
  void SetDesignedSize(int width, int height);

  // Opening: the current size becomes the smallest, the anchors are measured, then the stored
  // placement is applied. Anchors are given as (control, anchorSlots) before the call.
  void Anchor(QWidget* control, unsigned anchorSlots);
  void Open();
  // Closing: the placement is saved.
  void Close();
  // Applies the anchor list to the current size (the windows call it when they are sized).
  void ApplyAnchors();
  // While false, resizes leave the controls where they are (the main window's diagnostic panel).
  void SetAnchorsActive(bool active) { anchorsActive_ = active; }

  // PlacedWindow, in dialog units.
  bool IsMaximized() const override;
  bool IsMinimized() const override;
  bool IsResizable() const override { return resizable_; }
  Rect NormalRect() const override;
  void ShowNormal() override;
  void ShowMaximized() override;
  void Move(int x, int y) override;
  void MoveAndSize(const Rect& r) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::string section_;
  bool resizable_;
  bool anchorsActive_ = true;
  DialogUnits units_;
  std::vector<std::pair<QWidget*, unsigned>> pending_;
  std::unique_ptr<AnchorList> anchors_;
};

// Dialog units of a widget's font.
DialogUnits DialogUnitsOf(const QWidget* widget);

}  // namespace kwimp::ui
