/*
 * Chooses the picture for a source category: a service's logo where logoName knows one, otherwise
 * a symbol drawn in the given colour.
 */
#include "VornTrevani/ImportViews/SourceIcons.h"

#include "VornTrevani/ControlsViews/ServiceLogos.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

namespace vorn {

// An empty result means that the category has no logo, and sourceCategoryIcon relies on that to
// fall back to the folder symbol. A new service needs a case here to get its logo.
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

QPixmap sourceCategoryIcon(SourceCategory category, int size, const QColor& symbolColor, qreal dpr)
{
    // Local files are handled before the name lookup, which would give them the folder.
    if (category == SourceCategory::local)
        return symbolPixmap(QStringLiteral("internaldrive"), QSize(size, size), symbolColor, dpr);
    const QString name = logoName(category);
    if (name.isEmpty())
        return symbolPixmap(QStringLiteral("folder"), QSize(size, size), symbolColor, dpr);
    // The third argument grows with the icon: size 64 gives 6 and size 32 gives 3. The colour is
    // not used for logos.
    return serviceLogo(name, size, size * 6.0 / 64.0, dpr);
}

} // namespace vorn
