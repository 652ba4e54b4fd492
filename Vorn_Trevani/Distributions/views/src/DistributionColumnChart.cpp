/*
 * Hosts one column's distribution chart, turning the frame's chart data into a model, the model
 * into a spec and the spec into a drawing. setChartData() makes or reuses the model; the model's
 * changes pass through scheduleRefresh() to refresh(), which rebuilds spec and read-out and sends
 * the spec to the chart view if it differs from the one shown. The view exists while the chart is
 * attached, and its pointer, range and right-click events run back into the model. The chart-view
 * maker and the overlay expression are shared by all charts and must be set before they are
 * needed. Percentiles are computed on a background thread and applied on the main one.
 */
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"

#include "VornTrevani/DistributionsViews/BooleanDistributionChartHeader.h"
#include "VornTrevani/DistributionsViews/DistributionChartHeaderStrip.h"
#include "VornTrevani/DistributionsViews/DistributionColumnFooterChart.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartMenuActions.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartPointer.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartSpec.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartMenuActions.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartSpec.h"
#include "VornTrevani/DistributionCharts/DistributionChartHeaderTexts.h"
#include "VornTrevani/DistributionCharts/StringDistributionChartSpec.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartMenuActions.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartOptions.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartPointer.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartSpec.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"

#include "VornCharts/Views/ChartView.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPropertyAnimation>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// One maker for all charts, built on first use and empty until setChartViewMaker() fills it.
// Callers test it before calling, since calling an empty std::function throws.
DistributionColumnChart::ChartViewMaker& chartViewMaker()
{
    static DistributionColumnChart::ChartViewMaker maker;
    return maker;
}

DistributionOverlayExpression& overlayExpression()
{
    static DistributionOverlayExpression expression;
    return expression;
}

// Counts the views that setAttached() made and has not yet deleted. Views from makeChartView() are
// not counted.
int liveChartViews = 0;

// Judged by the window colour and not by a system setting, so a palette set on this widget counts
// too. Lightness runs from 0 to 255: 127 is dark, 128 is light.
bool isDark(const QWidget& widget)
{
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

// Laid over the compact chart: the chart shows through at half strength
// (full under the pointer) and a click expands it. The chart page draws on
// its own surface, so the faintness is a wash of the card's colour over it.
class CompactChartCover final : public QAbstractButton {
public:
    explicit CompactChartCover(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("DistributionChartExpandButton"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Painting nothing under the pointer lets the chart show at full strength. The focus frame
        // is skipped along with the wash.
        if (underMouse())
            return;
        QPainter painter(this);
        QColor wash = palette().color(QPalette::Window);
        wash.setAlphaF(0.5);
        painter.fillRect(rect(), wash);
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            // The pen is two pixels wide and centred on the rectangle's edge, so the rectangle is
            // drawn one pixel in to keep the frame inside the widget.
            painter.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    }
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        // paintEvent() depends on underMouse(), so a repaint is asked for whenever the pointer
        // enters, and again when it leaves.
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }
};

} // namespace

DistributionColumnChart::DistributionColumnChart(DataFramePtr frame, std::string column, CastableType type, QWidget* parent)
    : QWidget(parent)
    , m_frame(std::move(frame))
    , m_column(std::move(column))
    , m_type(std::move(type))
{
    setObjectName(QStringLiteral("DistributionColumnChart"));
    setAccessibleName(tr("Distribution chart of %1").arg(QString::fromStdString(m_column)));
    m_readOut = new DistributionChartHeaderStrip(this);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("DistributionChartBody"));
    // While the frame computes the chart a small spinner turns in its place;
    // a column that has no chart says so.
    m_spinner = new StatusSpinner(16, m_body);
    m_spinner->setObjectName(QStringLiteral("DistributionChartSpinner"));
    m_spinner->setAccessibleName(tr("Computing chart"));
    m_status = new QLabel(tr("Distribution chart not available"), m_body);
    m_status->setObjectName(QStringLiteral("DistributionChartMessage"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setForegroundRole(QPalette::PlaceholderText);
    QFont messageFont = m_status->font();
    messageFont.setPointSize(12);
    m_status->setFont(messageFont);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    bodyLayout->addWidget(m_status);
    m_hoverRule = new QWidget(m_body);
    m_hoverRule->setObjectName(QStringLiteral("DistributionChartHoverRule"));
    // The rule stands right where the pointer is. If it took mouse events, the chart below would
    // lose its hover, the rule would hide, and the two would take turns.
    m_hoverRule->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hoverRule->setAutoFillBackground(true);
    m_hoverRule->hide();
    m_cover = new CompactChartCover(m_body);
    m_cover->setAccessibleName(tr("Expand the chart of %1").arg(QString::fromStdString(m_column)));
    m_cover->setToolTip(tr("Click to expand the chart"));
    connect(m_cover, &QAbstractButton::clicked, this, [this] { setExpanded(true); });
    m_footerBar = new DistributionColumnFooterChart(*this, [this] { setExpanded(false); }, this);
    m_footerBar->setMinimumHeight(0);
    connect(m_footerBar, &DistributionColumnFooterChart::openInWindowRequested, this,
        &DistributionColumnChart::openInWindowRequested);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The read-out above the chart; it opens over a quarter of a second when
    // the chart expands.
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("DistributionChartHeader"));
    auto* headerLayout = new QVBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(m_readOut);
    m_headerOpening = new QPropertyAnimation(m_header, "maximumHeight", this);
    m_headerOpening->setDuration(headerOpeningMs);
    // The animation leaves the header capped at the height measured when it began. Lifting the cap
    // lets the header grow if the read-out later needs more room.
    connect(m_headerOpening, &QPropertyAnimation::finished, this, [this] { m_header->setMaximumHeight(QWIDGETSIZE_MAX); });
    // The plot follows the body, which the opening header and the footer
    // resize without resizing the chart.
    m_body->installEventFilter(this);
    layout->addWidget(m_header);
    layout->addWidget(m_body, 1);
    layout->addSpacing(2);
    layout->addWidget(m_footerBar);
    // The line between a card's chart and its values.
    m_divider = new HorizontalDivider(this);
    layout->addWidget(m_divider);
    // Comes last because it touches the read-out, the cover, the footer and the divider, which all
    // have to exist by now.
    updateVisibility();
}

