#pragma once
// Text between the core and the widgets: the core keeps CR LF line breaks, Qt shows LF.
#include <QString>
#include <string>

namespace kwimp::app {

inline QString ShownText(const std::string& text) {
  return QString::fromStdString(text).replace("\r\n", "\n");
}

}  // namespace kwimp::app
