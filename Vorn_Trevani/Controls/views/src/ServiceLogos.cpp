/*
 * Draws service logos from SVG resources, clipped to a rounded square. drawServiceLogo paints on a
 * caller's painter, and serviceLogo wraps it to give a pixmap, with a grey folder symbol when
 * there is no logo. Both find the logo through logoRenderer, which registers the resource and
 * caches what it parses.
 */
#include "VornTrevani/ControlsViews/ServiceLogos.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <memory>

// The logos are compiled into this static library: their resource is
// registered explicitly, since nothing else refers to it.
static void registerLogoResources()
{
    // The macro declares a function of the global namespace, so this wrapper has to stay outside
    // vorn.
    Q_INIT_RESOURCE(logos);
}

namespace vorn {

namespace {

// Parsed once per name for the life of the program.
QSvgRenderer* logoRenderer(const QString& name)
{
    // The static's initializer runs once, before the first look-up of a resource path.
    static const bool registered = (registerLogoResources(), true);
    (void)registered;
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return found->get();
    const QString path = QStringLiteral(":/logos/%1.svg").arg(name);
    std::shared_ptr<QSvgRenderer> made;
    if (QFile::exists(path)) {
        made = std::make_shared<QSvgRenderer>(path);
        if (!made->isValid())
            made.reset();
    }
    // A missing or invalid file is cached as null, so it is tried only once. The cache owns the
    // renderers; callers must not delete them.
    cache.insert(name, made);
    return made.get();
}

} // namespace

bool serviceLogoFillsBackdrop(const QString& name)
{
    return name != QLatin1String("aws-icon") && name != QLatin1String("google-icon")
        && name != QLatin1String("postgres");
}

bool hasServiceLogo(const QString& name)
{
    return logoRenderer(name) != nullptr;
}

void drawServiceLogo(QPainter& painter, const QString& name, const QRectF& rect, qreal cornerRadius, qreal inset)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath backdrop;
    backdrop.addRoundedRect(rect, cornerRadius, cornerRadius);
    // The clip rounds the corners of logos that fill the square; restore() gives the caller's clip
    // back.
    painter.setClipPath(backdrop);
    if (QSvgRenderer* svg = logoRenderer(name)) {
        const bool fills = serviceLogoFillsBackdrop(name);
        if (!fills)
            painter.fillPath(backdrop, Qt::white);
        // Only a logo on the white backdrop is inset: at size 40 serviceLogo passes 4, leaving it
        // 32 by 32.
        svg->render(&painter, fills ? rect : rect.adjusted(inset, inset, -inset, -inset));
    }
    painter.restore();
}

QPixmap serviceLogo(const QString& name, int size, qreal cornerRadius, qreal dpr)
{
    if (!hasServiceLogo(name))
        return symbolPixmap(QStringLiteral("folder"), QSize(size, size), Qt::gray, dpr);
    // Size 40 at a ratio of 2 makes 80 by 80 pixels, still drawn in 40 by 40 coordinates.
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawServiceLogo(painter, name, QRectF(0, 0, size, size), cornerRadius, size / 10.0);
    return pixmap;
}

} // namespace vorn
