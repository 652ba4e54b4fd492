/*
 * Paints one grid cell and measures its text. A value is first sorted into plain text, a
 * placeholder for NULL or empty, or a run of tokens in which invisible characters get their own
 * colour; drawing and measuring share that step, so both see the same text. Colours and font
 * metrics sit in a style object that can serve many cells, and the style may carry a text painter
 * that draws simple strings straight from glyphs. Anything that painter cannot handle goes through
 * Qt's full text layout.
 */
#include "VornTrevani/TableGridViews/TableGridCell.h"

#include "VornTrevani/TableGrid/CellValueFormatter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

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

Shown shownText(const std::optional<QString>& value)
{
    Shown shown;
    // Relies on needsFormatting() being true for NULL, because the plain branch dereferences the
    // value without a check.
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
    base.setAlphaF(float(color.alpha));
    return base;
}

QColor TableGridCell::borderColor(const QPalette& palette)
{
    QColor color = palette.color(QPalette::Text);
    color.setAlphaF(0.1f);
    return color;
}

TableGridCellStyle::TableGridCellStyle(const QPalette& palette, TableGridTextPainter* painter)
    : textPainter(painter)
    , border(TableGridCell::borderColor(palette))
    , text(palette.color(QPalette::Text))
    , placeholder(palette.color(QPalette::PlaceholderText))
    , symbol(tableGridColor(CellValueFormatter::invisibleSymbolColor))
{
}

// Looks the font up in a short list and measures it only the first time. A new font is appended,
// so do not hold a returned reference across a call with a different font; drawInterior() keeps
// one only while it draws with that same font.
const QFontMetricsF& TableGridCellStyle::metrics(const QFont& font)
{
    for (const auto& [known, metrics] : m_metrics) {
        if (known == font)
            return metrics;
    }
    m_metrics.emplace_back(font, QFontMetricsF(font));
    return m_metrics.back().second;
}

QRectF TableGridCell::titleRect(const QRectF& frame)
{
    // Leaves 2.5 free on the left and 15% of the height at the top. A frame of 100 by 20 at the
    // origin gives x 2.5, y 3, width 97.5 and height 17.
    return {frame.left() + 2.5, frame.top() + 0.15 * frame.height(), frame.width() - 2.5, 0.85 * frame.height()};
}

void TableGridCell::draw(QPainter& painter, const QRectF& frame, const QPalette& palette) const
{
    // This style lasts for one call, so its metrics are measured anew each time; to draw many
    // cells, pass a shared style to the other overload.
    TableGridCellStyle style(palette);
    draw(painter, frame, style);
}

void TableGridCell::draw(QPainter& painter, const QRectF& frame, TableGridCellStyle& style) const
{
    // Only the right and bottom edges are drawn, so adjoining cells do not double their lines. The
    // interior comes afterwards, and an annotation colour therefore also covers these lines.
    painter.fillRect(QRectF(frame.right() - 1, frame.top(), 1, frame.height()), style.border);
    painter.fillRect(QRectF(frame.left(), frame.bottom() - 1, frame.width(), 1), style.border);
    drawInterior(painter, frame, style);
}

namespace {

// Characters drawn one glyph each, left to right, with no shaping to speak of.
bool isSimpleText(const QString& text)
{
    // Accepts 0x20 to 0x7E and 0xA0 to 0x24F. Control characters, combining marks and surrogate
    // pairs fall outside, which is what lets the caller expect one glyph per UTF-16 unit. Empty
    // text passes as well and draws nothing.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t unit = c.unicode();
        return (unit >= 0x20 && unit < 0x7F) || (unit >= 0xA0 && unit < 0x250);
    });
}

} // namespace

TableGridTextPainter::FontGlyphs& TableGridTextPainter::glyphsOf(const QFont& font)
{
    for (FontGlyphs& known : m_fonts) {
        if (known.font == font)
            return known;
    }
    FontGlyphs made{font, QRawFont::fromFont(font), 0, 0};
    if (made.raw.isValid()) {
        const QList<quint32> ellipsis = made.raw.glyphIndexesForString(QString(QChar(0x2026)));
        // Glyph index 0 means the font lacks the character. The ellipsis glyph then stays 0, and
        // draw() takes the full layout for this font. An unusable raw font is stored too, so it is
        // not looked up again for each string.
        if (!ellipsis.isEmpty() && ellipsis[0] != 0) {
            made.ellipsisGlyph = ellipsis[0];
            made.ellipsisWidth = made.raw.advancesForGlyphIndexes(ellipsis).value(0).x();
        }
    }
    m_fonts.push_back(std::move(made));
    return m_fonts.back();
}