// Does nothing for a chart that can't be collapsed or is already in the wanted state. While
// expandChanged is being delivered the chart still has its old state, so a listener has to go by
// the signal's argument.
void DistributionColumnChart::setExpanded(bool expanded)
{
    if (!m_collapsible || expanded == m_expanded)
        return;
    // The card starts growing (or shrinking) first; the chart follows.
    emit expandChanged(expanded);
    // Runs on the next turn of the event loop. Two calls in one turn leave two such timers, and
    // applyExpanded() ignores the second when the state already fits.
    QTimer::singleShot(0, this, [this, expanded] { applyExpanded(expanded); });
}

void DistributionColumnChart::applyExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // Must precede the measurement below: a hidden read-out does not count in the header's size
    // hint, so the header would open to the wrong height.
    updateVisibility();
    if (expanded) {
        m_headerOpening->stop();
        m_headerOpening->setStartValue(0);
        m_headerOpening->setEndValue(m_header->sizeHint().height());
        // Shut before the animation starts, so the header does not show at full height for a
        // moment.
        m_header->setMaximumHeight(0);
        m_headerOpening->start();
    }
    // The margins depend on the expanded state, so the models need the new plot size before
    // refresh() builds the spec from them.
    layoutGeometry();
    refresh();
    if (Document* document = m_frame->document())
        document->services().track(expanded ? QStringLiteral("Expand Distribution Chart") : QStringLiteral("Collapse Distribution Chart"),
            {{QStringLiteral("chart_type"), QString::fromStdString(m_type.stringTypeRepresentation())}});
}

void DistributionColumnChart::setCollapsible(bool collapsible)
{
    m_collapsible = collapsible;
    updateVisibility();
    layoutGeometry();
    refresh();
}

// Derives the visibility of the parts from the current state, so it can be called at any time,
// after the state has changed. With no data and loading, the spinner shows; with no data and not
// loading, the message shows; with data, the chart does.
void DistributionColumnChart::updateVisibility()
{
    const bool expanded = isExpanded();
    const bool hasData = m_data && m_model;
    // The read-out asks for a model but not for data. While a chart is computed again its model
    // stays, so the read-out keeps its room and the body does not jump.
    const bool readOut = expanded && m_model;
    m_readOut->setVisible(readOut && !m_booleanHeader);
    if (m_booleanHeader)
        m_booleanHeader->setVisible(readOut);
    m_spinner->setVisible(m_loading);
    m_status->setVisible(!hasData && !m_loading);
    if (!expanded || !hasData || m_loading)
        m_hoverRule->hide();
    if (m_chartView)
        m_chartView->setVisible(hasData && !m_loading);
    // The compact chart takes clicks only to expand, and only once drawn.
    m_cover->setVisible(!expanded && hasData && !m_loading);
    // The cover is in no layout, so its size is set by hand. It is raised because a chart view
    // made after it would otherwise lie on top and take its clicks.
    m_cover->setGeometry(m_body->rect());
    m_cover->raise();
    m_footerBar->setVisible(m_collapsible);
    m_divider->setVisible(m_collapsible);
    m_footerBar->setFixedHeight(m_expanded ? DistributionColumnFooterChart::expandedHeight : 0);
    m_footerBar->setButtonsEnabled(expanded && hasData && !m_loading);
    // A shut footer has no height: its Collapse would be a Tab stop that
    // shows nothing.
    m_footerBar->closeButton()->setEnabled(m_expanded);
}

