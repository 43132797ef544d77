#include "app/icons.h"

#include <QFile>

#include "platform/text.h"

namespace kwimp::app {

QIcon IconNamed(std::string_view name) {
  const std::string base = text::Upper(name.substr(0, name.rfind('.')));
  const QString path = QString(":/icons/%1.svg").arg(QString::fromStdString(base));
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace kwimp::app
