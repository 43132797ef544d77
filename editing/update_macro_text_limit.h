#pragma once
// The macro form's description and stroke boxes hold no more than the record does, counted as
// the record counts (a line end is CR LF, two characters), so what the form shows is what is
// stored. What a keystroke or a paste brings beyond that is dropped at once, with a beep, and a
// line under the box tells how much of the record is used.
#include <cstddef>

class QLabel;
class QPlainTextEdit;

namespace kwimp::editing {

void LimitToRecordWidth(QPlainTextEdit* box, QLabel* count, std::size_t width);

}  // namespace kwimp::editing
