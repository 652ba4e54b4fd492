/*
 * Draws small named symbols as pixmaps and keeps them in Qt's pixmap cache. A request that misses
 * the cache goes to drawSymbol, which picks a calendar, a severity sign or a lettered square by
 * the name. Names that match nothing still give a plain coloured square. All drawing is in logical
 * units, and the pixmap's device pixel ratio scales it to real pixels.
 */
#include "VornEditor/Views/SymbolImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>

namespace vorn::editor {

namespace {

// The size is set in pixels, so the text scales with the box whatever the screen's resolution.
// setPixelSize rejects values below 1, hence the lower limit. The painter keeps the new font and
// pen.
void drawCentredText(QPainter& painter, const QRectF& box, const QString& text, qreal pointSize)
{
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::max(1, int(std::round(pointSize))));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

void drawSquare(QPainter& painter, const QRectF& box, const QColor& color, const QString& letter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QRectF square = box.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(square, square.width() * 0.22, square.height() * 0.22);
    // The dot is drawn as a circle, since a font's bullet need not sit in the middle.
    if (letter == u"•") {
        painter.setBrush(Qt::white);
        const qreal radius = square.width() * 0.14;
        painter.drawEllipse(square.center(), radius, radius);
        return;
    }
    // A box of 16 gives a square of 14 and a letter of 8.68, rounded to 9 pixels. An empty letter
    // draws nothing.
    drawCentredText(painter, square, letter, square.height() * 0.62);
}

void drawCalendar(QPainter& painter, const QRectF& box, const QColor& color)
{
    const QRectF page = box.adjusted(box.width() * 0.12, box.height() * 0.16, -box.width() * 0.12, -box.height() * 0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(page, 2.5, 2.5);
    painter.setBrush(color);
    QPainterPath top;
    top.addRoundedRect(QRectF(page.left(), page.top(), page.width(), page.height() * 0.3), 2.5, 2.5);
    painter.drawPath(top);
    const qreal dot = page.width() * 0.13;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The offsets are shares of the page: columns start at 0.18, 0.44 and 0.70, and with a
            // dot 0.13 wide the last one ends at 0.83.
            painter.drawRect(QRectF(page.left() + page.width() * (0.18 + 0.26 * column),
                page.top() + page.height() * (0.45 + 0.26 * row), dot, dot));
        }
    }
}

void drawSeverity(QPainter& painter, const QRectF& box, const QColor& color, const QString& name)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QRectF shape = box.adjusted(0.5, 0.5, -0.5, -0.5);
    QString glyph;
    if (name.startsWith(u"xmark.octagon")) {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees puts flat sides at the top, bottom, left and right.
            // Starting at 0 would stand the octagon on a corner.
            const qreal angle = M_PI / 8 + i * M_PI / 4;
            octagon << shape.center()
                    + QPointF(std::cos(angle) * shape.width() / 2, std::sin(angle) * shape.height() / 2);
        }
        painter.drawPolygon(octagon);
        QPen pen(Qt::white, std::max(1.2, shape.width() * 0.12), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const qreal arm = shape.width() * 0.2;
        painter.drawLine(shape.center() + QPointF(-arm, -arm), shape.center() + QPointF(arm, arm));
        painter.drawLine(shape.center() + QPointF(-arm, arm), shape.center() + QPointF(arm, -arm));
        return;
    }
    if (name.startsWith(u"exclamationmark.triangle")) {
        QPainterPath triangle;
        triangle.moveTo(shape.center().x(), shape.top());
        triangle.lineTo(shape.right(), shape.bottom());
        triangle.lineTo(shape.left(), shape.bottom());
        triangle.closeSubpath();
        painter.drawPath(triangle);
        // The text box loses its top quarter, which moves the mark down to where the triangle is
        // wide enough.
        drawCentredText(painter, shape.adjusted(0, shape.height() * 0.25, 0, 0), QStringLiteral("!"), shape.height() * 0.6);
        return;
    }
    painter.drawEllipse(shape);
    glyph = QStringLiteral("i");
    drawCentredText(painter, shape, glyph, shape.height() * 0.7);
}

QString squareLetter(const QString& name)
{
    // Must come before the general case, which would turn this name into "DOT".
    if (name == u"dot.square.fill")
        return QStringLiteral("•");
    // The suffix has 12 characters, so the name needs at least one more: "k.square.fill" gives
    // "K".
    if (name.endsWith(u".square.fill") && name.size() > 12)
        return name.left(name.indexOf(u'.')).toUpper();
    return QString();
}

// The symbol drawn anew.
QPixmap drawSymbol(const QString& name, const QColor& color, int size, qreal devicePixelRatio)
{
    // A size of 16 at a ratio of 2 allocates 32 by 32 pixels, while the painter goes on working in
    // a 16 by 16 box.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(0, 0, size, size);
    if (name == u"calendar")
        drawCalendar(painter, box, color);
    else if (name.startsWith(u"xmark.octagon") || name.startsWith(u"exclamationmark.triangle") || name.startsWith(u"info.circle"))
        drawSeverity(painter, box, color, name);
    else
        drawSquare(painter, box, color, squareLetter(name));
    return pixmap;
}

} // namespace

// The cache key holds every argument, including the colour's alpha. Anything else that comes to
// affect the picture must join the key, or old pictures would be returned.
QPixmap symbolPixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio)
{
    // Badges and lists draw the same few symbols on every paint: each is
    // drawn once into Qt's pixmap cache (bounded, least recently used out).
    const QString key = QStringLiteral("vorn-symbol:%1:%2:%3:%4").arg(name).arg(color.rgba()).arg(size).arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = drawSymbol(name, color, size, devicePixelRatio);
    // The cache may decline the pixmap. The caller gets it either way.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace vorn::editor