DistributionColumnChart::~DistributionColumnChart()
{
    // Qt would delete the chart view with its parent, but the count of live views would then stay
    // one too high.
    setAttached(false);
}

void DistributionColumnChart::setChartViewMaker(ChartViewMaker maker)
{
    chartViewMaker() = std::move(maker);
}

// Gives a view that this class neither keeps nor counts, or null when no maker is set.
charts::ChartView* DistributionColumnChart::makeChartView(QWidget* parent)
{
    return chartViewMaker() ? chartViewMaker()(parent) : nullptr;
}

void DistributionColumnChart::setOverlayExpression(DistributionOverlayExpression expression)
{
    overlayExpression() = std::move(expression);
}

int DistributionColumnChart::liveChartViewCount()
{
    return liveChartViews;
}

// The true/false chart has a header of its own, which stands in for the strip while its model
// exists. The label returned may be deleted with that header at the next change of kind, so it
// should be asked for again and not stored.
QLabel* DistributionColumnChart::primaryLabel() const noexcept
{
    return m_booleanHeader ? m_booleanHeader->primaryLabel() : m_readOut->primaryLabel();
}

QLabel* DistributionColumnChart::secondaryLabel() const noexcept
{
    return m_booleanHeader ? m_booleanHeader->secondaryLabel() : m_readOut->secondaryLabel();
}

// Replaces the model and whatever refers to it. Teardown runs from the dependents to the model:
// the header, then the pointer helpers, then the bare aliases, then the model itself. Afterwards
// one of the four aliases is set and points into m_model.
void DistributionColumnChart::makeModel(DistributionColumnType kind)
{
    // The read-out goes before the model it reads (the old model's
    // connections go with it).
    delete std::exchange(m_booleanHeader, nullptr);
    m_binnedPointer.reset();
    m_timePointer.reset();
    m_binned = nullptr;
    m_time = nullptr;
    m_boolean = nullptr;
    m_string = nullptr;
    m_model.reset();
    m_kind = kind;
    const QString name = QString::fromStdString(m_column);
    switch (kind) {
    case DistributionColumnType::Binned: {
        auto model = std::make_unique<BinnedDistributionChartModel>(m_type);
        // The alias is taken before the model moves into m_model. The object stays where it is, so
        // the alias and the pointer helper remain valid after the move.
        m_binned = model.get();
        m_binnedPointer = std::make_unique<BinnedDistributionChartPointer>(*model);
        m_model = std::move(model);
        break;
    }
    case DistributionColumnType::Time: {
        auto model = std::make_unique<TimeDistributionChartModel>(m_type);
        m_time = model.get();
        m_timePointer = std::make_unique<TimeDistributionChartPointer>(*model);
        m_model = std::move(model);
        break;
    }
    case DistributionColumnType::Boolean: {
        auto model = std::make_unique<BooleanDistributionChartModel>(name);
        m_boolean = model.get();
        m_model = std::move(model);
        m_booleanHeader = new BooleanDistributionChartHeader(*m_boolean, this);
        // Placed above the strip in the same layout. The cast relies on the constructor having
        // given the header a QVBoxLayout.
        static_cast<QVBoxLayout*>(m_header->layout())->insertWidget(0, m_booleanHeader);
        break;
    }
    case DistributionColumnType::String: {
        auto model = std::make_unique<StringDistributionChartModel>(name);
        m_string = model.get();
        m_model = std::move(model);
        break;
    }
    }
    observeModel();
    updateVisibility();
    // Sent once the new model stands, yet before setChartData() has given it data, so a listener
    // sees an empty model. The options view must rebuild here, because its controls still point at
    // the model just deleted.
    emit kindChanged();
}

void DistributionColumnChart::observeModel()
{
    // Any change may change the spec or the header; the plot's geometry is
    // the chart's own layout and draws nothing new.
    connect(m_model.get(), &DistributionChartModel::changed, this, [this](DistributionChartChanges changes) {
        // A change of geometry alone leaves nothing after the mask and is ignored. Geometry
        // together with another change passes, and the changes add up until refresh() reads them.
        if (changes & ~DistributionChartChanges(DistributionChartChange::geometry)) {
            m_pendingChanges |= changes;
            scheduleRefresh();
        }
    });
}

// Null data clears the model but keeps it and its kind; data of the same kind reuses the model,
// and with it the percentile lines the user added; data of another kind makes a new model.
void DistributionColumnChart::setChartData(const DistributionChartDataPtr& data, bool isLoading)
{
    // Every change of the frame's distributions reaches every card: the same
    // data changes nothing (and keeps the user's range).
    if (data && data == m_data)
        return;
    m_data = data;
    // Data that is already there is shown even while more is being computed, so the spinner does
    // not replace a usable chart.
    m_loading = !data && isLoading;
    if (!data) {
        if (m_model)
            m_model->clearData();
        updateVisibility();
        return;
    }
    if (!m_kind || *m_kind != data->type())
        makeModel(data->type());
    // A model made just above has not been given the plot's origin and size yet; it gets them
    // before the data.
    layoutGeometry();
    // The page draws new data without the old range: the range goes with it,
    // so the header does not read out a range nobody sees.
    rangeCleared();
    // A time histogram was computed with the unit the frame keeps for the
    // column (day when none was chosen).
    DistributionChartUpdateOptions options;
    if (const auto kept = m_frame->distributionChartsGranularity.find(m_column); kept != m_frame->distributionChartsGranularity.end())
        options.granularity = kept->second;
    m_model->update(data, options);
    // The lines the user added stand at the new data's percentiles.
    computePercentileValues(true);
    updateVisibility();
    refresh();
}

