#pragma once
// The chart of one column in its distribution card: the two header lines
// for what the pointer is over, above the column's chart drawn by a chart
// view — a histogram, a time histogram, true/false bars or value-count
// bars, chosen by the chart data that arrives. The pointer's hover, range
// drag and right clicks go to the chart kind's pointer logic and menus;
// the menus' choices become steps of the frame.
//
// The chart starts compact (30 points, drawn faint, brighter under the
// pointer) and takes no pointer input but a click, which expands it in
// place (180 points: the read-out lines, the interactive chart and its
// footer bar with the options, the column's window and the collapse
// button). The card animates its height on expandChanged. Expanding and
// collapsing send "Expand Distribution Chart" / "Collapse Distribution
// Chart" with the column type as "chart_type". A chart that is not
// collapsible (a column's own window) is always expanded, without bar.
//
// A chart view is held only while the card is attached (in view or near
// it): a detached chart gives its page back to the pool and keeps its
// model, so hover, range and options survive scrolling.
//
// Main thread only. The frame is held for the chart's life.

#include <VornTrevani/Document/DocumentFwd.h>

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Preview/TimeValueCountsColumn.h>
#include <VornCore/Types/CastableType.h>

#include "VornTrevani/DistributionCharts/BinnedDistributionChartSpec.h"
#include "VornTrevani/DistributionCharts/DistributionChartModel.h"

#include <ChartSpec/Chart/Chart.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QPropertyAnimation;
class QMenu;
class QStackedLayout;

namespace vorn {

namespace charts {
class ChartView;
}

class BinnedDistributionChartModel;
class BinnedDistributionChartPointer;
class BooleanDistributionChartHeader;
class BooleanDistributionChartModel;
class DistributionChartHeaderStrip;
class DistributionChartModel;
class DistributionColumnFooterChart;
class StatusSpinner;
class StringDistributionChartModel;
class TimeDistributionChartModel;
class TimeDistributionChartPointer;
struct DistributionChartMenuEntry;
struct DistributionChartMenuOutcome;
enum class DistributionChartMenuAction;

class DistributionColumnChart final : public QWidget {
    Q_OBJECT

public:
    DistributionColumnChart(DataFramePtr frame, std::string column, CastableType type, QWidget* parent = nullptr);
    ~DistributionColumnChart() override;

    // The heights of the chart in a card, compact and expanded.
    static constexpr int collapsedHeight = 30;
    static constexpr int expandedHeight = 180;

    // New chart data of the column (none while it is computed or when the
    // column's type has no chart).
    void setChartData(const DistributionChartDataPtr& data, bool isLoading);
    // Tells expandChanged at once, then changes on the next turn of the
    // event loop (after the card has started its animation).
    void setExpanded(bool expanded);
    [[nodiscard]] bool isExpanded() const noexcept { return m_expanded || !m_collapsible; }
    // False: always expanded, no footer bar and no collapse.
    void setCollapsible(bool collapsible);
    // What a click on the compact chart presses (shown while it has data).
    [[nodiscard]] QAbstractButton* expandButton() const noexcept { return m_cover; }
    [[nodiscard]] DistributionColumnFooterChart* footerBar() const noexcept { return m_footerBar; }
    void setAttached(bool attached);
    [[nodiscard]] bool isAttached() const noexcept { return m_attached; }

    // What makes the chart views: the application sets it once the chart
    // page's schemes are registered. Without one (widget tests) attached
    // charts keep their models and specs and draw nothing.
    using ChartViewMaker = std::function<charts::ChartView*(QWidget* parent)>;
    static void setChartViewMaker(ChartViewMaker maker);
    // A chart view from that maker, for other charts drawn through the same
    // pages (null without a maker).
    [[nodiscard]] static charts::ChartView* makeChartView(QWidget* parent);
    // The formulas of the fitted curves a histogram's model lists (profiling
    // supplies them; without one no curve is drawn).
    static void setOverlayExpression(DistributionOverlayExpression expression);
    // The chart views alive in the process (the pool's budget is checked
    // against it).
    [[nodiscard]] static int liveChartViewCount();

    [[nodiscard]] charts::ChartView* chartView() const noexcept { return m_chartView; }
    [[nodiscard]] DistributionChartModel* model() const noexcept { return m_model.get(); }
    [[nodiscard]] std::optional<DistributionColumnType> kind() const noexcept { return m_kind; }
    [[nodiscard]] const chart::Chart& spec() const noexcept { return m_spec; }
    // How the chart view is asked to move to spec() (none: at once).
    [[nodiscard]] const std::optional<chart::ChartAnimation>& specAnimation() const noexcept { return m_specAnimation; }
    // The read-out's lines (a true/false chart's are its header's).
    [[nodiscard]] QLabel* primaryLabel() const noexcept;
    [[nodiscard]] QLabel* secondaryLabel() const noexcept;
    // A true/false chart's read-out; none for the other kinds.
    [[nodiscard]] BooleanDistributionChartHeader* booleanHeader() const noexcept { return m_booleanHeader; }
    [[nodiscard]] QLabel* statusLabel() const noexcept { return m_status; }
    [[nodiscard]] StatusSpinner* spinner() const noexcept { return m_spinner; }

