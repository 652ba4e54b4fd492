#pragma once
// Dropping columns straight on the chart: four strips along the chart's
// edges ("Y Axis" left and right, "X Axis" bottom and top) bind the column
// to that axis shelf; inside the plot area (the chart less its margins) the
// mark under the pointer takes it as an encoding (the plot handlers decide).
//
// The overlay never takes a click: it is transparent for the mouse, and the
// drags meant for anything inside its parent (the chart page's web view
// included, which would otherwise take them) are caught by an application
// event filter and handled here. The strips are drawn while a column drag
// is over the chart, and from the start to the end of a drag out of the
// Columns list; the one under the pointer is highlighted.
//
// Main thread only.

#include "VornTrevani/Charts/ExplorationShelfKey.h"

#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace vorn {

struct ChartDropZone {
    ExplorationShelfKey shelf;
    QRectF rect;
    QString label;
};

// The strips of a chart of this size, in hit order (left, bottom, right,
// top); none when either side is 96 or less.
[[nodiscard]] std::vector<ChartDropZone> chartDropZones(QSizeF size);
// The first strip holding the point (minimum edges inside, maximum outside).
[[nodiscard]] std::optional<ExplorationShelfKey> chartDropZoneAt(QSizeF size, QPointF point);

class ExplorationChartDropOverlay final : public QWidget {
    Q_OBJECT

public:
    struct PlotHandlers {
        // The pointer moved over the plot area (ask for the mark there).
        std::function<void(QPointF)> hover;
        // It left the plot area (forget the mark).
        std::function<void()> leave;
        // A column dropped on the plot area; true when a mark took it.
        std::function<bool(const std::string& column, QPointF)> drop;
    };

    explicit ExplorationChartDropOverlay(QWidget* parent);
    ~ExplorationChartDropOverlay() override;

    // The plot area's margins inside the overlay (the chart's own margin).
    void setChartMargin(const QMarginsF& margin);
    [[nodiscard]] QRectF plotArea() const;
    void setPlotHandlers(PlotHandlers handlers) { m_plot = std::move(handlers); }

    [[nodiscard]] std::optional<ExplorationShelfKey> activeShelf() const noexcept { return m_activeShelf; }
    [[nodiscard]] bool isOverPlot() const noexcept { return m_isOverPlot; }
    [[nodiscard]] bool isDragActive() const noexcept { return m_isDragActive; }

    // The drag steps at a point in the overlay's coordinates (the event
    // filter calls them; tests may too). Each answers whether a drop there
    // would be taken.
    bool dragEntered(const QMimeData& data, QPointF point);
    bool dragMoved(QPointF point);
    void dragLeft();
    bool dropped(const QMimeData& data, QPointF point);
    // A drag of columns out of the Columns list began or ended: the strips
    // show for its whole length, wherever the pointer is.
    void setColumnDragActive(bool active);

signals:
    void bindRequested(vorn::ExplorationShelfKey shelf, const std::string& column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] bool isInsideParent(QObject* object) const;
    void setActiveShelf(std::optional<ExplorationShelfKey> shelf);
    void leavePlot();

    QMarginsF m_margin;
    std::optional<ExplorationShelfKey> m_activeShelf;
    bool m_isOverPlot = false;
    bool m_isDragActive = false;
    bool m_isColumnDragActive = false;
    PlotHandlers m_plot;
};

} // namespace vorn