// Makes or deletes the chart view while model and data stay, so a chart attached again draws at
// once from what it has.
void DistributionColumnChart::setAttached(bool attached)
{
    if (attached == m_attached)
        return;
    m_attached = attached;
    if (!attached) {
        // The page goes back to the pool with the view.
        if (m_chartView) {
            // The member is emptied before the view is deleted, so code that runs during the
            // deletion finds null instead of a half-destroyed view.
            delete std::exchange(m_chartView, nullptr);
            --liveChartViews;
        }
        // Forgets what was sent, so the next view gets the spec even if it has not changed in
        // between.
        m_shownSpec.reset();
        return;
    }
    // The attached flag is set by now, so a second setAttached(true) returns early. The maker
    // therefore has to be in place before the first call.
    if (!chartViewMaker())
        return;
    m_chartView = chartViewMaker()(m_body);
    ++liveChartViews;
    m_chartView->setObjectName(QStringLiteral("DistributionChartView"));
    m_chartView->setAccessibleName(accessibleName());
    m_body->layout()->addWidget(m_chartView);
    // A fresh view has to be hidden if the chart is loading or has no data, and the cover has to
    // be raised above it.
    updateVisibility();
    charts::ChartViewCore& core = m_chartView->core();
    connect(&core, &charts::ChartViewCore::didHoverPoint, this,
        [this](const chart::PointHoverEvent& event, const chart::PointHoverInteraction&) {
            pointerMoved(event.cursorPixelX, event.rowIndex, event.pointPixelX);
        });
    connect(&core, &charts::ChartViewCore::didEndHover, this, [this] { pointerLeft(); });
    connect(&core, &charts::ChartViewCore::didDragRange, this,
        [this](const chart::RangeEvent& event, const chart::RangeInteraction&) { rangeDragged(event.pixelMinX, event.pixelMaxX); });
    connect(&core, &charts::ChartViewCore::didCommitRange, this, [this] { rangeCommitted(); });
    connect(&core, &charts::ChartViewCore::didClearRange, this, [this] { rangeCleared(); });
    // The point is in the view's pixels. Its x goes to the model's hit test, and the same point in
    // screen coordinates tells the menu where to open.
    m_chartView->setOnRightClick([this](QPointF point) {
        if (m_chartView)
            openMenu(point.x(), m_chartView->mapToGlobal(point.toPoint()));
    });
    // The shown spec is empty for a new view, so this sends it the current one.
    refresh();
}

// Empty before the first data has set a kind. The value-count chart shares the true/false chart's
// margins.
chart::EdgeInsets DistributionColumnChart::margin() const
{
    if (!m_kind)
        return {};
    switch (*m_kind) {
    case DistributionColumnType::Binned:
        return binnedDistributionChartMargin(isExpanded());
    case DistributionColumnType::Time:
        return timeDistributionChartMargin(isExpanded());
    case DistributionColumnType::Boolean:
    case DistributionColumnType::String:
        return booleanDistributionChartMargin(isExpanded());
    }
    return {};
}

// The models measure in the chart view's pixels: the plot starts at the
// margin's top-left corner and spans the view less its margins.
void DistributionColumnChart::layoutGeometry()
{
    const chart::EdgeInsets insets = margin();
    const ChartPoint origin {insets.left, insets.top};
    // A body 200 wide with insets of 10 and 10 gives a plot of 180. At a width of 15 the result
    // would be -5 and is held at 1, so the models are not given a zero or negative size.
    const ChartSize size {std::max(1.0, m_body->width() - insets.left - insets.right),
        std::max(1.0, m_body->height() - insets.top - insets.bottom)};
    // The true/false and value-count models are given no geometry here; their hover works from the
    // row and pixel the chart view reports.
    if (m_binned) {
        m_binned->setChartOrigin(origin);
        m_binned->setChartSize(size);
    } else if (m_time) {
        m_time->setChartOrigin(origin);
        m_time->setChartSize(size);
    }
}

bool DistributionColumnChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::Resize) {
        m_cover->setGeometry(m_body->rect());
        layoutGeometry();
    }
    // The event is observed and passed on, so the body still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void DistributionColumnChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cover->setGeometry(m_body->rect());
    layoutGeometry();
}

void DistributionColumnChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Grids and tick texts are drawn in the appearance's foreground.
    if (event->type() == QEvent::PaletteChange)
        scheduleRefresh();
}

void DistributionColumnChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // The chart view may not report the end of a hover when the pointer leaves the whole widget,
    // so the hover is cleared here as well. Clearing twice does no harm.
    pointerLeft();
}

// Gathers several changes into one refresh: three model changes in one turn of the event loop
// start one timer. The timer is bound to this chart and is dropped if the chart is destroyed
// first.
void DistributionColumnChart::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void DistributionColumnChart::refresh()
{
    // Cleared at the start, so a change raised while this function runs schedules another refresh
    // and is not lost.
    m_refreshPending = false;
    if (!m_model)
        return;
    const bool dark = isDark(*this);
    const bool expanded = isExpanded();
    DistributionChartHeaderText header;
    // The lines centre on what the pointer is over; the histogram's and the
    // time chart's stay within the plot (the time chart's also over its
    // null bar), the value counts' within the strip.
    DistributionChartHeaderPlacement placement;
    if (m_binned) {
        // A percentile line shown, hidden or given its value draws again.
        for (const PercentilOptionPtr& option : m_binned->percentiles()) {
            // This loop runs at every refresh, so that options added since the last one are
            // connected too. The unique flag keeps the older ones from being connected again; it
            // works for member functions and not for lambdas, which is why the slot is a named
            // method.
            connect(option.get(), &PercentilOption::showInChartChanged, this, &DistributionColumnChart::scheduleRefresh,
                Qt::UniqueConnection);
            connect(option.get(), &PercentilOption::valueChanged, this, &DistributionColumnChart::scheduleRefresh,
                Qt::UniqueConnection);
        }
        m_spec = binnedDistributionChartSpec(*m_binned, {.isExpanded = expanded, .isDarkAppearance = dark, .overlayExpression = overlayExpression()});
        if (m_binned->data())
            header = binnedChartHeaderText(*m_binned);
        placement = {DistributionChartHeaderPlacement::Rule::centred, m_binned->chartSize().width};
    } else if (m_time) {
        m_spec = timeDistributionChartSpec(*m_time, expanded, dark).chart;
        header = timeChartHeaderText(*m_time);
        // The limit is the plot's width, plus 10 when there are nulls: a plot of 300 allows the
        // text up to 310 with nulls and up to 300 without.
        placement = {DistributionChartHeaderPlacement::Rule::centred,
            m_time->chartSize().width + (m_time->nullsCount() > 0 ? 10 : 0)};
    } else if (m_boolean) {
        BooleanDistributionChartSpec spec = booleanDistributionChartSpec(*m_boolean, expanded, dark);
        m_spec = std::move(spec.chart);
        // Kept beyond the spec because pointerMoved() needs the number of categories to tell
        // whether a hovered row is one of them.
        m_categories = std::move(spec.categories);
    } else if (m_string) {
        StringDistributionChartSpec spec = stringDistributionChartSpec(*m_string, expanded, dark);
        m_spec = std::move(spec.chart);
        m_categories = std::move(spec.categories);
        header = stringChartHeaderText(*m_string);
        // Passing nothing hides the rule, which covers a collapsed chart and a hovered value that
        // has gone since the last refresh.
        placeHoverRule(expanded && m_string->hoveredValue() ? m_string->hoveredPixelX() : std::nullopt);
    }
    m_readOut->showText(header, placement);
    m_footerBar->updateWarning();
    // A histogram eases to new fitted curves or a new domain, so the user
    // sees what moved; every other change is drawn at once.
    const bool eases = m_binned
        && (m_pendingChanges & (DistributionChartChange::overlayCurves | DistributionChartChange::domainOverrides));
    m_pendingChanges = {};
    m_specAnimation = eases ? std::optional(chart::ChartAnimation::milliseconds(250, chart::ChartAnimation::Easing::easeInOut))
                            : std::nullopt;
    // The page draws hover and range itself: a spec that did not change is
    // not sent again.
    if (m_chartView && m_shownSpec != m_spec) {
        if (m_specAnimation)
            m_chartView->core().setSpec(m_spec, m_specAnimation);
        else
            m_chartView->core().setSpec(m_spec);
        m_shownSpec = m_spec;
    }
    // Sent after every refresh with a model, even if the spec was the same, because the options
    // view also shows state that the spec may not hold.
    emit modelChanged();
}

