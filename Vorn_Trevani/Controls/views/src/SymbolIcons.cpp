#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

// The icons are compiled into this static library: their resource is
// registered explicitly, since nothing else refers to it.
static void registerSymbolResources()
{
    Q_INIT_RESOURCE(symbols);
}

namespace vorn {
namespace {

QString resourcePath(const QString& name)
{
    return QStringLiteral(":/symbols/%1.svg").arg(name);
}

// Parsed once per name for the life of the program.
QSvgRenderer* renderer(const QString& name)
{
    static const bool registered = (registerSymbolResources(), true);
    (void)registered;
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return found->get();
    std::shared_ptr<QSvgRenderer> made;
    if (QFile::exists(resourcePath(name))) {
        made = std::make_shared<QSvgRenderer>(resourcePath(name));
        if (!made->isValid())
            made.reset();
    }
    cache.insert(name, made);
    return made.get();
}

} // namespace

bool hasSymbol(const QString& name)
{
    return renderer(name) != nullptr;
}

QPixmap symbolPixmap(const QString& name, QSize size, const QColor& color, qreal dpr)
{
    // A template image: the symbol's shape in the caller's colour, its white
    // marks (the letter on a square, the mark on a triangle) cut out of it,
    // so that they still show in one colour.
    QColor cutOut = color;
    cutOut.setAlpha(0);
    return paletteSymbolPixmap(name, size, color, cutOut, dpr);
}

void drawSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color)
{
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0)
        return;
    const QSize size(qRound(side), qRound(side));
    const QPixmap pixmap = symbolPixmap(name, size, color, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    if (pixmap.isNull())
        return;
    const QPointF topLeft(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.drawPixmap(topLeft, pixmap);
}

QPixmap paletteSymbolPixmap(const QString& name, QSize size, const QColor& shape, const QColor& marks, qreal dpr)
{
    QSvgRenderer* svg = renderer(name);
    if (!svg || size.isEmpty())
        return {};
    const QString key = QStringLiteral("vorn-palette-symbol:%1:%2x%3:%4:%5:%6")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(shape.rgba(), 0, 16)
                            .arg(marks.rgba(), 0, 16)
                            .arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Drawn as the file has it (its shape black, its marks white), then each
    // pixel takes the mix of the two colours its lightness says.
    QImage image(size * dpr, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(dpr, dpr);
        svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0)
                continue;
            const float light = float(qGray(line[x])) / 255.0f;
            const auto mix = [light](int from, int to) { return int(std::lround(from + (to - from) * light)); };
            line[x] = qRgba(mix(shape.red(), marks.red()), mix(shape.green(), marks.green()), mix(shape.blue(), marks.blue()),
                int(std::lround(alpha * (shape.alphaF() + (marks.alphaF() - shape.alphaF()) * light))));
        }
    }
    pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon paletteSymbolIcon(const QString& name, const QColor& shape, const QColor& marks, QSize size)
{
    QIcon icon;
    if (!hasSymbol(name))
        return icon;
    const auto faded = [](QColor color) {
        color.setAlphaF(color.alphaF() * 0.4f);
        return color;
    };
    for (const qreal dpr : {1.0, 2.0}) {
        icon.addPixmap(paletteSymbolPixmap(name, size, shape, marks, dpr), QIcon::Normal);
        icon.addPixmap(paletteSymbolPixmap(name, size, faded(shape), faded(marks), dpr), QIcon::Disabled);
    }
    return icon;
}

QIcon symbolIcon(const QString& name, const QColor& color, QSize size)
{
    QIcon icon;
    if (!hasSymbol(name))
        return icon;
    for (const qreal dpr : {1.0, 2.0}) {
        icon.addPixmap(symbolPixmap(name, size, color, dpr), QIcon::Normal);
        QColor disabled = color;
        disabled.setAlphaF(color.alphaF() * 0.4);
        icon.addPixmap(symbolPixmap(name, size, disabled, dpr), QIcon::Disabled);
    }
    return icon;
}

} // namespace vorn
