#pragma once
// The windows' font. Where the system's dialog font is missing (Wine without its own fonts),
// Qt falls back on the first family it finds, often a serif one: the windows then take a sans
// family that is there.
#include <QString>
#include <QStringList>

namespace kwimp::ui {

// The family to use instead when `requested` came out as `shown`; empty to keep it. A family
// shown as asked for, or a sans family of the list below, is kept.
QString SansFamilyFor(const QString& requested, const QString& shown, const QStringList& available);

// Sets the application's font to that family when one is due. Call once the application exists.
void UseSansFamilyWhereTheSystemFontIsMissing();

}  // namespace kwimp::ui
