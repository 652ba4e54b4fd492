#include "VornTrevani/ImportViews/SourceIcons.h"

#include "VornTrevani/AccountsViews/AccountLogo.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <memory>

// The logos are compiled into this static library: their resource is
// registered explicitly, since nothing else refers to it.
static void registerImportResources()
{
    Q_INIT_RESOURCE(import);
}

namespace vorn {

namespace {

// Parsed once per name for the life of the program.
QSvgRenderer* logoRenderer(const QString& name)
{
    static const bool registered = (registerImportResources(), true);
    (void)registered;
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return found->get();
    const QString path = QStringLiteral(":/import/logos/%1.svg").arg(name);
    std::shared_ptr<QSvgRenderer> made;
    if (QFile::exists(path)) {
        made = std::make_shared<QSvgRenderer>(path);
        if (!made->isValid())
            made.reset();
    }
    cache.insert(name, made);
    return made.get();
}

std::optional<AccountType> databaseLogo(const QString& name)
{
    if (name == QLatin1String("clickhouse"))
        return AccountType::clickHouse;
    if (name == QLatin1String("motherduck"))
        return AccountType::motherDuck;
    if (name == QLatin1String("postgres"))
        return AccountType::postgres;
    return std::nullopt;
}

QPixmap blank(int size, qreal dpr)
{
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QString logoName(SourceCategory category)
{
    switch (category) {
    case SourceCategory::awsAthena: return QStringLiteral("Athena");
    case SourceCategory::awsS3: return QStringLiteral("AmazonS3");
    case SourceCategory::googleBigQuery: return QStringLiteral("BigQuery");
    case SourceCategory::clickhouse: return QStringLiteral("clickhouse");
    case SourceCategory::motherduck: return QStringLiteral("motherduck");
    case SourceCategory::postgres: return QStringLiteral("postgres");
    default: return {};
    }
}

QPixmap importLogo(const QString& name, int size, qreal cornerRadius, qreal dpr)
{
    QPixmap pixmap = blank(size, dpr);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(0, 0, size, size);
    if (const std::optional<AccountType> kind = databaseLogo(name)) {
        drawAccountLogo(painter, *kind, rect, cornerRadius, size / 10.0);
        return pixmap;
    }
    if (QSvgRenderer* svg = logoRenderer(name)) {
        QPainterPath clip;
        clip.addRoundedRect(rect, cornerRadius, cornerRadius);
        painter.setClipPath(clip);
        svg->render(&painter, rect);
        return pixmap;
    }
    // No logo: the folder symbol, as for a kind without one.
    painter.end();
    return symbolPixmap(QStringLiteral("folder"), QSize(size, size), Qt::gray, dpr);
}

QPixmap sourceCategoryIcon(SourceCategory category, int size, const QColor& symbolColor, qreal dpr)
{
    if (category == SourceCategory::local)
        return symbolPixmap(QStringLiteral("internaldrive"), QSize(size, size), symbolColor, dpr);
    const QString name = logoName(category);
    if (name.isEmpty())
        return symbolPixmap(QStringLiteral("folder"), QSize(size, size), symbolColor, dpr);
    return importLogo(name, size, size * 6.0 / 64.0, dpr);
}

} // namespace vorn
