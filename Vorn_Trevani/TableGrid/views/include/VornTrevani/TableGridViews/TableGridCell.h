#pragma once
// How one data cell of the grid is drawn: its value (absent for NULL), font
// and alignment, its change-history mark, and the fill the grid puts behind
// it for that mark, a pending edit or a find match.
//
// A small value the grid makes from its model per request and keeps none.
// Values that need it are shown with the cell formatter's tokens (NULL,
// EMPTY, invisible characters as symbols). Text starts 2.5 points from the
// cell's leading edge and 15 % of its height from its top, and a text too
// long for the cell ends in an ellipsis. Main thread only (fonts, painting).

#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRawFont>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace vorn {

// The platform colour of a named hue, as the grid paints it.
[[nodiscard]] QColor tableGridColor(const TableGridColor& color);

// Draws single lines of simple text — Latin letters, digits, punctuation,
// spaces, in a font that has all their glyphs — straight from the font's
// glyph table, skipping the text layout that QPainter::drawText runs for
// every string; that layout is most of the cost of drawing a cell. Any other
// text goes through drawText. A view keeps one between paints (it holds the
// fonts' glyph tables). Main thread only.
class TableGridTextPainter {
public:
    // Draws `text` in `font` at `origin` (left end of the baseline), cut with an
    // ellipsis at `maximumWidth`; answers the width drawn.
    double draw(QPainter& painter, const QFont& font, const QFontMetricsF& metrics, const QString& text,
        const QPointF& origin, double maximumWidth, Qt::Alignment alignment);

private:
    struct FontGlyphs {
        QFont font;
        QRawFont raw;
        quint32 ellipsisGlyph = 0;
        double ellipsisWidth = 0;
    };
    FontGlyphs& glyphsOf(const QFont& font);
    std::vector<FontGlyphs> m_fonts;
    QList<quint32> m_glyphs;
    QList<QPointF> m_advances;
    QList<QPointF> m_positions;
};

// What drawing many cells shares: the palette's colours, the metrics of the
// fonts met so far and, when a view keeps one, its text painter. Made once
// per painting pass; main thread only.
class TableGridCellStyle {
public:
    explicit TableGridCellStyle(const QPalette& palette, TableGridTextPainter* textPainter = nullptr);

    TableGridTextPainter* textPainter = nullptr;

    QColor border;
    QColor text;
    QColor placeholder;
    QColor symbol;

    // The metrics of `font` (computed on first use in this pass).
    [[nodiscard]] const QFontMetricsF& metrics(const QFont& font);

private:
    std::vector<std::pair<QFont, QFontMetricsF>> m_metrics;
};

struct TableGridCell {
    std::optional<QString> value;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The model's change-history mark of the cell.
    std::optional<TableGridColor> diffMark;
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
    void draw(QPainter& painter, const QRectF& frame, TableGridCellStyle& style) const;
    void draw(QPainter& painter, const QRectF& frame, const QPalette& palette) const;
    // The annotation fill, then the value.
    void drawInterior(QPainter& painter, const QRectF& frame, TableGridCellStyle& style) const;
    // The width the value needs, as drawn.
    [[nodiscard]] double textWidth() const;
};

// Draws one line of text in `font` in `area` on the baseline that centres it
// vertically, ending in an ellipsis when it is too wide; right-aligned when
// asked, else left-aligned. Runs for every visible cell and title, so it
// goes through the style's text painter when there is one. Answers the
// width drawn.
double drawTableGridTextLine(QPainter& painter, TableGridCellStyle& style, const QFont& font, const QString& text,
    const QRectF& area, Qt::Alignment alignment);

} // namespace vorn
