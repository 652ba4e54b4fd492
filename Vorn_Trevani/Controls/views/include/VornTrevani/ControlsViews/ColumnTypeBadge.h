#pragma once
// Draws a column's type badge (explorationColumnTypeSymbol): a rounded
// square in the type's tint with the type's symbol in white, centred in it.
// The one drawing of every list that shows columns; each gives its sizes.
//
// Main thread only (GUI).

#include "VornTrevani/Controls/ColumnTypeSymbol.h"

class QPainter;
class QRectF;

namespace vorn {

void drawColumnTypeBadge(QPainter& painter, const QRectF& square, qreal cornerRadius, qreal symbolSide,
    const ColumnTypeSymbol& badge);

} // namespace vorn
