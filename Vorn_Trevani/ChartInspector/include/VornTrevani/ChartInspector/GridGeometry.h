#pragma once
// The geometry of the swatch and preset grids: a fixed number of equal
// columns across the view's width, cells of a fixed height, one spacing
// across and down. Item i sits in column i mod C, row i div C.
//
// The content is as high as the grid's rows, and taller when there are more
// items than rows × columns, so every swatch can be scrolled to.
//
// Pure; any thread.

#include "VornTrevani/Controls/SharedDefaults.h"

#include <QRectF>
#include <QSizeF>

namespace vorn::inspector {

struct GridMetrics {
    int numberOfColumns = sharedDefaults::fixedGridLayout.numberOfColumns;
    int numberOfRows = sharedDefaults::fixedGridLayout.numberOfRows;
    double cellHeight = sharedDefaults::fixedGridLayout.cellHeight;
    double cellSpacing = sharedDefaults::fixedGridLayout.cellSpacing;
};

// (width − spacing × (columns − 1)) / columns; columns below 1 count as 1.
[[nodiscard]] double gridCellWidth(double width, const GridMetrics& metrics);
[[nodiscard]] QRectF gridItemFrame(int index, double width, const GridMetrics& metrics);
// The rows the content provides for: the grid's rows, or the rows the items need.
[[nodiscard]] int gridContentRows(int itemCount, const GridMetrics& metrics);
// width × (height × rows + spacing × (rows − 1)).
[[nodiscard]] QSizeF gridContentSize(double width, int itemCount, const GridMetrics& metrics);
// The item under a point, or −1 (a point in a gap, or past the last item).
[[nodiscard]] int gridItemAt(QPointF point, double width, int itemCount, const GridMetrics& metrics);

} // namespace vorn::inspector