double TableGridTextPainter::draw(QPainter& painter, const QFont& font, const QFontMetricsF& metrics,
    const QString& text, const QPointF& origin, double maximumWidth, Qt::Alignment alignment)
{
    FontGlyphs& glyphs = glyphsOf(font);
    bool simple = glyphs.raw.isValid() && glyphs.ellipsisGlyph != 0 && isSimpleText(text);
    if (simple) {
        m_glyphs = glyphs.raw.glyphIndexesForString(text);
        // A glyph the font lacks would need a fallback font: the full layout.
        simple = m_glyphs.size() == text.size() && !m_glyphs.contains(0u);
    }
    // The full layout handles shaping and fallback fonts. It draws with the painter's current
    // font, so the caller must already have set the same font there.
    if (!simple) {
        double width = metrics.horizontalAdvance(text);
        QString shown = text;
        if (width > maximumWidth) {
            shown = metrics.elidedText(text, Qt::ElideRight, maximumWidth);
            width = metrics.horizontalAdvance(shown);
        }
        const double x = (alignment & Qt::AlignRight) ? origin.x() + std::max(0.0, maximumWidth - width) : origin.x();
        painter.drawText(QPointF(x, origin.y()), shown);
        return width;
    }
    m_advances = glyphs.raw.advancesForGlyphIndexes(m_glyphs, QRawFont::KernedAdvances);
    double width = 0;
    for (const QPointF& advance : m_advances)
        width += advance.x();
    if (width > maximumWidth) {
        // Keep the glyphs that fit before the ellipsis.
        double kept = 0;
        qsizetype count = 0;
        // Each glyph is kept only if the ellipsis still fits after it. With ten glyphs 6 wide, an
        // ellipsis of 8 and a limit of 40, five are kept (30 + 8 = 38), as a sixth would need 44.
        // If not even one fits, the ellipsis is drawn alone.
        while (count < m_glyphs.size() && kept + m_advances[count].x() + glyphs.ellipsisWidth <= maximumWidth) {
            kept += m_advances[count].x();
            ++count;
        }
        m_glyphs.resize(count);
        m_advances.resize(count);
        m_glyphs.append(glyphs.ellipsisGlyph);
        m_advances.append(QPointF(glyphs.ellipsisWidth, 0));
        width = kept + glyphs.ellipsisWidth;
    }
    // Only right alignment moves the text; any other alignment starts at the origin. The clamp to
    // 0 keeps text wider than the limit from starting left of it.
    const double x = (alignment & Qt::AlignRight) ? origin.x() + std::max(0.0, maximumWidth - width) : origin.x();
    m_positions.resize(m_glyphs.size());
    // A glyph run needs explicit positions, so each glyph is placed at the sum of the advances
    // before it. The y of the origin is the baseline, as in the drawText() branch.
    double pen = 0;
    for (qsizetype index = 0; index < m_glyphs.size(); ++index) {
        m_positions[index] = QPointF(pen, 0);
        pen += m_advances[index].x();
    }
    QGlyphRun run;
    run.setRawFont(glyphs.raw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    painter.drawGlyphRun(QPointF(x, origin.y()), run);
    return width;
}

double drawTableGridTextLine(QPainter& painter, TableGridCellStyle& style, const QFont& font, const QString& text,
    const QRectF& area, Qt::Alignment alignment)
{
    const QFontMetricsF& metrics = style.metrics(font);
    // Centres ascent plus descent in the area and returns the baseline. With top 0, height 20,
    // ascent 12 and descent 4 it is (20 - 16) / 2 + 12 = 14. The width returned below is that of
    // the text as drawn, after any shortening, and drawInterior() uses it to place the next token.
    const double baseline = area.top() + (area.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    if (style.textPainter)
        return style.textPainter->draw(painter, font, metrics, text, QPointF(area.left(), baseline), area.width(), alignment);
    double width = metrics.horizontalAdvance(text);
    QString shown = text;
    if (width > area.width()) {
        shown = metrics.elidedText(text, Qt::ElideRight, area.width());
        width = metrics.horizontalAdvance(shown);
    }
    const double x = (alignment & Qt::AlignRight) ? std::max(area.left(), area.right() - width) : area.left();
    painter.drawText(QPointF(x, baseline), shown);
    return width;
}

void TableGridCell::drawInterior(QPainter& painter, const QRectF& frame, TableGridCellStyle& style) const
{
    if (annotationColor)
        painter.fillRect(frame, *annotationColor);
    // Gives up 1 more on the right so that text stays off the border line there.
    const QRectF text = titleRect(frame).adjusted(0, 0, -1, 0);
    const Shown shown = shownText(value);
    if (!shown.formatted) {
        const QFont plainFont = upright(font);
        painter.setFont(plainFont);
        painter.setPen(style.text);
        drawTableGridTextLine(painter, style, plainFont, shown.plain, text, alignment);
        return;
    }
    if (shown.placeholder) {
        const QFont placeholderFont = italic(font);
        painter.setFont(placeholderFont);
        painter.setPen(style.placeholder);
        drawTableGridTextLine(painter, style, placeholderFont, *shown.placeholder, text, alignment);
        return;
    }
    const QFont plainFont = upright(font);
    painter.setFont(plainFont);
    const QFontMetricsF& metrics = style.metrics(plainFont);
    double x = text.left();
    if (alignment & Qt::AlignRight) {
        double total = 0;
        for (const CellValueFormatter::Token& token : shown.tokens)
            total += metrics.horizontalAdvance(token.text);
        // Tokens are drawn left to right, so right alignment needs the total width first. In an
        // area from 2.5 to 99, tokens totalling 30 start at 69; a total wider than the area starts
        // at its left edge.
        x = std::max(text.left(), text.right() - total);
    }
    for (const CellValueFormatter::Token& token : shown.tokens) {
        // Each token gets only the space still left, so the one that crosses the right edge is
        // shortened and the loop ends once no space remains.
        if (x >= text.right())
            break;
        painter.setPen(token.kind == CellValueFormatter::Token::Kind::invisible ? style.symbol : style.text);
        x += drawTableGridTextLine(painter, style, plainFont, token.text,
            QRectF(x, text.top(), text.right() - x, text.height()), Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Measures the full text in the same upright or italic font that drawInterior() uses, without
// shortening. The left inset of 2.5 and the 1 kept free on the right are not included, so a cell
// needs 3.5 more than this to show its text whole.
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
