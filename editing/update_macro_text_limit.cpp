#include "editing/update_macro_text_limit.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace kwimp::editing {
namespace {

// The record's length of the characters [from, to) of a box's text.
std::size_t RecordLength(const QString& text, qsizetype from = 0, qsizetype to = -1) {
  if (to < 0) to = text.size();
  std::size_t n = 0;
  for (qsizetype i = from; i < to; ++i) {
    if (text[i].isLowSurrogate()) continue;  // one character with its high half
    n += text[i] == '\n' ? 2 : 1;
  }
  return n;
}

void ShowCount(QLabel* count, std::size_t used, std::size_t width) {
  count->setText(QObject::tr("%1 of %2 characters").arg(used).arg(width));
}

// Drops what was just typed or pasted (it ends at the caret) as far as it runs past `width`;
// with the caret at the start, the end of the text goes instead.
void CutToWidth(QPlainTextEdit* box, std::size_t width) {
  const QString text = box->toPlainText();
  std::size_t excess = RecordLength(text) - width;
  QTextCursor cursor = box->textCursor();
  qsizetype end = cursor.position() > 0 ? cursor.position() : text.size();
  qsizetype start = end;
  while (excess > 0 && start > 0) {
    --start;
    if (text[start].isLowSurrogate() && start > 0 && text[start - 1].isHighSurrogate()) --start;
    const std::size_t dropped = RecordLength(text, start, start + 1);
    excess = dropped >= excess ? 0 : excess - dropped;
  }
  cursor.joinPreviousEditBlock();  // one undo takes the paste and its cut back
  cursor.setPosition(static_cast<int>(start));
  cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  cursor.endEditBlock();
  box->setTextCursor(cursor);
  QApplication::beep();
}

}  // namespace

void LimitToRecordWidth(QPlainTextEdit* box, QLabel* count, std::size_t width) {
  ShowCount(count, 0, width);
  // The document's signal, so the count follows also what the form shows with the box's own
  // signals blocked.
  QObject::connect(box->document(), &QTextDocument::contentsChanged, count, [box, count, width] {
    if (RecordLength(box->toPlainText()) > width) CutToWidth(box, width);  // changes the text again
    ShowCount(count, RecordLength(box->toPlainText()), width);
  });
}

}  // namespace kwimp::editing
