// The palette's tree in a high-contrast system palette (light on dark): its heading and its
// macro names are drawn in the system's colours, so each stands out from what it is drawn on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QScopeGuard>
#include <map>

#include "mainwin/macro_tree.h"
#include "mainwin/macro_tree_view.h"

namespace kwimp::testing {
namespace {

QPalette HighContrast() {
  QPalette p;
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
    p.setColor(role, Qt::black);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, Qt::white);
  p.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::Link, QColor(0xff, 0xff, 0x00));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x3f, 0xf2, 0x3f));
  return p;
}

// The share of the picture's pixels that differ strongly in lightness from its commonest colour,
// the ground it is drawn on.
double InkShare(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  QRgb ground = 0;
  int most = 0;
  for (const auto& [rgb, n] : counts)
    if (n > most) most = n, ground = rgb;
  int ink = 0;
  for (const auto& [rgb, n] : counts)
    if (std::abs(qGray(rgb) - qGray(ground)) > 100) ink += n;
  return static_cast<double>(ink) / (image.width() * image.height());
}

TEST(TreeColours, HeadingAndMacroNamesStandOutInAHighContrastPalette) {
  const QPalette before = QApplication::palette();
  const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
  QApplication::setPalette(HighContrast());
  std::vector<mainwin::MacroTreeRow> rows =
      mainwin::MacroRows({{"Loops/Counted", true, "", ""}, {"Loops/Forever", true, "", ""}, {"Other", false, "", ""}});
  mainwin::ExpansionMemory memory;
  mainwin::BuildTree(rows, memory);
  mainwin::ApplyExpandAll(rows, true, memory);
  mainwin::MacroTreeView tree;
  tree.resize(220, 200);
  tree.ShowRows(&rows);
  tree.show();
  QApplication::processEvents();

  const QImage heading = tree.header()->grab().toImage();
  EXPECT_GT(InkShare(heading), 0.02) << "the heading \"Name\" does not stand out from its ground";
  const QModelIndex macro = tree.Model().IndexOfRow(1);  // "Counted", a qualifying macro
  const QBrush text = macro.data(Qt::ForegroundRole).value<QBrush>();
  EXPECT_GT(std::abs(qGray(text.color().rgb()) - qGray(QApplication::palette().color(QPalette::Base).rgb())), 100)
      << "a macro name is drawn in " << text.color().name().toStdString() << " on "
      << QApplication::palette().color(QPalette::Base).name().toStdString();
}

}  // namespace
}  // namespace kwimp::testing
