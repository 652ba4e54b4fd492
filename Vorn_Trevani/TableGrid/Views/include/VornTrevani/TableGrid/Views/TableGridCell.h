#pragma once
// How one data cell of the grid is drawn: its value (absent for NULL), font
// and alignment, the fill the grid puts behind it for change-history marks
// or a pending edit, and whether a first click edits it.
//
// A small value the data source hands out per request; the grid keeps none.
// Values that need it are shown with the cell formatter's tokens (NULL,
// EMPTY, invisible characters as symbols). Text starts 2.5 points from the
// cell's leading edge and 15 % of its height from its top, and a text too
// long for the cell ends in an ellipsis. Main thread only (fonts, painting).

#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace vorn {

// The platform colour of a named hue, as the grid paints it.
[[nodiscard]] QColor tableGridColor(const TableGridColor& color);

struct TableGridCell {
    std::optional<QString> value;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Whether a first click on the cell starts editing; absent: the grid decides.
    std::optional<bool> editOnFirstClick;
    // Filled over the whole cell before its text; set by the grid before drawing.
    std::optional<QColor> annotationColor;

    TableGridCell() = default;
    TableGridCell(std::optional<QString> value, QFont font)
        : value(std::move(value))
        , font(std::move(font))
    {
    }

    // The colour of the cell's right and bottom grid lines.
    [[nodiscard]] static QColor borderColor(const QPalette& palette);
    // Where the text is laid out inside `frame`.
    [[nodiscard]] static QRectF titleRect(const QRectF& frame);

    // The grid lines (one point along the right and bottom edges), then the interior.
    void draw(QPainter& painter, const QRectF& frame, const QPalette& palette) const;
    // The annotation fill, then the value.
    void drawInterior(QPainter& painter, const QRectF& frame, const QPalette& palette) const;
    // The width the value needs, as drawn.
    [[nodiscard]] double textWidth() const;
};

} // namespace vorn
