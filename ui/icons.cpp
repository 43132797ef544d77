#include "ui/icons.h"

#include <QFile>

#include "platform/text.h"

namespace kwimp::ui {

// The drawings are SVG where Qt can draw SVG, else pictures rendered from them.
QIcon IconNamed(std::string_view name) {
  const QString base = QString::fromStdString(text::Upper(name.substr(0, name.rfind('.'))));
  for (const char* kind : {"svg", "png"}) {
    const QString path = QString(":/icons/%1.%2").arg(base, kind);
    if (QFile::exists(path)) return QIcon(path);
  }
  return QIcon();
}

}  // namespace kwimp::ui
