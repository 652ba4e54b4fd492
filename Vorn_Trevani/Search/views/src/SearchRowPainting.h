#pragma once
// What the search panels' rows share when they draw: a line of text with
// some ranges in bold, elided to its room (the ranges follow the text that
// stays), and the shared controls' colours.
//
// Main thread only (GUI).

#include "VornTrevani/Search/SearchPanelResults.h"

#include "ChartSpec/Values/Color.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;

namespace vorn {

// One of the shared controls' colours (`systemColors`) for a painter.
[[nodiscard]] QColor paintColor(const chart::Color& color);

// The text shown in `width` (elided by `mode`) and where the ranges of the
// whole text fall in it; a range cut by the ellipsis keeps what is left.
struct ElidedHighlight {
    QString text;
    std::vector<SearchMatchRange> ranges;
};
[[nodiscard]] ElidedHighlight elideHighlighted(const QString& text, const std::vector<SearchMatchRange>& ranges,
    const QFont& font, int width, Qt::TextElideMode mode);

// Draws `text` in `rect` (vertically centred, leading-aligned), the ranges in
// the bold of `font`.
void drawHighlightedText(QPainter& painter, const QRect& rect, const QString& text,
    const std::vector<SearchMatchRange>& ranges, const QFont& font, const QColor& color, Qt::TextElideMode mode);

} // namespace vorn
