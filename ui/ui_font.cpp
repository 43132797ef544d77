#include "ui/ui_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <optional>

namespace kwimp::ui {
namespace {

// The usual user-interface families of Windows first, then those of Linux desktops, which Wine
// offers from the host.
const QStringList& SansFamilies() {
  static const QStringList families{"Segoe UI",    "Tahoma",    "Microsoft Sans Serif", "Arial",   "Liberation Sans",
                                    "DejaVu Sans", "Noto Sans", "Nimbus Sans",          "Verdana", "FreeSans"};
  return families;
}

}  // namespace

QString SansFamilyFor(const QString& requested, const QString& shown, const QStringList& available) {
  if (shown.compare(requested, Qt::CaseInsensitive) == 0 || SansFamilies().contains(shown, Qt::CaseInsensitive))
    return {};
  for (const QString& family : SansFamilies())
    if (available.contains(family, Qt::CaseInsensitive)) return family;
  return {};
}

// The classes for which the platform sets fonts of their own (the tree's header, menus, message
// boxes, tooltips): each may name a family that is missing.
constexpr const char* kFontClasses[] = {"QHeaderView", "QMenu",        "QMenuBar",         "QMessageBox", "QTipLabel",
                                        "QStatusBar",  "QAbstractItemView", "QAbstractButton", "QComboBox",   "QLineEdit",
                                        "QTabBar",     "QGroupBox",    "QLabel",           "QTextEdit",   "QPlainTextEdit"};

void UseSansFamilyWhereTheSystemFontIsMissing() {
  const QStringList available = QFontDatabase::families();
  const auto replaced = [&](QFont font) {
    const QString family = SansFamilyFor(font.family(), QFontInfo(font).family(), available);
    if (!family.isEmpty()) font.setFamily(family);
    return family.isEmpty() ? std::optional<QFont>() : std::optional<QFont>(font);
  };
  for (const char* className : kFontClasses)
    if (const auto font = replaced(QApplication::font(className))) QApplication::setFont(*font, className);
  if (const auto font = replaced(QApplication::font())) QApplication::setFont(*font);
}

}  // namespace kwimp::ui