// `x` is the cursor's position, and the histogram and time charts find the bin from it themselves.
// The other two need the `row` and `pointX` of the point the view found, either of which may be
// missing.
void DistributionColumnChart::pointerMoved(double x, std::optional<int64_t> row, std::optional<double> pointX)
{
    if (m_binnedPointer)
        m_binnedPointer->hover(x);
    else if (m_timePointer)
        m_timePointer->hover(x);
    else if (m_boolean) {
        // The true/false chart's rule spans its plot, between its margins.
        const auto hovered = booleanChartHoveredValue(*m_boolean, isExpanded(), row, pointX, m_categories.size());
        // Value and pixel are set together: when the row is no valid category both become empty,
        // and the rule is hidden through the empty pixel.
        m_boolean->setHoveredValue(hovered);
        m_boolean->setHoveredPixelX(hovered ? pointX : std::nullopt);
        const chart::EdgeInsets insets = margin();
        placeHoverRule(m_boolean->hoveredPixelX(), int(insets.top), int(insets.bottom));
    } else if (m_string) {
        // The value is set first and then read back, so the pixel is kept just when the model
        // holds a hovered value.
        m_string->setHoveredValue(stringChartHoveredValue(*m_string, isExpanded(), row, pointX, m_categories.size()));
        m_string->setHoveredPixelX(m_string->hoveredValue() ? pointX : std::nullopt);
        placeHoverRule(m_string->hoveredPixelX());
    }
}

void DistributionColumnChart::placeHoverRule(std::optional<double> pixelX, int top, int bottom)
{
    // A one-pixel line in the text colour over the hovered bar, `top` and
    // `bottom` pixels in from the body's edges (the chart view fills the body).
    if (!pixelX) {
        m_hoverRule->hide();
        return;
    }
    QPalette palette = m_hoverRule->palette();
    palette.setColor(QPalette::Window, this->palette().color(QPalette::Text));
    m_hoverRule->setPalette(palette);
    // Rounded down to a whole pixel, so 41.7 puts the rule at 41. With a body 120 high and insets
    // of 8 and 20 the rule is 92 high; insets larger than the body give 0.
    const int x = int(std::floor(*pixelX));
    m_hoverRule->setGeometry(x, top, 1, std::max(0, m_body->height() - top - bottom));
    m_hoverRule->show();
    m_hoverRule->raise();
}

// Undoes what pointerMoved() set, for the same kind of chart, so a new kind of hover state has to
// be cleared here too.
void DistributionColumnChart::pointerLeft()
{
    if (m_binnedPointer)
        m_binnedPointer->endHover();
    else if (m_timePointer)
        m_timePointer->endHover();
    else if (m_boolean) {
        m_boolean->setHoveredValue(std::nullopt);
        m_boolean->setHoveredPixelX(std::nullopt);
        placeHoverRule(std::nullopt);
    } else if (m_string) {
        m_string->setHoveredValue(std::nullopt);
        m_string->setHoveredPixelX(std::nullopt);
        placeHoverRule(std::nullopt);
    }
}

// Ranges exist for the histogram and the time chart; for the other two, which have no pointer
// helper, dragging, committing and clearing do nothing.
void DistributionColumnChart::rangeDragged(double pixelMinX, double pixelMaxX)
{
    if (m_binnedPointer)
        m_binnedPointer->dragRange(pixelMinX, pixelMaxX);
    else if (m_timePointer)
        m_timePointer->dragRange(pixelMinX, pixelMaxX);
}

void DistributionColumnChart::rangeCommitted()
{
    if (m_binnedPointer)
        m_binnedPointer->commitRange();
    else if (m_timePointer)
        m_timePointer->commitRange();
}

// Reached from the view when the user clears the range, and from setChartData() when new data
// replaces the old. The second call may come with no range set.
void DistributionColumnChart::rangeCleared()
{
    if (m_binnedPointer)
        m_binnedPointer->clearRange();
    else if (m_timePointer)
        m_timePointer->clearRange();
}

// Builds a menu from prepared entries and returns it without showing it. `trigger` and `closed`
// are copied into the connections, so what they capture lives as long as the menu needs it.
QMenu* DistributionColumnChart::menuFor(std::vector<DistributionChartMenuEntry> entries,
    std::function<DistributionChartMenuOutcome(DistributionChartMenuAction)> trigger, std::function<void()> closed)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("DistributionChartMenu"));
    for (const DistributionChartMenuEntry& entry : entries) {
        switch (entry.kind) {
        case DistributionChartMenuEntry::Kind::sectionHeader:
            menu->addSection(entry.title);
            break;
        case DistributionChartMenuEntry::Kind::separator:
            menu->addSeparator();
            break;
        case DistributionChartMenuEntry::Kind::item: {
            QAction* action = menu->addAction(entry.title);
            // An entry without an action is shown greyed out and gets no connection.
            action->setEnabled(entry.action.has_value());
            if (entry.action)
                connect(action, &QAction::triggered, this, [trigger, chosen = *entry.action] {
                    const DistributionChartMenuOutcome outcome = trigger(chosen);
                    // An action that could not be applied beeps. Copied text is handled
                    // separately, so an outcome may have either, both or neither.
                    if (!outcome.applied)
                        QApplication::beep();
                    if (outcome.copiedText)
                        QApplication::clipboard()->setText(*outcome.copiedText);
                });
            break;
        }
        }
    }
    // The chosen entry runs before the menu's close is handled: the target
    // is dropped on the next turn of the event loop.
    connect(menu, &QMenu::aboutToHide, this, [menu, closed] {
        // The timer is bound to the menu, so `closed` is not run if the menu has been deleted
        // before the next turn.
        QTimer::singleShot(0, menu, [menu, closed] {
            closed();
            menu->deleteLater();
        });
    });
    return menu;
}

