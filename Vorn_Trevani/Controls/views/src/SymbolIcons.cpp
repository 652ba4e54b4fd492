#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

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
    QSvgRenderer* svg = renderer(name);
    if (!svg || size.isEmpty())
        return {};
    // Views ask again at every update (a tinted button, a rebuilt token):
    // the rendering is kept in the application's pixmap cache.
    const QString key = QStringLiteral("vorn-symbol:%1:%2x%3:%4:%5")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(color.rgba(), 0, 16)
                            .arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // A template image: the symbol's shape in the caller's colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), color);
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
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