    // What the chart view reports, in the view's pixels (also the road of
    // the widget tests, which have no chart page).
    void pointerMoved(double x, std::optional<int64_t> row, std::optional<double> pointX);
    void pointerLeft();
    [[nodiscard]] QWidget* hoverRule() const noexcept { return m_hoverRule; }
    // The read-out above the chart, and how long it takes to open.
    [[nodiscard]] QWidget* header() const noexcept { return m_header; }
    static constexpr int headerOpeningMs = 250;
    void rangeDragged(double pixelMinX, double pixelMaxX);
    void rangeCommitted();
    void rangeCleared();
    // Builds the menu for a right click at x and pops it up at `global`
    // (none: no menu for that place). The menu deletes itself when closed.
    QMenu* openMenu(double x, std::optional<QPoint> global = std::nullopt);
    // The range interaction the chart keeps highlighted while a range menu
    // is open ("binned-range", "time-range"); none when no menu highlights.
    [[nodiscard]] const std::optional<QString>& highlightedInteraction() const noexcept { return m_highlightedInteraction; }
    [[nodiscard]] const CastableType& columnType() const noexcept { return m_type; }
    [[nodiscard]] const std::string& column() const noexcept { return m_column; }
    // A time histogram's buckets by `unit`: the frame keeps the unit for the
    // column and computes its distributions again.
    void chooseTimeUnit(TimeBucketGranularity unit);
    // A histogram's percentile line at `percentile` (1…99), drawn once its
    // value is known; one already there is kept as it is.
    void addPercentile(double percentile);

signals:
    void menuShown(QMenu* menu);
    void expandChanged(bool expanded);
    void openInWindowRequested();
    // A chart of another kind (or the first) was made for new data.
    void kindChanged();
    // The model posted changes (after the chart has drawn them): the
    // options follow it.
    void modelChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The page does not always report the pointer leaving for another
    // window's page: the widget's own leave ends the hover.
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the one-pixel rule over a hovered bar at pixelX of the chart's
    // page, or hides it.
    void placeHoverRule(std::optional<double> pixelX, int top = 4, int bottom = 4);
    void makeModel(DistributionColumnType kind);
    void observeModel();
    // Highlights `interaction`'s selection on the chart until `menu` closes.
    void highlightWhileOpen(QMenu& menu, const QString& interaction);
    // Asks the page to pick the element under the click; what it picked is
    // highlighted while `menu` is open and let go when it closes.
    void selectWhileOpen(QMenu& menu, const QString& interaction, double x, std::optional<QPoint> global);
    void scheduleRefresh();
    // The values of the percentile lines (all of them, or those without
    // one) from the engine, off the main thread.
    void computePercentileValues(bool all);
    void refresh();
    void applyExpanded(bool expanded);
    // What shows for the state: the status text, the chart, the compact
    // chart's cover, the read-out, the footer bar and its buttons.
    void updateVisibility();
    void layoutGeometry();
    [[nodiscard]] chart::EdgeInsets margin() const;
    QMenu* menuFor(std::vector<DistributionChartMenuEntry> entries,
        std::function<DistributionChartMenuOutcome(DistributionChartMenuAction)> trigger, std::function<void()> closed);

    DataFramePtr m_frame;
    std::string m_column;
    CastableType m_type;
    std::optional<DistributionColumnType> m_kind;
    DistributionChartDataPtr m_data;
    std::unique_ptr<DistributionChartModel> m_model;
    BinnedDistributionChartModel* m_binned = nullptr;
    TimeDistributionChartModel* m_time = nullptr;
    BooleanDistributionChartModel* m_boolean = nullptr;
    StringDistributionChartModel* m_string = nullptr;
    std::unique_ptr<BinnedDistributionChartPointer> m_binnedPointer;
    std::unique_ptr<TimeDistributionChartPointer> m_timePointer;
    // The bars' categories of the last boolean or value-count spec.
    std::vector<std::string> m_categories;
    chart::Chart m_spec;
    std::optional<chart::Chart> m_shownSpec;
    bool m_refreshPending = false;
    // What changed since the last refresh (the histogram animates a change of
    // its fitted curves or its domains).
    DistributionChartChanges m_pendingChanges;
    std::optional<chart::ChartAnimation> m_specAnimation;
    std::optional<QString> m_highlightedInteraction;
    bool m_attached = false;
    bool m_expanded = false;
    bool m_collapsible = true;
    // Until the frame says otherwise the chart is being computed.
    bool m_loading = true;

    QWidget* m_header = nullptr;
    QPropertyAnimation* m_headerOpening = nullptr;
    DistributionChartHeaderStrip* m_readOut = nullptr;
    BooleanDistributionChartHeader* m_booleanHeader = nullptr;
    QLabel* m_status = nullptr;
    StatusSpinner* m_spinner = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_body = nullptr;
    QAbstractButton* m_cover = nullptr;
    // A value-count or true/false chart's line over the hovered bar.
    QWidget* m_hoverRule = nullptr;
    DistributionColumnFooterChart* m_footerBar = nullptr;
    charts::ChartView* m_chartView = nullptr;
};

} // namespace vorn
