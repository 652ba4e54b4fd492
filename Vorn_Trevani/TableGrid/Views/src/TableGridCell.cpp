/*
 * Paints one table cell and measures the width its content needs. Both paths first turn the
 * optional value into a Shown through shownText(), so drawing and measuring agree on whether the
 * cell is plain text, a placeholder or a run of tokens. draw() lays down the border lines and then
 * hands over to drawInterior(), which fills the annotation colour and puts the text on top. Fonts
 * are forced upright or italic per case, whatever slant the cell's own font has.
 */
#include "VornTrevani/TableGrid/Views/TableGridCell.h"

#include "VornTrevani/TableGrid/CellValueFormatter.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vorn {

namespace {

QFont italic(QFont font)
{
    font.setItalic(true);
    return font;
}

QFont upright(QFont font)
{
    font.setItalic(false);
    return font;
}

// What the value shows as: a placeholder, tokens, or plain text.
struct Shown {
    std::optional<QString> placeholder;
    std::vector<CellValueFormatter::Token> tokens;
    QString plain;
    bool formatted = false;
};

// The dereference in the first branch relies on needsFormatting() being true for NULL. "abc" comes
// back as plain, "abc " as tokens with formatted set, and NULL or empty text as a placeholder with
// no tokens.
Shown shownText(const std::optional<QString>& value)
{
    Shown shown;
    if (!CellValueFormatter::needsFormatting(value)) {
        shown.plain = *value;
        return shown;
    }
    shown.formatted = true;
    if (!value)
        shown.placeholder = CellValueFormatter::nullPlaceholder;
    else if (value->isEmpty())
        shown.placeholder = CellValueFormatter::emptyPlaceholder;
    else
        shown.tokens = CellValueFormatter::tokens(*value);
    return shown;
}

} // namespace

QColor tableGridColor(const TableGridColor& color)
{
    QColor base;
    switch (color.hue) {
    case TableGridColor::Hue::blue: base = QColor(0, 122, 255); break;
    case TableGridColor::Hue::green: base = QColor(52, 199, 89); break;
    case TableGridColor::Hue::red: base = QColor(255, 59, 48); break;
    case TableGridColor::Hue::yellow: base = QColor(255, 204, 0); break;
    case TableGridColor::Hue::orange: base = QColor(255, 149, 0); break;
    }
    // Alpha goes on last, because the assignments in the switch replace the whole colour with an
    // opaque one.
    base.setAlphaF(float(color.alpha));
    return base;
}

QColor TableGridCell::borderColor(const QPalette& palette)
{
    QColor color = palette.color(QPalette::Text);
    color.setAlphaF(0.1f);
    return color;
}

// Right and bottom edges coincide with the frame's: a 100 by 20 frame at the origin gives x 2.5, y
// 3, width 97.5, height 17.
QRectF TableGridCell::titleRect(const QRectF& frame)
{
    return {frame.left() + 2.5, frame.top() + 0.15 * frame.height(), frame.width() - 2.5, 0.85 * frame.height()};
}

void TableGridCell::draw(QPainter& painter, const QRectF& frame, const QPalette& palette) const
{
    const QColor border = borderColor(palette);
    painter.fillRect(QRectF(frame.right() - 1, frame.top(), 1, frame.height()), border);
    painter.fillRect(QRectF(frame.left(), frame.bottom() - 1, frame.width(), 1), border);
    drawInterior(painter, frame, palette);
}

void TableGridCell::drawInterior(QPainter& painter, const QRectF& frame, const QPalette& palette) const
{
    if (annotationColor)
        painter.fillRect(frame, *annotationColor);
    // The text is centred in the band 15 % below the top, as the editor lays it out.
    const QRectF text = titleRect(frame).adjusted(0, 0, -1, 0);
    const Shown shown = shownText(value);
    painter.save();
    // The text is drawn with TextDontClip, so this clip is what keeps it off the border lines.
    // Intersecting preserves a clip the caller has already set.
    painter.setClipRect(frame.adjusted(0, 0, -1, -1), Qt::IntersectClip);
    const QColor textColor = palette.color(QPalette::Text);
    if (!shown.formatted) {
        painter.setFont(upright(font));
        painter.setPen(textColor);
        const QFontMetricsF metrics(painter.font());
        const QString elided = metrics.horizontalAdvance(shown.plain) > text.width()
            ? metrics.elidedText(shown.plain, Qt::ElideRight, text.width())
            : shown.plain;
        painter.drawText(text, int(alignment | Qt::TextSingleLine | Qt::TextDontClip), elided);
    } else if (shown.placeholder) {
        painter.setFont(italic(font));
        painter.setPen(palette.color(QPalette::PlaceholderText));
        // Placeholders are not elided; a narrow cell cuts them at the clip.
        painter.drawText(text, int(alignment | Qt::TextSingleLine | Qt::TextDontClip), *shown.placeholder);
    } else {
        painter.setFont(upright(font));
        const QFontMetricsF metrics(painter.font());
        const QColor symbolColor = tableGridColor(CellValueFormatter::invisibleSymbolColor);
        double x = text.left();
        // Tokens are positioned by hand, so right alignment needs the total width first. With a
        // band from 2.5 to 99, a total of 40 starts at 59, while 120 would start at -21 and is
        // held at 2.5, so the overflow falls at the trailing end.
        if (alignment & Qt::AlignRight) {
            double total = 0;
            for (const CellValueFormatter::Token& token : shown.tokens)
                total += metrics.horizontalAdvance(token.text);
            x = std::max(text.left(), text.right() - total);
        }
        for (const CellValueFormatter::Token& token : shown.tokens) {
            if (x >= text.right())
                break;
            const bool symbol = token.kind == CellValueFormatter::Token::Kind::invisible;
            painter.setPen(symbol ? symbolColor : textColor);
            const double width = metrics.horizontalAdvance(token.text);
            // Only the token crossing the edge is elided. x still advances by the full width, so
            // it then lies past the edge and the loop stops.
            const QString drawn = x + width > text.right()
                ? metrics.elidedText(token.text, Qt::ElideRight, text.right() - x)
                : token.text;
            painter.drawText(QRectF(x, text.top(), text.right() - x, text.height()),
                int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), drawn);
            x += width;
        }
    }
    painter.restore();
}

// Must use the same fonts and token-by-token sums as drawInterior(). The result is bare text
// width, without the 2.5 inset or the trailing point drawing gives up.
double TableGridCell::textWidth() const
{
    const Shown shown = shownText(value);
    if (!shown.formatted)
        return QFontMetricsF(upright(font)).horizontalAdvance(shown.plain);
    if (shown.placeholder)
        return QFontMetricsF(italic(font)).horizontalAdvance(*shown.placeholder);
    const QFontMetricsF metrics(upright(font));
    double width = 0;
    for (const CellValueFormatter::Token& token : shown.tokens)
        width += metrics.horizontalAdvance(token.text);
    return width;
}

} // namespace vorn
