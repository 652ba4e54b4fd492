/*
 * Paints a column type's badge: a rounded square filled with the badge's tint, then its symbol in
 * white on top.
 */
#include "VornTrevani/ControlsViews/ColumnTypeBadge.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace vorn {

void drawColumnTypeBadge(QPainter& painter, const QRectF& square, qreal cornerRadius, qreal symbolSide,
    const ColumnTypeSymbol& badge)
{
    QPainterPath shape;
    shape.addRoundedRect(square, cornerRadius, cornerRadius);
    const chart::Color& tint = badge.tint;
    painter.fillPath(shape, QColor::fromRgbF(float(tint.red), float(tint.green), float(tint.blue), float(tint.alpha)));
    // Centres the symbol: a 10-point symbol in a 16-point square starts 3 points in from each
    // edge.
    const QRectF symbol(square.center().x() - symbolSide / 2, square.center().y() - symbolSide / 2, symbolSide, symbolSide);
    drawSymbol(painter, badge.symbol, symbol, Qt::white);
}

} // namespace vorn
