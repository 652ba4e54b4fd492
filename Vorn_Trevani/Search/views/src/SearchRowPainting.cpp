/*
 * Draws one line of text with its matched parts in bold, shortened to fit. Elision comes first and
 * moves the match ranges to their places in the shortened text; the text layout then takes these
 * as bold formats.
 */
#include "SearchRowPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace vorn {

QColor paintColor(const chart::Color& color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

ElidedHighlight elideHighlighted(const QString& text, const std::vector<SearchMatchRange>& ranges, const QFont& font,
    int width, Qt::TextElideMode mode)
{
    // Measured in bold: a name whose bold letters make it wider is elided
    // rather than drawn past its room.
    QFont bold = font;
    bold.setBold(true);
    const QString elided = QFontMetrics(ranges.empty() ? font : bold).elidedText(text, mode, std::max(0, width));
    std::vector<SearchMatchRange> kept;
    if (elided == text) {
        for (const SearchMatchRange& range : ranges) {
            // Both ends are held within the text, and a range left empty by that is dropped.
            const qsizetype start = std::clamp<qsizetype>(range.location, 0, text.size());
            const qsizetype end = std::clamp<qsizetype>(range.location + range.length, 0, text.size());
            if (end > start)
                kept.push_back({start, end - start});
        }
        return {text, kept};
    }
    // What stays of the text: a head before the ellipsis and a tail after it.
    const qsizetype ellipsis = elided.indexOf(QChar(0x2026));
    const qsizetype head = ellipsis < 0 ? elided.size() : ellipsis;
    const qsizetype tail = ellipsis < 0 ? 0 : elided.size() - ellipsis - 1;
    const qsizetype tailStart = text.size() - tail;
    for (const SearchMatchRange& range : ranges) {
        const qsizetype start = std::max<qsizetype>(0, range.location);
        const qsizetype end = std::min<qsizetype>(text.size(), range.location + range.length);
        if (start < head && end > start)
            kept.push_back({start, std::min(end, head) - start});
        if (tail > 0 && end > tailStart) {
            const qsizetype from = std::max(start, tailStart);
            // The added 1 steps over the ellipsis, which takes one place between head and tail.
            kept.push_back({from - tailStart + head + 1, end - from});
        }
    }
    return {elided, kept};
}

void drawHighlightedText(QPainter& painter, const QRect& rect, const QString& text,
    const std::vector<SearchMatchRange>& ranges, const QFont& font, const QColor& color, Qt::TextElideMode mode)
{
    const ElidedHighlight shown = elideHighlighted(text, ranges, font, rect.width(), mode);
    QTextLayout layout(shown.text, font, painter.device());
    QList<QTextLayout::FormatRange> formats;
    for (const SearchMatchRange& range : shown.ranges) {
        QTextLayout::FormatRange format;
        format.start = int(range.location);
        format.length = int(range.length);
        format.format.setFontWeight(QFont::Bold);
        formats.append(format);
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The line gets 40 more than the rectangle, as slack for the layout; the clip below cuts off
    // what reaches past the edge.
    if (line.isValid())
        line.setLineWidth(rect.width() + 40);
    layout.endLayout();
    // Leaves before save(), so the painter's state stack stays balanced.
    if (!line.isValid())
        return;
    painter.save();
    painter.setPen(color);
    painter.setClipRect(rect);
    const qreal y = rect.top() + (rect.height() - line.height()) / 2.0;
    layout.draw(&painter, QPointF(rect.left(), y));
    painter.restore();
}

} // namespace vorn
