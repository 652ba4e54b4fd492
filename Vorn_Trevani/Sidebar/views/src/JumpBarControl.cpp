#include "VornTrevani/SidebarViews/JumpBarControl.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

constexpr int chevronWidth = 14;

QString locationName(FlowSourceLocation location)
{
    switch (location) {
    case FlowSourceLocation::athena: return QStringLiteral("Athena");
    case FlowSourceLocation::bigQuery: return QStringLiteral("BigQuery");
    case FlowSourceLocation::clickhouse: return QStringLiteral("ClickHouse");
    case FlowSourceLocation::motherduck: return QStringLiteral("MotherDuck");
    case FlowSourceLocation::snowflake: return QStringLiteral("Snowflake");
    case FlowSourceLocation::postgres: return QStringLiteral("PostgreSQL");
    case FlowSourceLocation::local:
    case FlowSourceLocation::mixedLocation:
    case FlowSourceLocation::mixedInformation: break;
    }
    return {};
}

} // namespace

FlowSourceJumpBarDataSource::FlowSourceJumpBarDataSource(AnyFlowSource source)
    : m_source(std::move(source))
{
}

QStringList FlowSourceJumpBarDataSource::segments() const
{
    QStringList segments;
    if (const auto* local = m_source.as<LocalFlowSource>()) {
        const QString path = QDir::cleanPath(QString::fromStdString(local->url().path()));
        segments.append(QStringLiteral("/"));
        const QStringList parts = QFileInfo(path).path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        segments.append(parts);
        segments.append(QFileInfo(path).fileName());
        if (local->sourceOption())
            if (const ExcelSourceOption* excel = local->sourceOption()->excelOption())
                segments.append(QString::fromStdString(excel->sheet));
        return segments;
    }
    const QString service = locationName(m_source.flowSourceLocation());
    if (!service.isEmpty())
        segments.append(service);
    segments.append(QString::fromStdString(m_source.title()));
    return segments;
}

std::vector<JumpBarPlacement> placeJumpBarSegments(const QStringList& segments, const QFontMetricsF& metrics, int width,
    int chevronWidth)
{
    // Whole pixels rounded up: a width rounded down elided segments that fit
    // ("2024" drawn as "2…4", one or two letters as nothing at all).
    std::vector<int> widths;
    for (const QString& segment : segments)
        widths.push_back(int(std::ceil(metrics.horizontalAdvance(segment))));
    // The last segments matter most: the ones in front give way first, whole.
    qsizetype first = 0;
    int needed = 0;
    for (size_t i = 0; i < widths.size(); ++i)
        needed += widths[i] + (i > 0 ? chevronWidth : 0);
    while (needed > width && first + 1 < segments.size()) {
        needed -= widths[size_t(first)] + chevronWidth;
        ++first;
    }
    std::vector<JumpBarPlacement> placements;
    int x = 0;
    for (qsizetype i = first; i < segments.size(); ++i) {
        if (i > first)
            x += chevronWidth;
        const bool last = i == segments.size() - 1;
        const int natural = widths[size_t(i)];
        if (!last) {
            placements.push_back({i, segments[i], x, natural});
            x += natural;
            continue;
        }
        const int room = std::max(0, width - x);
        placements.push_back(
            {i, room >= natural ? segments[i] : metrics.elidedText(segments[i], Qt::ElideMiddle, room), x, room});
    }
    return placements;
}

JumpBarControl::JumpBarControl(std::shared_ptr<JumpBarDataSource> dataSource, QWidget* parent)
    : QWidget(parent)
    , m_dataSource(std::move(dataSource))
{
    setObjectName(QStringLiteral("JumpBarControl"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
    reloadItems();
}

void JumpBarControl::setDataSource(std::shared_ptr<JumpBarDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
}

std::vector<JumpBarPlacement> JumpBarControl::placements() const
{
    return placeJumpBarSegments(m_segments, QFontMetricsF(font()), width(), chevronWidth);
}

void JumpBarControl::reloadItems()
{
    m_segments = m_dataSource ? m_dataSource->segments() : QStringList();
    setAccessibleName(m_segments.join(QStringLiteral(" › ")));
    setToolTip(accessibleName());
    updateGeometry();
    update();
}

QSize JumpBarControl::sizeHint() const
{
    const QFontMetricsF metrics(font());
    int width = 0;
    for (const QString& segment : m_segments)
        width += int(std::ceil(metrics.horizontalAdvance(segment))) + chevronWidth;
    return { width, fontMetrics().height() + 4 };
}

QSize JumpBarControl::minimumSizeHint() const
{
    return { 0, fontMetrics().height() + 4 };
}

void JumpBarControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor chevron = palette().color(QPalette::PlaceholderText);
    const std::vector<JumpBarPlacement> shown = placements();
    for (const JumpBarPlacement& placement : shown) {
        if (&placement != &shown.front())
            drawSymbol(painter, QStringLiteral("chevron.right"),
                QRectF(placement.x - chevronWidth + 3, (height() - 8) / 2.0, 8, 8), chevron);
        const bool last = placement.index == m_segments.size() - 1;
        painter.setPen(last ? text : chevron);
        painter.drawText(QRect(placement.x, 0, placement.width, height()), Qt::AlignVCenter | Qt::AlignLeft, placement.shown);
    }
}

} // namespace vorn
