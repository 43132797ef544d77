// The windows' font under Wine without Wine's own fonts: the system's dialog font is missing, and
// the family Qt falls back on must be a sans family that is there, never the first serif one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include "ui/ui_font.h"

namespace kwimp::testing {
namespace {

TEST(UiFont, TheWindowsAreDrawnInASansFamilyThatExists) {
  ui::UseSansFamilyWhereTheSystemFontIsMissing();  // as the program does at its start
  const QString shown = QFontInfo(QApplication::font()).family();
  const QStringList sans{"Segoe UI",        "Tahoma",      "Microsoft Sans Serif", "Arial",     "Liberation Sans",
                         "DejaVu Sans",     "Nimbus Sans", "Noto Sans",            "Verdana",   "FreeSans"};
  EXPECT_TRUE(sans.contains(shown, Qt::CaseInsensitive))
      << "drawn in " << shown.toStdString() << " for " << QApplication::font().family().toStdString()
      << "; families: " << QFontDatabase::families().join(", ").toStdString();
  EXPECT_TRUE(QFontDatabase::families().contains(shown, Qt::CaseInsensitive));
  // The tree's header has a font of its own from the system.
  const QString header = QFontInfo(QApplication::font("QHeaderView")).family();
  EXPECT_TRUE(sans.contains(header, Qt::CaseInsensitive)) << "the header is drawn in " << header.toStdString();
}

// A family shown as asked for, or a sans family, stays; a fallback takes the first sans family
// that is there, and with none there nothing changes.
TEST(UiFont, OnlyAFallbackOnAnotherFamilyIsReplaced) {
  struct Case {
    const char *requested, *shown;
    QStringList available;
    const char* replacement;
  };
  const Case cases[] = {{"Tahoma", "Tahoma", {"Tahoma", "C059"}, ""},
                        {"MS Shell Dlg", "DejaVu Sans", {"C059", "DejaVu Sans"}, ""},
                        {"MS Shell Dlg", "C059", {"C059", "Nimbus Sans", "DejaVu Sans"}, "DejaVu Sans"},
                        {"MS Shell Dlg", "C059", {"C059", "tahoma"}, "Tahoma"},
                        {"MS Shell Dlg", "C059", {"C059", "P052"}, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(ui::SansFamilyFor(c.requested, c.shown, c.available).toStdString(), c.replacement)
        << c.requested << " shown as " << c.shown;
}

}  // namespace
}  // namespace kwimp::testing
