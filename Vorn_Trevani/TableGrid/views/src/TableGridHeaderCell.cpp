/*
 * Lays out and paints a single header cell or footer text from values the caller has set. The
 * title and accessory rectangles divide the cell's bounds between them, and painting, truncation
 * checks and callers' hit tests use the same rectangles, so they agree on where things are.
 */
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"

#include "VornTrevani/TableGridViews/TableGridCell.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

namespace vorn {

namespace {

// Sizes are in device-independent pixels, so the headers keep their
// proportions to the 20-pixel rows whatever the screen's resolution.
QFont labelFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return font;
}

} // namespace

QFont TableGridHeaderCell::titleFont() const
{
    if (orientation == TableGridHeaderOrientation::horizontal) {
        QFont font = QApplication::font();
        font.setPixelSize(12);
        font.setWeight(QFont::Medium);
        return font;
    }
    return labelFont();
}

QColor TableGridHeaderCell::titleColor(const QPalette& palette) const
{
    if (selected)
        return isActiveSelection ? QColor(Qt::white) : QColor(Qt::darkGray);
    return palette.color(QPalette::WindowText);
}

QRectF TableGridHeaderCell::accessoryRect(const QRectF& bounds) const
{
    if (!headerAccessory)
        return {};
    const QSizeF size = headerAccessory->size();
    // The accessory ends 6 short of the right edge, centred in height: in bounds 100 by 24 at the
    // origin, one of 16 by 12 stands at x 78, y 6.
    return {bounds.right() - size.width() - 6, bounds.top() + (bounds.height() - size.height()) / 2, size.width(),
        size.height()};
}

QRectF TableGridHeaderCell::titleRect(const QRectF& bounds) const
{
    const double titleHeight = orientation == TableGridHeaderOrientation::horizontal ? 15 : 13;
    double accessoryAllowance = 0;
    // An accessory takes its width plus a gap of 6 from the title. In bounds 100 wide, one of 16
    // leaves 100 - 12 - 22 = 66, so the title runs from 6 to 72 and the accessory starts at 78.
    if (headerAccessory && headerAccessory->size().width() > 0)
        accessoryAllowance = headerAccessory->size().width() + 6;
    return {bounds.left() + 6, bounds.top() + (bounds.height() - titleHeight) / 2,
        bounds.width() - 12 - accessoryAllowance, titleHeight};
}

bool TableGridHeaderCell::isTruncated(const QRectF& bounds) const
{
    return QFontMetricsF(titleFont()).horizontalAdvance(title) > titleRect(bounds).width();
}

void TableGridHeaderCell::draw(QPainter& painter, const QRectF& frame, const QPalette& palette) const
{
    // Callers that paint many headers use the overload below and share one style among them.
    TableGridCellStyle style(palette);
    draw(painter, frame, palette, style);
}

void TableGridHeaderCell::draw(
    QPainter& painter, const QRectF& frame, const QPalette& palette, TableGridCellStyle& style) const
{
    const QColor& border = style.border;
    const double x = frame.x();
    const double y = frame.y();
    const double w = frame.width();
    const double h = frame.height();
    switch (orientation) {
    case TableGridHeaderOrientation::horizontal:
        // The vertical line starts 4 below the top while the bottom line runs the full width. The
        // row header mirrors this, with its bottom line starting 4 from the left.
        painter.fillRect(QRectF(x + w - 1, y + 4, 1, h - 4), border);
        painter.fillRect(QRectF(x, y + h - 1, w, 1), border);
        break;
    case TableGridHeaderOrientation::vertical:
        painter.fillRect(QRectF(x + w - 1, y, 1, h - 1), border);
        painter.fillRect(QRectF(x + 4, y + h - 1, w - 4, 1), border);
        break;
    case TableGridHeaderOrientation::corner:
        break;
    }
    // This fill comes after the borders and before the title, so it can tint or cover the lines
    // but not the text.
    if (annotationColor)
        painter.fillRect(frame, *annotationColor);
    const QRectF title = titleRect(frame);
    const QFont font = titleFont();
    painter.setFont(font);
    painter.setPen(titleColor(palette));
    if (orientation == TableGridHeaderOrientation::horizontal) {
        drawTableGridTextLine(painter, style, font, this->title, title, Qt::AlignLeft);
    } else {
        // Centred: right-aligned in a band as much narrower than the title
        // area as half the room the title leaves.
        const QFontMetricsF& metrics = style.metrics(font);
        // A title 40 wide in an area of 100 leaves 60, so the band is 100 - 30 = 70 wide and the
        // text runs from 30 to 70. A title too long is held to the area's width, and the band is
        // then the whole area.
        const double width = std::min(metrics.horizontalAdvance(this->title), title.width());
        drawTableGridTextLine(painter, style, font, this->title,
            QRectF(title.left(), title.top(), title.width() - (title.width() - width) / 2, title.height()),
            Qt::AlignRight);
    }
    if (headerAccessory)
        headerAccessory->draw(painter, accessoryRect(frame), selected);
}

void TableGridFooterTextCell::draw(QPainter& painter, const QRectF& frame, const QPalette& palette) const
{
    // Unlike the header's draw, this one gives the painter back with its earlier font and pen.
    painter.save();
    painter.setFont(attributedTitleFont.value_or(labelFont()));
    painter.setPen(palette.color(QPalette::ButtonText));
    const QFontMetricsF metrics(painter.font());
    const double height = metrics.height();
    const QRectF rect(frame.x() + 6, frame.y() + (frame.height() - height) / 2, frame.width() - 6, height);
    // The text is already shortened to the rectangle's width, so drawing without clipping does not
    // run past it sideways.
    painter.drawText(rect, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip),
        metrics.elidedText(title, Qt::ElideRight, rect.width()));
    painter.restore();
}

} // namespace vorn
