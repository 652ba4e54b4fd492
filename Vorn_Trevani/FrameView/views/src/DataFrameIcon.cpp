/*
 * Shows where a frame's data comes from, as a service logo for some locations and a symbol for the
 * rest. image() does the choosing, and refresh() calls it with the label's current size, palette
 * and pixel ratio. That happens at construction, on a resize and on a palette change, so the
 * picture is drawn at its final size instead of being scaled.
 */
#include "VornTrevani/FrameViewViews/DataFrameIcon.h"

#include "VornTrevani/ControlsViews/ServiceLogos.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/DocumentItem.h"

#include <QEvent>

#include <algorithm>

namespace vorn {

QString dataFrameIconSymbol(FlowSourceLocation location)
{
    return frameIconSymbol(location);
}


namespace {

// The logo a location shows; empty where it shows a symbol.
QString logoOf(FlowSourceLocation location)
{
    switch (location) {
    case FlowSourceLocation::athena: return QStringLiteral("Athena");
    case FlowSourceLocation::bigQuery: return QStringLiteral("BigQuery");
    case FlowSourceLocation::clickhouse: return QStringLiteral("clickhouse");
    case FlowSourceLocation::motherduck: return QStringLiteral("motherduck");
    case FlowSourceLocation::postgres: return QStringLiteral("postgres");
    default: return {};
    }
}

// What assistive technology says the icon is.
QString describedAs(FlowSourceLocation location)
{
    // Other locations get an empty description and are told apart only by the broader accessible
    // name set in the constructor.
    switch (location) {
    case FlowSourceLocation::snowflake: return DataFrameIcon::tr("Snowflake Icon");
    case FlowSourceLocation::postgres: return DataFrameIcon::tr("Postgres Icon");
    case FlowSourceLocation::mixedLocation: return DataFrameIcon::tr("Mixed Location Icon");
    case FlowSourceLocation::mixedInformation: return DataFrameIcon::tr("Mixed Information Icon");
    default: return {};
    }
}

} // namespace

// The symbol is used both for a location with no logo name and for one whose logo is not
// available. The color affects symbols only; logos ignore it.
QPixmap DataFrameIcon::image(FlowSourceLocation location, QSize size, const QColor& color, qreal dpr)
{
    const QString logo = logoOf(location);
    if (!logo.isEmpty() && hasServiceLogo(logo)) {
        // Rounded as the logos are everywhere they stand for a source: a
        // corner of 12 on a 64-point image.
        const int side = std::min(size.width(), size.height());
        // At 20 points the corner is 20 * 12 / 64 = 3.75; the floating-point literals keep the
        // fraction. A size that is not square gives a logo as large as its shorter side.
        return serviceLogo(logo, side, side * 12.0 / 64.0, dpr);
    }
    return symbolPixmap(dataFrameIconSymbol(location), size, color, dpr);
}

DataFrameIcon::DataFrameIcon(FlowSourceLocation location, QWidget* parent)
    : QLabel(parent)
    , m_location(location)
{
    setObjectName(QStringLiteral("DataFrameIcon"));
    setAlignment(Qt::AlignCenter);
    setAccessibleName(location == FlowSourceLocation::local ? tr("Local frame")
            : location == FlowSourceLocation::mixedLocation || location == FlowSourceLocation::mixedInformation
            ? tr("Frame of several sources")
            : tr("Remote frame"));
    setAccessibleDescription(describedAs(location));
    refresh();
}

void DataFrameIcon::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void DataFrameIcon::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

void DataFrameIcon::refresh()
{
    // The floor of 1 keeps the requested size from being empty while the label has no width or
    // height.
    const int side = std::max(1, std::min(width(), height()));
    setPixmap(image(m_location, QSize(side, side), palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
}

} // namespace vorn
