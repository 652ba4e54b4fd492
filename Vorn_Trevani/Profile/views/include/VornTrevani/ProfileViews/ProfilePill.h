#pragma once
// The pill of the profile's alert badges and case categories: the meaning's
// colour at 15 % behind a centred 10-pixel semibold title in that colour,
// a 0.5 border of it at 50 %, rounded by 4. The title keeps `inset` from
// each side, or 4 where it needs the room, and ends in "…" past that.
//
// Main thread.

#include <QColor>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;

namespace vorn {

[[nodiscard]] QFont profilePillFont(const QFont& base);
void paintProfilePill(QPainter& painter, const QRectF& area, const QString& title, const QColor& color,
    const QFont& base, int inset);

} // namespace vorn
