#pragma once
// Icons by the names the windows give them ("MARK2.ICO", "QualMac.ico"): our SVG set, compiled
// into the program under ":/icons/". A name without an icon gives an empty icon, silently.
#include <QIcon>
#include <string_view>

namespace kwimp::ui {

QIcon IconNamed(std::string_view name);

}  // namespace kwimp::ui
