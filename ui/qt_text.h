#pragma once
// Text between the core and the widgets: the core keeps CR LF line breaks, Qt shows LF.
#include <QString>
#include <string>

namespace kwimp::ui {

inline QString ShownText(const std::string& text) {
  return QString::fromStdString(text).replace("\r\n", "\n");
}

// What an editor holds, for the record: every line break (LF, CR LF or a lone CR) becomes CR LF.
inline std::string RecordText(const QString& shown) {
  QString t = shown;
  t.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
  return t.toStdString();
}

}  // namespace kwimp::ui
