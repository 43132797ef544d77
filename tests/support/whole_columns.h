#pragma once
// Whether a list shows each column's header and each cell's whole text, and whether a button
// of its window covers it.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

namespace kwimp::testing {

inline void ExpectWholeColumns(const QTreeView* list) {
  const QHeaderView* header = list->header();
  ASSERT_FALSE(header->isHidden());
  for (int c = 0; c < list->model()->columnCount(); ++c) {
    const QString title = list->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << "header " << title.toStdString();
    const int values = static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(c);  // protected in QTreeView
    EXPECT_GE(header->sectionSize(c), values) << "values of " << title.toStdString();
    EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), list->viewport()->width())
        << title.toStdString() << " runs past the list's edge";
  }
  const QWidget* window = list->window();
  const QRect listRect(list->mapTo(window, QPoint()), list->size());
  for (const QPushButton* b : window->findChildren<QPushButton*>()) {
    if (!b->isVisibleTo(window)) continue;
    EXPECT_FALSE(QRect(b->mapTo(window, QPoint()), b->size()).intersects(listRect))
        << "\"" << b->text().toStdString() << "\" covers the list";
  }
}

}  // namespace kwimp::testing
