#include "mainwin/diagnostic_panel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include "playback/tracking/ide_tracking.h"

namespace kwimp::mainwin {
namespace {

using window_system::WindowHandle;

QTreeWidget* List(QWidget* parent, const QStringList& headings) {
  auto* list = new QTreeWidget(parent);
  list->setHeaderLabels(headings);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->hide();
  return list;
}

constexpr int kHandleRole = Qt::UserRole + 1;

void AddRow(QTreeWidget* list, const QStringList& columns, WindowHandle handle) {
  auto* item = new QTreeWidgetItem(list, columns);
  item->setData(0, kHandleRole, static_cast<qulonglong>(handle));
}

WindowHandle HandleOf(const QTreeWidget* list) {
  const auto* item = list->currentItem();
  return item ? static_cast<WindowHandle>(item->data(0, kHandleRole).toULongLong()) : window_system::kNoWindow;
}

}  // namespace

DiagnosticPanel::DiagnosticPanel(QWidget* window, window_system::WindowSystem& windows,
                                 std::function<void(WindowHandle)> setTarget,
                                 std::function<void(const window_system::Rect&)> moveMainTo)
    : QObject(window), window_(window), windows_(windows), setTarget_(std::move(setTarget)), moveMainTo_(std::move(moveMainTo)),
      topLevel_(List(window, {tr("Title"), tr("Handle")})),
      children_(List(window, {tr("Title"), tr("Class")})),
      relations_(List(window, {tr("Title"), tr("Handle"), tr("Found by")})) {
  connect(topLevel_, &QTreeWidget::currentItemChanged, this, [this] { TopLevelChosen(); });
  connect(children_, &QTreeWidget::currentItemChanged, this, [this] { ChildChosen(); });
  children_->viewport()->installEventFilter(this);
}

void DiagnosticPanel::SetShown(bool shown) {
  const bool was = shown_;
  shown_ = shown;
  for (auto* list : {topLevel_, children_, relations_}) list->setVisible(shown);
  if (shown && !was) {
    ownGeometry_ = window_->geometry();
    PlaceBesidePalette();
    window_->resize(relations_->geometry().right() + 8, window_->height());
  } else if (!shown && was) {
    window_->setGeometry(ownGeometry_);
  }
  if (shown) FillTopLevel();
}

// The lists open to the right of the palette as it is now: widened, its tree and buttons reach
// past the place the lists have in the designed window.
void DiagnosticPanel::PlaceBesidePalette() {
  const int shift = window_->width() - topLevel_->x();
  for (auto* list : {topLevel_, children_, relations_}) list->move(list->x() + shift, list->y());
}

// The toolkit's unmapped helper windows (selection owner, client leader) tell nothing about the
// IDE; our shown windows stay in the list like anyone's.
bool DiagnosticPanel::IsHiddenWindowOfOurs(WindowHandle window) const {
  if (!windows_.BelongsToThisProcess(window)) return false;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->internalWinId() == static_cast<WId>(window)) return false;
  return true;
}

void DiagnosticPanel::FillTopLevel() {
  if (!shown_) return;
  topLevel_->clear();
  for (WindowHandle w : windows_.TopLevelWindows()) {
    const std::string title = windows_.Title(w);
    if (!title.empty() && !IsHiddenWindowOfOurs(w))
      AddRow(topLevel_, {QString::fromStdString(title), QString::number(w)}, w);
  }
}

void DiagnosticPanel::AddRelation(WindowHandle window, const char* how) {
  if (window == window_system::kNoWindow) return;
  AddRow(relations_, {QString::fromStdString(windows_.Title(window)), QString::number(window), how}, window);
}

void DiagnosticPanel::TopLevelChosen() {
  const WindowHandle w = HandleOf(topLevel_);
  if (w == window_system::kNoWindow) return;
  children_->clear();
  setTarget_(w);
  // The list marks an untitled window for the scan; on screen it is simply blank.
  for (const auto& child : playback::ChildWindowList(windows_, w)) {
    const QString title = child.title == playback::kUntitled ? QString() : QString::fromStdString(child.title);
    AddRow(children_, {title, QString::fromStdString(child.className)}, child.handle);
  }
  relations_->clear();
  AddRelation(windows_.Parent(w), "GetParent");
  AddRelation(windows_.FirstChild(w), "GetWindow(CHILD)");
}

void DiagnosticPanel::ChildChosen() {
  const WindowHandle w = HandleOf(children_);
  if (w == window_system::kNoWindow) return;
  relations_->clear();
  AddRelation(windows_.Parent(w), "GetParent");
  AddRelation(windows_.Desktop(), "GetDesktopWindow");
  AddRelation(windows_.Owner(w), "GetWindow(OWNER)");
}

bool DiagnosticPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == children_->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    const WindowHandle w = HandleOf(children_);
    if (w != window_system::kNoWindow) {
      const auto r = windows_.ScreenRect(w);
      moveMainTo_({r.x, r.y, r.width - 8, r.height - 32});
    }
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kwimp::mainwin
