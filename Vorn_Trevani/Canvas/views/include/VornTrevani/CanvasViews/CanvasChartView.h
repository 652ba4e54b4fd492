#pragma once
// A chart element in use on the canvas: its 32-point header with the name
// (renamed in place), a separator, and the chart drawn live with its rows
// by a chart view, with the validation-warnings badge and the data notice
// (too many points with "Load All", a failed load, an unreadable
// specification) over it.
//
// The chart offers the interactions its editor switched on (the chart's
// interaction state), along the stored orientation or the one its marks
// suggest, and reads them out as the editor does: in the readout strip
// beside the chart view, above it for vertical and right of it for
// horizontal interactions.
//
// The chart loads through its own loader (the newest load wins) and loads
// again when the chart changes, when new data reaches it over a canvas
// connection, and on "Load All". A right-click on the header offers
// "Rename", "Edit Chart" and "Delete"; one on a range or box selection
// inside the chart adds "Keep Only in Dataset" and "Remove from Dataset",
// which filter every frame connected read/write (disabled, saying why,
// without one). Keep Only zooms the chart to the selection at once and keeps
// that zoom for the chart drawn from the filtered rows.
//
// Only notifications of its own document reach it. Main thread only.

#include "VornTrevani/Canvas/DatasetFilters.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/Exploration/ExplorationInteractionReadout.h"
#include "VornTrevani/Exploration/ChartDataLoader.h"

#include <VornCore/Foundation/Uuid.h>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QMenu;

namespace vorn {

namespace charts {
class ChartView;
struct CachedSelection;
} // namespace charts

class CanvasConnections;
class DataChart;
class Document;
class DocumentLayoutManager;
class EditableLabel;
class ExplorationChartContainerView;
class ExplorationDataNoticeOverlay;
class ExplorationInteractionGutterView;

class CanvasChartView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int headerHeight = 32;
    // Keep Only's zoom.
    static constexpr int filterZoomMs = 400;

    CanvasChartView(Document& document, std::shared_ptr<DataChart> chart, QWidget* parent = nullptr);
    ~CanvasChartView() override;

    [[nodiscard]] const std::shared_ptr<DataChart>& chart() const noexcept { return m_chart; }
    // Canvas points to screen pixels: the header and the chart are drawn at it.
    void setMagnification(double magnification);
    [[nodiscard]] double magnification() const noexcept { return m_magnification; }

    // Loads the chart's rows anew (its specification shows at once the first time).
    void reloadChart();
    // The chart as drawn now, `width` pixels wide; a null image when nothing is drawn.
    void takeSnapshot(double width, std::function<void(QImage)> done);

    [[nodiscard]] const std::optional<chart::Chart>& currentChart() const noexcept { return m_currentChart; }
    [[nodiscard]] EditableLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] charts::ChartView* chartView() const noexcept { return m_chartView; }
    // The readout strip beside the chart view.
    [[nodiscard]] ExplorationInteractionGutterView* interactionGutter() const noexcept { return m_gutter; }
    // The stored orientation, or the one the shown chart's marks suggest.
    [[nodiscard]] ExplorationInteractionOrientation interactionOrientation() const;
    [[nodiscard]] QLabel* warningBadge() const noexcept { return m_badge; }
    [[nodiscard]] ExplorationDataNoticeOverlay* noticeOverlay() const noexcept { return m_notice; }
    [[nodiscard]] QLabel* specificationNotice() const noexcept { return m_specNotice; }
    // Whether the page has drawn the chart with rows (a picture of it shows them).
    [[nodiscard]] bool hasDrawnData() const noexcept { return m_drawnData; }
    // Whether the header shows the chart selected.
    [[nodiscard]] bool isShownSelected() const noexcept { return m_headerSelected; }
    // Selected while the canvas has the focus: the full selection colour.
    [[nodiscard]] bool isShownEmphasized() const noexcept { return m_headerEmphasized; }
    [[nodiscard]] QWidget* header() const noexcept { return m_header; }

    // The header's menu: Rename, Edit Chart, separator, Delete (the caller owns it).
    [[nodiscard]] QMenu* headerMenu(QWidget* parent);
    // The chart view's menu with the dataset filter items of `selection` at
    // its top; `menu` unchanged when the selection filters nothing.
    QMenu* datasetFilterMenu(QMenu* menu, const charts::CachedSelection& selection);
    void keepOnlyInDataset(const DatasetFilterMenuEntry& entry);
    void removeFromDataset(const DatasetFilterMenuEntry& entry);

    // Let go by the canvas (a picture of it is taken for the card): it no
    // longer answers the canvas's requests to rename the chart.
    void retire() { m_retired = true; }
    void startRenaming();
    void rename(const QString& name);
    void editChart();
    // Edit Chart: the chart's tab opened (or shown) in the document's window.
    static void openExplorationTab(Document& document, const DataChart& chart);
    void deleteChart();

signals:
    // The page drew the chart with the rows of a load.
    void chartDrawn();
    // The chart drew anything (its specification or its rows): a picture of it is worth taking.
    void rendered();
    // A press on the header (the canvas selects the element).
    void headerPressed(Qt::KeyboardModifiers modifiers);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void observeDocument();
    // Follows the document's connections (again after a read replaced them):
    // new data over a connection to this chart reloads it.
    void followConnections();
    void followCanvasFocus();
    void showSelection();
    void applyChart(const chart::Chart& chart, std::optional<chart::ChartAnimation> animation,
        std::optional<ChartData> data = std::nullopt);
    void dataDidLoad(const ChartData& data, const ChartDataRequest& request);
    void showEmpty();
    void loadAllPoints();
    void plotsAllPointsDidChange();
    // Answers whether any frame was filtered.
    bool applyDatasetFilter(const std::vector<FilterRule>& rules, const QString& actionName);
    void wireReadouts();
    void showReadout(const std::optional<ExplorationInteractionReadout::Content>& content);
    // The strip's edge, inset and plot margin for the chart about to be shown.
    void updateInteractionGutter(ExplorationInteractionOrientation orientation, const chart::Chart& chart);
    [[nodiscard]] ExplorationInteractionReadout::Sources readoutSources() const;
    void layoutOverlays();

    QPointer<Document> m_document;
    QPointer<CanvasConnections> m_connectionsSource;
    QPointer<DocumentLayoutManager> m_layoutSource;
    std::shared_ptr<DataChart> m_chart;
    QWidget* m_header = nullptr;
    EditableLabel* m_title = nullptr;
    QWidget* m_separator = nullptr;
    ExplorationChartContainerView* m_plot = nullptr;
    charts::ChartView* m_chartView = nullptr;
    ExplorationInteractionGutterView* m_gutter = nullptr;
    QLabel* m_badge = nullptr;
    QLabel* m_specNotice = nullptr;
    ExplorationDataNoticeOverlay* m_notice = nullptr;
    ChartDataLoader* m_loader = nullptr;
    std::optional<chart::Chart> m_currentChart;
    // The item's drawn content when last loaded (ChartPictureContent).
    std::string m_drawnContent;
    std::optional<std::pair<std::optional<DataDomain>, std::optional<DataDomain>>> m_pendingZoom;
    double m_magnification = 1;
    bool m_drawnData = false;
    bool m_dataRenderPending = false;
    bool m_headerSelected = false;
    bool m_headerEmphasized = false;
    bool m_retired = false;
};

// The chart with its axes on the given domains fixed (an absent one stays).
[[nodiscard]] chart::Chart chartApplyingAxisDomains(chart::Chart chart, const std::optional<DataDomain>& x,
    const std::optional<DataDomain>& y);

} // namespace vorn