void DistributionColumnChart::highlightWhileOpen(QMenu& menu, const QString& interaction)
{
    m_highlightedInteraction = interaction;
    if (m_chartView)
        m_chartView->core().highlightSelection(interaction);
    connect(&menu, &QMenu::aboutToHide, this, [this, interaction] {
        if (m_chartView)
            m_chartView->core().clearSelectionHighlight(interaction);
        // Another menu may have set a different highlight before this one closes; the comparison
        // keeps this close from erasing that one.
        if (m_highlightedInteraction == interaction)
            m_highlightedInteraction.reset();
    });
}

void DistributionColumnChart::selectWhileOpen(QMenu& menu, const QString& interaction, double x, std::optional<QPoint> global)
{
    // Needs a view to pick in and a screen point to derive the y from. A menu opened without a
    // point gets no pick.
    if (!m_chartView || !global)
        return;
    // The page picks the line or bar under the click; the answer comes
    // while the menu is open, and the pick is undone when it closes.
    const QPoint at = m_chartView->mapFromGlobal(*global);
    // The callback may come after the menu has closed or the chart has gone, so both are held by
    // guarded pointers and tested when it runs.
    const QPointer<QMenu> open(&menu);
    const QPointer<DistributionColumnChart> self(this);
    m_chartView->core().selectAtPoint(x, at.y(), [self, open, interaction](bool selected) {
        if (!selected || !self || !self->m_chartView)
            return;
        // The answer came too late for a menu that has closed. Its aboutToHide has already passed
        // and would not undo the pick, so it is undone right here.
        if (!open || !open->isVisible()) {
            self->m_chartView->core().clearInteraction(interaction);
            return;
        }
        self->highlightWhileOpen(*open, interaction);
        connect(open.data(), &QMenu::aboutToHide, self.data(), [self, interaction] {
            if (self->m_chartView)
                self->m_chartView->core().clearInteraction(interaction);
        });
    });
}

// Ignored unless the chart is a time histogram. The unit is stored before the frame is computed
// again, because that computation and the later setChartData() both work from the stored unit.
// Without a controller for the frame it is just kept.
void DistributionColumnChart::chooseTimeUnit(TimeBucketGranularity unit)
{
    if (!m_time)
        return;
    // While the chart is computed again its model holds no data and the
    // helper keeps nothing: the unit is still the column's, for the
    // computation that brings the chart (which would else come in the old one).
    if (!chooseTimeChartGranularity(*m_time, *m_frame, unit))
        m_frame->distributionChartsGranularity[m_column] = unit;
    // The frame's distributions computed again, with the new buckets.
    if (Document* document = m_frame->document())
        if (const auto controller = DataFrameController::existing(*document, m_frame->id()))
            controller->computeFrame(true);
}

void DistributionColumnChart::addPercentile(double percentile)
{
    // A percentile that is already in the list is not added a second time.
    if (!m_binned || m_binned->percentile(percentile))
        return;
    std::vector<PercentilOptionPtr> percentiles = m_binned->percentiles();
    // Added as shown but without a value. The vector is a changed copy handed back through
    // setPercentiles(), so the model learns of the addition.
    percentiles.push_back(std::make_shared<PercentilOption>(percentile, true, std::nullopt));
    m_binned->setPercentiles(std::move(percentiles));
    computePercentileValues(false);
}

// With `all` set the values are computed anew for the whole list, as new data requires; otherwise
// just for options that have none. With lines at 25, with a value, and 90, without one, a call
// with false asks the engine for 90 alone.
void DistributionColumnChart::computePercentileValues(bool all)
{
    if (!m_binned || !m_binned->data())
        return;
    std::vector<PercentilOptionPtr> wanted;
    std::vector<double> indices;
    for (const PercentilOptionPtr& option : m_binned->percentiles())
        if (all || !option->value()) {
            wanted.push_back(option);
            indices.push_back(option->index());
        }
    Document* document = m_frame->document();
    const DocumentEngines* engines = document ? documentEngines(*document) : nullptr;
    // If something the engine needs is absent, the options keep the values they have.
    if (wanted.empty() || !engines || !engines->engine() || !m_frame->flowDataFrame())
        return;
    // The engine reads a copy: the user may change the frame meanwhile.
    const std::shared_ptr<const PreviewEngine> engine = engines->engine();
    const ExternalCredentials credentials = engines->externalCredentials();
    const FlowDataFramePtr flow = FlowDataFrame::copy(*m_frame->flowDataFrame());
    // Remembered as the mark of this request: when the answer arrives, it is compared with the
    // model's data at that time.
    const auto data = m_binned->data();
    QPointer<DistributionColumnChart> self(this);
    backgroundPool().start([self, engine, credentials, flow, data, wanted, indices, column = m_column] {
        std::vector<std::optional<double>> values;
        try {
            values = engine->getPercentiles(*flow, column, indices, credentials);
        } catch (const std::exception& failure) {
            // A failure is logged and the options stay as they were. The exception is caught here
            // because it must not leave the pool's thread.
            qWarning("Percentiles of %s: %s", column.c_str(), failure.what());
            return;
        }
        postToMain([self, data, wanted, values] {
            // An answer for data the chart no longer shows is dropped.
            if (!self || !self->m_binned || self->m_binned->data() != data || values.size() != wanted.size())
                return;
            // Value i belongs to option i, as both lists were filled in the same loop; the size
            // check above guards the indexing. `wanted` shares ownership, so an option removed
            // from the model meanwhile can still be written to.
            for (size_t i = 0; i < wanted.size(); ++i)
                wanted[i]->setValue(values[i]);
            self->scheduleRefresh();
        });
    });
}

