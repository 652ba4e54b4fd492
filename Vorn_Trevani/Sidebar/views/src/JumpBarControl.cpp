#include "VornTrevani/SidebarViews/JumpBarControl.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>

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
    int width = 0;
    for (const QString& segment : m_segments)
        width += fontMetrics().horizontalAdvance(segment) + chevronWidth;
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
    // The last segments matter most: the ones in front give way first.
    int available = width();
    QList<int> widths;
    for (const QString& segment : m_segments)
        widths.append(fontMetrics().horizontalAdvance(segment));
    qsizetype first = 0;
    int needed = 0;
    for (qsizetype i = 0; i < widths.size(); ++i)
        needed += widths[i] + (i > 0 ? chevronWidth : 0);
    while (needed > available && first + 1 < m_segments.size()) {
        needed -= widths[first] + chevronWidth;
        ++first;
    }
    int x = 0;
    for (qsizetype i = first; i < m_segments.size(); ++i) {
        if (i > first) {
            drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(x + 3, (height() - 8) / 2.0, 8, 8), chevron);
            x += chevronWidth;
        }
        const bool last = i == m_segments.size() - 1;
        const int segmentWidth = last ? std::max(0, available - x) : widths[i];
        painter.setPen(last ? text : chevron);
        const QString shown = fontMetrics().elidedText(m_segments[i], Qt::ElideMiddle, segmentWidth);
        painter.drawText(QRect(x, 0, segmentWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        x += widths[i];
    }
}

} // namespace vorn
