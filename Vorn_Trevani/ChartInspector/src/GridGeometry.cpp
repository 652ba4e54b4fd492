#include "VornTrevani/ChartInspector/GridGeometry.h"

#include <algorithm>

namespace vorn::inspector {
namespace {

int columnsOf(const GridMetrics& metrics) { return std::max(1, metrics.numberOfColumns); }

} // namespace

double gridCellWidth(double width, const GridMetrics& metrics)
{
    const int columns = columnsOf(metrics);
    return (width - metrics.cellSpacing * (columns - 1)) / columns;
}

QRectF gridItemFrame(int index, double width, const GridMetrics& metrics)
{
    const int columns = columnsOf(metrics);
    const double cellWidth = gridCellWidth(width, metrics);
    return QRectF((cellWidth + metrics.cellSpacing) * (index % columns),
        (metrics.cellSpacing + metrics.cellHeight) * (index / columns), cellWidth, metrics.cellHeight);
}

int gridContentRows(int itemCount, const GridMetrics& metrics)
{
    const int columns = columnsOf(metrics);
    const int needed = (std::max(0, itemCount) + columns - 1) / columns;
    return std::max(metrics.numberOfRows, needed);
}

QSizeF gridContentSize(double width, int itemCount, const GridMetrics& metrics)
{
    const int rows = gridContentRows(itemCount, metrics);
    if (rows <= 0)
        return QSizeF(width, 0);
    return QSizeF(width, metrics.cellHeight * rows + metrics.cellSpacing * (rows - 1));
}

int gridItemAt(QPointF point, double width, int itemCount, const GridMetrics& metrics)
{
    for (int i = 0; i < itemCount; ++i) {
        if (gridItemFrame(i, width, metrics).contains(point))
            return i;
    }
    return -1;
}

} // namespace vorn::inspector