// Turns a right click into a target, the target into menu actions and those into a menu. Returns
// null when the click hits nothing that has a menu.
QMenu* DistributionColumnChart::openMenu(double x, std::optional<QPoint> global)
{
    QMenu* menu = nullptr;
    if (m_binned && m_binned->data()) {
        std::optional<DistributionChartMenuTarget> target;
        switch (m_binnedPointer->rightClick(x)) {
        case BinnedChartRightClick::nothing:
            break;
        case BinnedChartRightClick::nulls:
            target = DistributionChartNullsTarget {};
            break;
        case BinnedChartRightClick::range:
            target = DistributionChartRangeTarget {};
            break;
        case BinnedChartRightClick::selection:
            // This target may be empty too; the check after the switch covers both cases.
            target = m_binned->menuTarget();
            break;
        }
        if (!target)
            return nullptr;
        // Shared by the menu's two callbacks, which keep the actions alive until the menu is
        // deleted.
        auto actions = std::make_shared<BinnedDistributionChartMenuActions>(m_frame, *m_binned, *target);
        if (actions->missingPercentile()) {
            QApplication::beep();
            return nullptr;
        }
        menu = menuFor(actions->entries(), [actions](DistributionChartMenuAction a) { return actions->trigger(a); },
            [actions] { actions->menuDidClose(); });
        // A range is already drawn and needs just the highlight. A line or bar has to be picked in
        // the view first, which selectWhileOpen() does, and nulls get neither.
        if (std::holds_alternative<DistributionChartRangeTarget>(*target))
            highlightWhileOpen(*menu, QStringLiteral("binned-range"));
        else if (!std::holds_alternative<DistributionChartNullsTarget>(*target))
            selectWhileOpen(*menu, QStringLiteral("binned-range"), x, global);
    } else if (m_time && m_time->data()) {
        std::optional<DistributionChartTimeMenuTarget> target;
        switch (m_timePointer->rightClick(x)) {
        case TimeChartRightClick::nothing:
            break;
        case TimeChartRightClick::nulls:
            target = DistributionChartTimeNullsTarget {};
            break;
        case TimeChartRightClick::range:
            target = DistributionChartTimeRangeTarget {};
            break;
        }
        if (!target)
            return nullptr;
        auto actions = std::make_shared<TimeDistributionChartMenuActions>(m_frame, *m_time, *target);
        menu = menuFor(actions->entries(), [actions](DistributionChartMenuAction a) { return actions->trigger(a); },
            [actions] { actions->menuDidClose(); });
        if (std::holds_alternative<DistributionChartTimeRangeTarget>(*target))
            highlightWhileOpen(*menu, QStringLiteral("time-range"));
    } else if (m_boolean) {
        // The target is the value under the pointer as pointerMoved() last stored it, so `x` plays
        // no part here and a click outside the bars opens no menu.
        const auto target = m_boolean->hoveredValue();
        if (!target)
            return nullptr;
        m_boolean->setMenuTarget(target);
        auto actions = std::make_shared<BooleanDistributionChartMenuActions>(m_frame, *m_boolean, *target);
        menu = menuFor(actions->entries(), [actions](DistributionChartMenuAction a) { return actions->trigger(a); },
            [actions] { actions->menuDidClose(); });
    }
    // Also the way out for a value-count chart and for a histogram or time chart without data, as
    // none of the branches above makes a menu for them.
    if (!menu)
        return nullptr;
    // popup() returns at once, so menuShown is emitted while the menu is open. Without a point the
    // menu is built and announced but not shown.
    if (global)
        menu->popup(*global);
    if (Document* document = m_frame->document())
        document->services().track(QStringLiteral("Distribution Chart Menu Opened"));
    emit menuShown(menu);
    return menu;
}

} // namespace vorn
