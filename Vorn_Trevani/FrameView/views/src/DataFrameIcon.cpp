#include "VornTrevani/FrameViewViews/DataFrameIcon.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/DocumentItem.h"

#include <QEvent>

namespace vorn {

QString dataFrameIconSymbol(FlowSourceLocation location)
{
    return frameIconSymbol(location);
}


QPixmap DataFrameIcon::image(FlowSourceLocation location, QSize size, const QColor& color, qreal dpr)
{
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
    const int side = std::max(1, std::min(width(), height()));
    setPixmap(image(m_location, QSize(side, side), palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
}

} // namespace vorn
