#include "ui/window_frame.h"

#include <QEvent>
#include <QFontMetrics>

#include "platform/profile.h"

namespace kwimp::ui {

DialogUnits DialogUnitsOf(const QWidget* widget) {
  const QFontMetrics metrics(widget->font());
  return DialogUnitsFromFont(metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                             metrics.height());
}

WindowFrame::WindowFrame(QWidget* window, std::string section, bool resizable)
    : QObject(window), window_(window), section_(std::move(section)), resizable_(resizable),
      units_(DialogUnitsOf(window)) {
  window_->installEventFilter(this);
}

QRect WindowFrame::ToPixels(int x, int y, int width, int height) const {
  return QRect(units_.ToPixelsX(x), units_.ToPixelsY(y), units_.ToPixelsX(width), units_.ToPixelsY(height));
}

void WindowFrame::Place(QWidget* control, int x, int y, int width, int height) const {
  control->setGeometry(ToPixels(x, y, width, height));
}

void WindowFrame::SetDesignedSize(int width, int height) {
  window_->resize(units_.ToPixelsX(width), units_.ToPixelsY(height));
}

void WindowFrame::Anchor(QWidget* control, unsigned anchorSlots) { pending_.emplace_back(control, anchorSlots); }

void WindowFrame::Open() {
  const QSize size = window_->size();
  if (resizable_) {
    window_->setMinimumSize(size);
  } else {
    window_->setFixedSize(size);
  }
  anchors_ = std::make_unique<AnchorList>(size.width(), size.height());
  for (auto [control, anchorSlots] : pending_) {
    anchors_->Add(
        anchorSlots,
        [control] {
          const QRect g = control->geometry();
          return Rect{g.x(), g.y(), g.width(), g.height()};
        },
        [control](const Rect& r) { control->setGeometry(r.x, r.y, r.width, r.height); });
  }
  pending_.clear();
  if (!section_.empty()) RestoreWindowPos(*this, profile::kSettingsFile, section_);
}

void WindowFrame::Close() {
  if (!section_.empty()) SaveWindowPos(*this, profile::kSettingsFile, section_);
}

void WindowFrame::ApplyAnchors() {
  if (anchors_ && anchorsActive_) anchors_->Apply(window_->width(), window_->height());
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) ApplyAnchors();
  return QObject::eventFilter(watched, event);
}

bool WindowFrame::IsMaximized() const { return window_->isMaximized(); }
bool WindowFrame::IsMinimized() const { return window_->isMinimized(); }

// Placement is the window's own area in screen coordinates, read and set as one rectangle: the
// window manager's frame around it is unknown while the window is maximized or not yet mapped,
// and mixing the two let a window creep by its title bar at every start.
Rect WindowFrame::NormalRect() const {
  // Qt keeps the normal rectangle of a maximized window, so it need not leave that state.
  const QRect g = window_->isMaximized() ? window_->normalGeometry() : window_->geometry();
  return {units_.FromPixelsX(g.x()), units_.FromPixelsY(g.y()), units_.FromPixelsX(g.width()),
          units_.FromPixelsY(g.height())};
}

void WindowFrame::ShowNormal() {
  if (window_->isMaximized()) window_->showNormal();
}

void WindowFrame::ShowMaximized() { window_->showMaximized(); }

void WindowFrame::Move(int x, int y) {
  window_->setGeometry(QRect(QPoint(units_.ToPixelsX(x), units_.ToPixelsY(y)), window_->size()));
}

void WindowFrame::MoveAndSize(const Rect& r) {
  // The smallest size still holds: a stored size below it is raised to it.
  const QSize size(std::max(units_.ToPixelsX(r.width), window_->minimumWidth()),
                   std::max(units_.ToPixelsY(r.height), window_->minimumHeight()));
  window_->setGeometry(QRect(QPoint(units_.ToPixelsX(r.x), units_.ToPixelsY(r.y)), size));
}

}  // namespace kwimp::ui
