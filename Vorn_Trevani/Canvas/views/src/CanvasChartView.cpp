/*
 * Draws one stored chart as a card on the canvas: a header with an editable name above a
 * web-rendered plot, with a readout strip beside the plot and notices laid over it. A change of
 * the stored chart, of a data connection or of an applied query leads to reloadChart, which
 * decodes the specification and hands a request to the loader. The rows come back through
 * dataDidLoad, are resolved by the chart core and reach the screen through applyChart.
 * m_currentChart holds the chart last applied, without its interactions; readouts and the filter
 * menu do nothing while it is empty. A filter chosen from a selection goes out to the connected
 * frames, and the reload that follows picks up the zoom kept in m_pendingZoom.
 */
#include "VornTrevani/CanvasViews/CanvasChartView.h"
#include "VornTrevani/CanvasViews/ChartPictureContent.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Exploration/CanvasChartData.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Exploration/ChartQueryFlow.h"
#include "VornTrevani/Exploration/SeriesColouring.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/AlertPresenter.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include "VornCharts/ChartDrawWarnings.h"
#include "VornCharts/ChartViewCore.h"
#include "VornCharts/Views/ChartView.h"

#include <ChartSpec/Interactions/ChartInteraction.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWebEngineView>

#include <cmath>
#include <utility>

namespace vorn {

namespace {

Q_LOGGING_CATEGORY(canvasChartLog, "vorn.canvas.chart")

// The interactions' rules and edges are drawn in the accent colour, read
// each time a chart is shown.
chart::Color accentColor()
{
    // Converted to RGB before the parts are read. The opacity is fixed at 1, so a translucent
    // highlight colour comes out opaque.
    const QColor accent = QGuiApplication::palette().color(QPalette::Highlight).toRgb();
    return chart::Color::srgb(accent.redF(), accent.greenF(), accent.blueF(), 1);
}

// The empty chart a chart without a drawable specification shows.
chart::Chart emptyChart()
{
    return chart::Chart {};
}

} // namespace

// Works on its own copy of the chart. A direction without a domain leaves its axes as they are:
// with x = (10, 20) and no y, the bottom and top axes are fixed to 10 to 20 and the vertical ones
// keep their scale. A chart without axis items comes back unchanged, as no axis is added.
chart::Chart chartApplyingAxisDomains(chart::Chart chart, const std::optional<DataDomain>& x,
    const std::optional<DataDomain>& y)
{
    for (chart::ChartItem& item : chart.items) {
        auto* axis = item.as<chart::AxisItem>();
        if (!axis)
            continue;
        // An axis drawn through the centre from side to side counts as horizontal too; whatever is
        // not one of these three edges takes the y domain.
        const bool horizontal = axis->axisEdge == chart::AxisEdge::bottom || axis->axisEdge == chart::AxisEdge::top
            || axis->axisEdge == chart::AxisEdge::horizontalCenter;
        const auto& domain = horizontal ? x : y;
        if (domain)
            axis->domain = chart::DomainSpec::fixed(domain->first, domain->second);
    }
    return chart;
}

// The order of the steps counts. observeDocument colours the header and title through
// showSelection, setMagnification lays out every child, and reloadChart uses the notices and the
// loader, so these three run last. The shared pointer keeps the chart alive as long as the card;
// the document may go earlier, which is why later methods test m_document first.
CanvasChartView::CanvasChartView(Document& document, std::shared_ptr<DataChart> chart, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
    , m_chart(std::move(chart))
{
    setObjectName(QStringLiteral("CanvasChartView"));
    setAttribute(Qt::WA_StyledBackground);
    // A role of its own: in the canvas's viewport it would take the
    // viewport's (the base colour), and so would the header and the
    // separator, which are coloured through the Window role (a selected
    // header drew its light name on white).
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("CanvasChartHeader"));
    m_header->setAutoFillBackground(true);
    m_title = new EditableLabel(QString::fromStdString(m_chart->name()), m_header);
    m_title->setObjectName(QStringLiteral("CanvasChartTitle"));
    m_title->setAccessibleName(tr("Chart Name"));
    QFont font = m_title->font();
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    // The commit callback and the menu builder are stored functions, not Qt connections that end
    // with the card, so they check through this guarded pointer that the card still exists.
    const QPointer<CanvasChartView> self(this);
    // Presses on the name reach the canvas (select, drag, reveal) until a
    // rename starts.
    m_title->useDoubleClick = false;
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->onCommit = [self](const QString& text) {
        if (!self)
            return;
        // Presses pass through the name again before rename runs, so this holds whether the new
        // name is taken or refused.
        self->m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        self->rename(text);
    };
    m_separator = new QWidget(this);
    m_separator->setAutoFillBackground(true);
    QPalette separatorPalette = m_separator->palette();
    separatorPalette.setColor(QPalette::Window, palette().color(QPalette::Mid));
    m_separator->setPalette(separatorPalette);

    // The chart view and, beside it, the readout strip it gives room to.
    m_plot = new ExplorationChartContainerView(this);
    m_plot->setFocusPolicy(Qt::NoFocus);
    m_chartView = new charts::ChartView(m_plot);
    m_chartView->setObjectName(QStringLiteral("CanvasChartChart"));
    charts::ChartViewCore& core = m_chartView->core();
    core.setDataChangeAnimation(chart::ChartAnimation {300, chart::ChartAnimation::Easing::easeInOut});
    // A load of rows is reported once: exchange clears the flag before chartDrawn is emitted, and
    // later draws of the same rows emit only rendered. For the draw that carries new rows,
    // chartDrawn goes out first and rendered after it.
    connect(&core, &charts::ChartViewCore::renderCompleted, this, [this] {
        // The first draw after rows arrived is the chart with its data.
        if (std::exchange(m_dataRenderPending, false)) {
            m_drawnData = true;
            emit chartDrawn();
        }
        emit rendered();
    });
    // A draw without warnings hides the badge.
    auto* drawWarnings = new charts::ChartDrawWarnings(core, this);
    // The slot uses m_badge, which is created further down, so no chart may be set before the
    // badge exists. The first one is set by reloadChart at the end of the constructor.
    connect(drawWarnings, &charts::ChartDrawWarnings::drawCompleted, this,
        [this](const std::vector<charts::ChartValidationWarning>& warnings) {
            QStringList messages;
            for (const auto& warning : warnings)
                messages << QString::fromStdString(warning.message);
            m_badge->setVisible(!warnings.empty());
            // Messages name items of the stored chart: shown as written, never as markup.
            m_badge->setToolTip(messages.isEmpty() ? QString()
                                                   : QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>")
                                                         .arg(messages.join(QLatin1Char('\n')).toHtmlEscaped()));
        });
    wireReadouts();
    m_chartView->setContextMenuBuilder([self](QMenu* menu, const charts::CachedSelection& selection) {
        return self ? self->datasetFilterMenu(menu, selection) : menu;
    });

    m_plot->setChartView(m_chartView);
    m_gutter = new ExplorationInteractionGutterView(m_plot);
    m_plot->setInteractionGutter(m_gutter);
    // The container has laid the two out again; the overlays follow the chart view.
    connect(m_gutter, &ExplorationInteractionGutterView::placementChanged, this, &CanvasChartView::layoutOverlays);

    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("CanvasChartWarnings"));
    m_badge->setAccessibleName(tr("Chart Warnings"));
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setText(QStringLiteral("⚠"));
    m_badge->setStyleSheet(QStringLiteral("color: #ff9500; font-weight: 600;"));
    m_badge->hide();

    m_specNotice = new QLabel(this);
    m_specNotice->setObjectName(QStringLiteral("CanvasChartSpecificationNotice"));
    m_specNotice->setTextFormat(Qt::PlainText);
    m_specNotice->setWordWrap(true);
    m_specNotice->setAlignment(Qt::AlignCenter);
    m_specNotice->setText(tr("This chart's design can't be read. It is kept as it was saved."));
    m_specNotice->hide();

    m_notice = new ExplorationDataNoticeOverlay(ExplorationDataNoticeOverlay::Style::compact, this);
    connect(m_notice, &ExplorationDataNoticeOverlay::loadAllPointsRequested, this, &CanvasChartView::loadAllPoints);

    // The loader's signals and dataDidLoad share one notice: a new load or arriving rows clear it,
    // a pause or a failure fills it. After a pause, the notice's own request runs loadAllPoints,
    // which leads back to the request the loader has put aside.
    m_loader = new ChartDataLoader(&backgroundPool(), this);
    connect(m_loader, &ChartDataLoader::willLoad, this, [this] { m_notice->showNotice(std::nullopt); });
    connect(m_loader, &ChartDataLoader::didLoad, this, &CanvasChartView::dataDidLoad);
    connect(m_loader, &ChartDataLoader::didPause, this,
        [this](qint64 rows, const ChartDataRequest&) { m_notice->showNotice(ExplorationDataNotice::pointLimit(rows)); });
    // An empty engine text is turned into no text at all, so the notice can tell a failure with a
    // reason from one without.
    connect(m_loader, &ChartDataLoader::didFail, this, [this](const ChartDataRequest&, const QString& engineText) {
        m_notice->showNotice(ExplorationDataNotice::loadFailure(
            engineText.isEmpty() ? std::nullopt : std::optional<QString>(engineText)));
    });

    observeDocument();
    setMagnification(1);
    reloadChart();
}

CanvasChartView::~CanvasChartView()
{
    // Qt ends its own connections with the card, but the rename observer is registered in the
    // shared notification centre and captures this; left there, a later notification would call
    // into a destroyed card.
    NotificationCenter::shared().removeObservers(this);
}

// Called from the constructor, while the document is certain to exist, so it is used here without
// a test. The connections and the layout manager can be exchanged during the document's life; each
// has a follow method that runs once here and again on managersReplaced.
void CanvasChartView::observeDocument()
{
    Document* document = m_document.data();
    NotificationCenter& center = NotificationCenter::shared();
    // Only this document's connections: another open copy of the project
    // holds the same ids, and its charts are not these.
    connect(document, &Document::managersReplaced, this, &CanvasChartView::followConnections);
    followConnections();
    center.addObserver(NotificationNames::renameCanvasElement(), this,
        [this](const Notification& notification) {
            const auto id = notification.value<QString>(QStringLiteral("id"));
            // A view let go (its picture still being taken) is no longer the card's.
            if (id && *id == QString::fromStdString(m_chart->id().toString()) && !m_retired)
                startRenaming();
        },
        document);
    connect(document->itemsManager(), &DocumentItemsManager::itemRenamed, this,
        [this](const Uuid& id, const QString& name) {
            // A name that changes elsewhere does not overwrite what the user is typing; the same
            // test guards the title when the chart itself changes.
            if (id == m_chart->id() && !m_title->isEditing())
                m_title->setText(name);
        });
    connect(document, &Document::selectionManagerChanged, this, &CanvasChartView::showSelection);
    connect(document, &Document::managersReplaced, this, &CanvasChartView::followCanvasFocus);
    followCanvasFocus();
    // Only a change of what the card draws loads the chart again (a rename,
    // a move or an export setting does not).
    m_drawnContent = chartPictureContent(*m_chart);
    connect(m_chart.get(), &DataChart::chartChanged, this, [this] {
        if (!m_title->isEditing())
            m_title->setText(QString::fromStdString(m_chart->name()));
        // The drawn content is compared as text, and equal text ends the matter without a load.
        // The new text is stored before the reload, so a second signal for the same state starts
        // nothing.
        std::string content = chartPictureContent(*m_chart);
        if (content == m_drawnContent)
            return;
        m_drawnContent = std::move(content);
        reloadChart();
    });
    connect(m_chart.get(), &DataChart::plotsAllPointsChanged, this, &CanvasChartView::plotsAllPointsDidChange);
    // A chart that reads an applied query draws its result once it is
    // computed, and again whenever it is computed anew.
    connect(&DynamicFrameContents::of(*document), &DynamicFrameContents::contentDidUpdate, this, [this](const Uuid& id) {
        if (m_chart->dynamicFrameId() == id)
            reloadChart();
    });
}

// Lets go of the former source before taking the current one. Without the disconnect, repeated
// calls on the same object would stack handlers, and one change would load the chart several
// times. With no document or no connections, the card simply follows nothing.
void CanvasChartView::followConnections()
{
    if (m_connectionsSource)
        disconnect(m_connectionsSource, nullptr, this, nullptr);
    CanvasConnections* connections = m_document ? canvasConnections(*m_document) : nullptr;
    m_connectionsSource = connections;
    if (!connections)
        return;
    connect(connections, &CanvasConnections::changed, this, [this](CanvasConnectionChanges changes, const Uuid& id) {
        // Changes that leave the data alone cost no load. The connection is looked up by its id,
        // and one that is not found or belongs to another chart is passed over.
        if (!(changes & CanvasConnectionChange::data) || !m_connectionsSource)
            return;
        const CanvasConnection* connection = m_connectionsSource->connection(id);
        if (connection && connection->dataChartId == m_chart->id())
            reloadChart();
    });
}

// Exchanges the followed layout manager in the same way as followConnections. The header is
// coloured again at the end in every case, because the new manager may hold another focus state
// and none counts as focused.
void CanvasChartView::followCanvasFocus()
{
    if (m_layoutSource)
        disconnect(m_layoutSource, nullptr, this, nullptr);
    m_layoutSource = m_document ? m_document->layoutManager() : nullptr;
    if (m_layoutSource)
        connect(m_layoutSource, &DocumentLayoutManager::isCanvasFirstResponderChanged, this, &CanvasChartView::showSelection);
    showSelection();
}

void CanvasChartView::showSelection()
{
    // The header of a selected chart takes the selection colour, its name
    // the colour that reads on it; while the canvas does not have the
    // focus, the muted selection colour and the usual text colour.
    const bool selected = m_document && m_document->selectionManager().selectedItemIds().count(m_chart->id()) > 0;
    // Selected and focused gives the active highlight with highlighted text; selected without
    // focus gives the inactive highlight with plain window text; unselected gives the window
    // colours whatever the focus.
    const bool focused = !m_layoutSource || m_layoutSource->isCanvasFirstResponder();
    const QPalette colours = palette();
    QPalette header = m_header->palette();
    header.setColor(QPalette::Window,
        !selected ? colours.color(QPalette::Window)
                  : colours.color(focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
    m_header->setPalette(header);
    m_title->setTextColor(colours.color(selected && focused ? QPalette::HighlightedText : QPalette::WindowText));
    m_headerSelected = selected;
    m_headerEmphasized = selected && focused;
}

// The zoom is held between 0.25 and 4: a request for 0.1 becomes 0.25, and the title is then set
// at 2.75 points. The gutter's margin and readout position are multiples of the zoom, so the
// gutter is updated as well, which also clears a readout placed for the old zoom. The layout comes
// last, as it uses the new value.
void CanvasChartView::setMagnification(double magnification)
{
    m_magnification = std::clamp(magnification, 0.25, 4.0);
    QFont font = m_title->font();
    font.setPointSizeF(11 * m_magnification);
    m_title->setFont(font);
    if (QWebEngineView* web = m_chartView->webView())
        web->setZoomFactor(m_magnification);
    if (m_currentChart)
        updateInteractionGutter(interactionOrientation(), *m_currentChart);
    layoutOverlays();
}

void CanvasChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutOverlays();
}

void CanvasChartView::layoutOverlays()
{
    // Sizes grow with the zoom and are rounded to whole pixels: at 1.5 the inset is 15, the badge
    // 24 and its inset 9. The separator stays one pixel high at any zoom. The maxima keep a very
    // narrow or low card from giving its children a negative size.
    const int header = int(std::round(headerHeight * m_magnification));
    const int inset = int(std::round(10 * m_magnification));
    m_header->setGeometry(0, 0, width(), header);
    m_title->setGeometry(inset, 0, std::max(0, width() - 2 * inset), header);
    m_separator->setGeometry(0, header, width(), 1);
    // The container gets its size before its chart frame is read below, since the overlays are
    // placed by that frame. The frame is in the container's coordinates and is shifted by the
    // container's position into the card's.
    m_plot->setGeometry(0, header + 1, width(), std::max(0, height() - header - 1));
    // The overlays lie over the chart view, not over the readout strip.
    const QRect plot = m_plot->chartFrame().translated(m_plot->pos());
    m_notice->setGeometry(plot);
    m_specNotice->setGeometry(plot.adjusted(inset, inset, -inset, -inset));
    const int badge = int(std::round(16 * m_magnification));
    const int badgeInset = int(std::round(6 * m_magnification));
    // Sits in the top right corner of the chart view. QRect's right is the last pixel inside, so
    // for a plot 300 wide starting at 0 and a zoom of 1, the badge starts at 299 - 6 - 16 = 277.
    m_badge->setGeometry(plot.right() - badgeInset - badge, plot.top() + badgeInset, badge, badge);
    // The order of the raises is the stacking order: the data notice ends on top, the
    // specification notice below it and the badge lowest of the three.
    m_badge->raise();
    m_specNotice->raise();
    m_notice->raise();
}

// A stored orientation wins. Otherwise it is inferred from the chart last applied, so the answer
// can change with m_currentChart; with no chart it is vertical.
ExplorationInteractionOrientation CanvasChartView::interactionOrientation() const
{
    if (const auto& stored = m_chart->interactionState().orientation)
        return *stored;
    return m_currentChart ? inferredInteractionOrientation(*m_currentChart) : ExplorationInteractionOrientation::vertical;
}

void CanvasChartView::updateInteractionGutter(ExplorationInteractionOrientation orientation, const chart::Chart& chart)
{
    const ExplorationGutterEdge edge =
        orientation == ExplorationInteractionOrientation::horizontal ? ExplorationGutterEdge::right : ExplorationGutterEdge::top;
    // The strip lies at the right for a horizontal orientation and on top for a vertical one. A
    // readout is removed before the strip changes edge, as its position was measured along the
    // other direction.
    if (m_gutter->edge() != edge) {
        m_gutter->clearReadout();
        m_gutter->setEdge(edge);
    }
    // The page is zoomed by the magnification: its margin and positions are
    // the chart's points times it. The strip keeps its size, so the pills'
    // text stays legible at any zoom.
    const double m = m_magnification;
    // A left margin of 40 points at a zoom of 1.5 becomes 60 here, which lines the strip up with
    // the plot area as the zoomed page shows it.
    m_gutter->setPlotMargin(QMarginsF(chart.margin.left * m, chart.margin.top * m, chart.margin.right * m,
        chart.margin.bottom * m));
    m_gutter->setGutterInset(interactionGutterInset(m_chart->interactionState(), orientation));
    // Cleared even when the edge stayed the same: the margin or the inset may have moved under the
    // old readout.
    m_gutter->clearReadout();
}

// Built anew for each event and not kept, so a readout after a reload describes the data the chart
// core holds then.
ExplorationInteractionReadout::Sources CanvasChartView::readoutSources() const
{
    return ExplorationInteractionReadout::sourcesOf(m_chartView->core().dataSummary(), chartDatasetSchema(*m_chart));
}

// Content with neither a primary nor a secondary part clears the strip; one of them is enough to
// show it. The position comes in the chart's own points and is scaled like the margin: 120 at a
// zoom of 2 is shown at 240.
void CanvasChartView::showReadout(const std::optional<ExplorationInteractionReadout::Content>& content)
{
    if (!content || (!content->primary && !content->secondary)) {
        m_gutter->clearReadout();
        return;
    }
    m_gutter->showReadout(content->primary, content->secondary, content->position * m_magnification);
}

void CanvasChartView::wireReadouts()
{
    namespace Readout = ExplorationInteractionReadout;
    using Interaction = ExplorationChartInteraction;
    charts::ChartViewCore& core = m_chartView->core();
    // The core's signals carry the interaction that caused them, and this test lets through only
    // the one each handler is meant for. Events of a chart's other interactions leave the strip
    // alone.
    const auto isId = [](const std::string& id, Interaction interaction) { return id == pageInteractionId(interaction); };
    // Makes the clearing handler for one interaction. Its auto parameter lets the same code serve
    // the hover, range, point and box signals, which each pass a configuration of another type.
    const auto clearFor = [this, isId](Interaction interaction) {
        return [this, isId, interaction](const auto& configuration) {
            if (isId(configuration.id, interaction))
                m_gutter->clearReadout();
        };
    };
    connect(&core, &charts::ChartViewCore::didHoverPoint, this,
        [this, isId](const chart::PointHoverEvent& event, const chart::PointHoverInteraction& interaction) {
            // Without a current chart the event is dropped, so one that arrives after showEmpty
            // finds nothing to describe.
            if (isId(interaction.id, Interaction::line) && m_currentChart)
                showReadout(Readout::lineContent(event, *m_currentChart, interactionOrientation(), readoutSources()));
        });
    connect(&core, &charts::ChartViewCore::didEndHover, this, clearFor(Interaction::line));
    const auto rangeReadout = [this, isId](const chart::RangeEvent& event, const chart::RangeInteraction& interaction) {
        if (isId(interaction.id, Interaction::rangeSelection) && m_currentChart)
            showReadout(Readout::rangeContent(event, *m_currentChart, interactionOrientation(), readoutSources()));
    };
    // Dragging and letting go show the same readout, so it stays after the release until the range
    // is cleared.
    connect(&core, &charts::ChartViewCore::didDragRange, this, rangeReadout);
    connect(&core, &charts::ChartViewCore::didCommitRange, this, rangeReadout);
    connect(&core, &charts::ChartViewCore::didClearRange, this, clearFor(Interaction::rangeSelection));
    connect(&core, &charts::ChartViewCore::didSelectPoint, this,
        [this, isId](const chart::PointSelectEvent& event, const chart::PointSelectInteraction& interaction) {
            // A commit without a row leaves the readout as it is.
            if (!isId(interaction.id, Interaction::valueSelection) || !m_currentChart || !event.rowIndex)
                return;
            const ExplorationInteractionOrientation orientation = interactionOrientation();
            // The strip runs along x for a vertical orientation and along y for a horizontal one,
            // so only that coordinate is needed. An event without it puts the readout at 0.
            const double position =
                (orientation == ExplorationInteractionOrientation::vertical ? event.pointPixelX : event.pointPixelY)
                    .value_or(0);
            showReadout(Readout::valueContent(*event.rowIndex, event.rowValues, *m_currentChart, orientation, position,
                readoutSources()));
        });
    connect(&core, &charts::ChartViewCore::didClearPointSelection, this, clearFor(Interaction::valueSelection));
    const auto boxReadout = [this, isId](const chart::RectSelectEvent& event, const chart::RectSelectInteraction& interaction) {
        if (isId(interaction.id, Interaction::boxSelection) && m_currentChart)
            showReadout(Readout::boxContent(event, *m_currentChart, interactionOrientation(), readoutSources()));
    };
    connect(&core, &charts::ChartViewCore::didDragRect, this, boxReadout);
    connect(&core, &charts::ChartViewCore::didCommitRect, this, boxReadout);
    connect(&core, &charts::ChartViewCore::didClearRect, this, clearFor(Interaction::boxSelection));
}

// Resetting m_currentChart stops the readouts and the filter menu, and lets the next readable
// chart be shown at once by reloadChart. The pending flag is dropped too; otherwise the draw of
// the empty chart would be reported as chartDrawn.
void CanvasChartView::showEmpty()
{
    m_currentChart.reset();
    m_drawnData = false;
    m_dataRenderPending = false;
    m_chartView->core().setSpec(emptyChart(), std::nullopt);
}

void CanvasChartView::reloadChart()
{
    m_specNotice->hide();
    const auto& text = m_chart->chartSpecJSON();
    if (!text) {
        // Cancelled here and after a failed decode, as rows of an earlier request could otherwise
        // still arrive and draw the former chart over the empty one.
        m_loader->cancel();
        showEmpty();
        return;
    }
    chart::Chart decoded;
    try {
        decoded = chart::Chart::fromMigratingJson(*text);
    } catch (const std::exception&) {
        // The stored text stays as it is: only an edit of the chart replaces it.
        qCWarning(canvasChartLog) << "a chart's specification does not read";
        m_loader->cancel();
        showEmpty();
        m_specNotice->show();
        return;
    }
    // Only a card that shows nothing draws the chart before its rows are there. On any later
    // reload the former picture stays until the new rows are resolved, so the card does not go
    // blank in between.
    if (!m_currentChart)
        applyChart(decoded, std::nullopt);
    // A document that is gone or has no engines leaves the access empty. resolveChartData then
    // decides whether a request can be made; if not, no load starts and the card keeps what it
    // shows.
    Document* document = m_document.data();
    DocumentEngines* engines = document ? documentEngines(*document) : nullptr;
    ChartDataEngineAccess access;
    if (engines) {
        access.engine = engines->engine();
        access.credentials = engines->externalCredentials();
    }
    if (auto request = resolveChartData(decoded, *m_chart, access, m_chart->plotsAllPoints()))
        m_loader->load(std::move(*request));
}

void CanvasChartView::dataDidLoad(const ChartData& data, const ChartDataRequest& request)
{
    m_notice->showNotice(std::nullopt);
    // Without columns there is nothing to resolve: the notice is cleared, but the picture stays as
    // it was.
    if (data.columns.empty())
        return;
    // Built from the chart the rows were requested for, not from the specification as it may read
    // by now, so that rows and chart belong together.
    const chart::ResolveChartQuery query = resolveChartQuery(request.chart, data.columns, m_chart->aggregateState(),
        m_chart->shelfLayout(), std::nullopt);
    const QPointer<CanvasChartView> self(this);
    // The answer comes through a callback, perhaps after the card has gone, hence the guarded
    // pointer and the copies of query and data. No result, or one without a chart, falls back to
    // the query's own chart, so the rows are drawn either way.
    m_chartView->core().resolveChart(query, [self, query, data](std::optional<chart::ResolveChartResult> result) {
        if (!self)
            return;
        // The card's axes read as the tab's do: titled as the stored chart.
        chart::Chart resolved = chartWithAxisTitlesOf(query.chart, result && result->chart ? *result->chart : query.chart);
        // The zoom of a Keep Only filter is laid over the first chart resolved after it and then
        // forgotten, so later reloads use the chart's own domains again.
        if (self->m_pendingZoom) {
            resolved = chartApplyingAxisDomains(std::move(resolved), self->m_pendingZoom->first, self->m_pendingZoom->second);
            self->m_pendingZoom.reset();
        }
        self->applyChart(resolved, std::nullopt, data);
        self->m_dataRenderPending = true;
    });
}

// The interactions are added only to the copy that is drawn. m_currentChart stays free of them, so
// a chart derived from it, such as the zoomed one in keepOnlyInDataset, can be passed in again
// without gathering them twice.
void CanvasChartView::applyChart(const chart::Chart& chart, std::optional<chart::ChartAnimation> animation,
    std::optional<ChartData> data)
{
    // Must come before the orientation is asked for: with none stored, it is inferred from
    // m_currentChart and would otherwise describe the previous chart.
    m_currentChart = chart;
    const ExplorationInteractionOrientation orientation = interactionOrientation();
    updateInteractionGutter(orientation, chart);
    const chart::Chart shown = chartApplyingInteractions(m_chart->interactionState(), orientation, chart, accentColor());
    // An animation passed by the caller wins; without one the chart's own is used, which may be
    // none.
    if (!animation)
        animation = shown.animation;
    if (data) {
        // This QByteArray constructor copies the Arrow bytes, so the core does not depend on how
        // long the ChartData lives.
        m_chartView->core().setSpec(shown,
            QByteArray(reinterpret_cast<const char*>(data->arrowData.data()), qsizetype(data->arrowData.size())),
            data->columnRenames, animation);
    } else {
        m_chartView->core().setSpec(shown, animation);
    }
    // setMagnification passes over a web view that is not there yet, so the zoom is set again
    // after each specification.
    if (QWebEngineView* web = m_chartView->webView())
        web->setZoomFactor(m_magnification);
}

void CanvasChartView::loadAllPoints()
{
    m_notice->showNotice(std::nullopt);
    // The choice is the chart's: saved with it, and its editor and every
    // other view of it load every row too (plotsAllPointsDidChange).
    m_chart->setPlotsAllPoints(true);
}

void CanvasChartView::plotsAllPointsDidChange()
{
    // The flag is part of what the card draws: no second load follows.
    m_drawnContent = chartPictureContent(*m_chart);
    // Turning the choice off starts no load; the rows already drawn stay.
    if (!m_chart->plotsAllPoints())
        return;
    // A load that stopped at the point limit goes on from its own request. That request was made
    // while the flag was still off, so the flag is set in it too, or the load would pause again.
    // With nothing paused, for instance when the choice was made in another view after a finished
    // load, the chart is loaded from the start.
    if (auto paused = m_loader->takePausedRequest()) {
        paused->input.plotsAllPoints = true;
        m_loader->load(std::move(*paused));
    } else {
        reloadChart();
    }
}

void CanvasChartView::takeSnapshot(double width, std::function<void(QImage)> done)
{
    // The page was zoomed for the magnification; the picture is taken at the
    // chart's own scale times the asked width.
    m_chartView->takeSnapshot(width, std::move(done));
}

// Presses on the name arrive here as well, since the label lets them through. QWidget's own
// handler leaves the event unaccepted, so it travels on to the parent and the canvas can select or
// drag.
void CanvasChartView::mousePressEvent(QMouseEvent* event)
{
    emit headerPressed(event->modifiers());
    QWidget::mousePressEvent(event);
}

void CanvasChartView::contextMenuEvent(QContextMenuEvent* event)
{
    // Only the header has the chart's menu; the chart area has its own (the
    // chart view's), and the canvas's card menu never opens under either.
    event->accept();
    if (!m_header->geometry().contains(event->pos()))
        return;
    QMenu* menu = headerMenu(this);
    // popup returns at once, so the menu cannot be deleted here; it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Builds a new menu on each call and leaves showing and deleting it to the caller; the parent is
// only the fallback owner.
QMenu* CanvasChartView::headerMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(tr("Rename"), this, &CanvasChartView::startRenaming);
    menu->addAction(tr("Edit Chart"), this, [this] {
        // After the menu has closed: the tab takes the window's focus.
        QTimer::singleShot(0, this, &CanvasChartView::editChart);
    });
    menu->addSeparator();
    menu->addAction(tr("Delete"), this, &CanvasChartView::deleteChart);
    return menu;
}

// The name normally lets the mouse through, so this is lifted first; otherwise clicks in the open
// field would not reach it. Committing the edit sets it back.
void CanvasChartView::startRenaming()
{
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_title->startEditing();
}

void CanvasChartView::rename(const QString& name)
{
    Document* document = m_document.data();
    if (!document)
        return;
    // The result is an error text or nothing. When the name is refused, the field still shows what
    // was typed, so it is put back to the chart's stored name before the message appears.
    const auto error = document->itemsManager()->renameItem(m_chart->id(), name.toStdString(), &document->undoManager());
    if (!error)
        return;
    m_title->setText(QString::fromStdString(m_chart->name()));
    Alert alert;
    alert.message = QString::fromStdString(*error);
    alert.buttons = {Alert::okTitle()};
    (void)document->services().alert(alert);
}

void CanvasChartView::editChart()
{
    if (Document* document = m_document.data())
        openExplorationTab(*document, *m_chart);
}

void CanvasChartView::openExplorationTab(Document& document, const DataChart& chart)
{
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (!tabs)
        return;
    tabs->openTab(std::make_shared<DocumentTabBarItem>(chart.id(), QString::fromStdString(chart.name()),
                      DocumentItemType::Exploration, FlowSourceLocation::local),
        false);
}

// The card's own shared pointer keeps the chart object valid after its item is deleted, until the
// card goes too.
void CanvasChartView::deleteChart()
{
    if (Document* document = m_document.data())
        document->itemsManager()->deleteItems({m_chart}, true);
}

// Puts the filter entries for a selection in front of the given menu. It hands the menu back
// untouched, even a null one, when there is no chart or document, when the selection is neither a
// range nor a box, or when no filter can be made from it. A menu is created only once there is
// something to put in it.
QMenu* CanvasChartView::datasetFilterMenu(QMenu* menu, const charts::CachedSelection& selection)
{
    if (!m_currentChart || !m_document)
        return menu;
    std::optional<ChartSelectionEvent> event;
    if (const auto* range = selection.event.as<chart::RangeEvent>())
        event = *range;
    else if (const auto* box = selection.event.as<chart::RectSelectEvent>())
        event = *box;
    if (!event)
        return menu;
    // A copy: the series column filled in from the chart serves this filter only, and the stored
    // aggregate state does not change.
    ExplorationAggregateState aggregate = m_chart->aggregateState();
    if (!aggregate.seriesColumn || aggregate.seriesColumn->empty())
        aggregate.seriesColumn = firstSeriesField(*m_currentChart);
    const auto filter =
        datasetFilter(*event, *m_currentChart, interactionOrientation(), aggregate, datasetColumnKinds(chartDatasetSchema(*m_chart)));
    if (!filter)
        return menu;
    const bool readWrite = hasReadWriteConnection(*m_document, m_chart->id());
    if (!menu)
        menu = new QMenu(this);
    // Each entry is inserted before the action that was first. Entries A and B in a menu holding X
    // give A, B, separator, X, in their own order. In an empty menu the null position appends, and
    // no separator is added.
    QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().front();
    for (const DatasetFilterMenuEntry& entry : datasetFilterMenuEntries(*filter, readWrite)) {
        auto* action = new QAction(entry.title, menu);
        action->setEnabled(entry.enabled);
        action->setToolTip(entry.toolTip);
        // The entry is captured by value, because the action is triggered long after the loop's
        // list has gone.
        connect(action, &QAction::triggered, this, [this, entry] {
            if (entry.action == DatasetFilterMenuEntry::Action::keepOnly)
                keepOnlyInDataset(entry);
            else
                removeFromDataset(entry);
        });
        menu->insertAction(before, action);
    }
    if (before)
        menu->insertSeparator(before);
    menu->setToolTipsVisible(true);
    return menu;
}

void CanvasChartView::keepOnlyInDataset(const DatasetFilterMenuEntry& entry)
{
    // Zoomed only when a frame was filtered: with every frame skipped no
    // reload comes that would keep the zoom honest.
    if (!applyDatasetFilter(entry.rules, entry.title))
        return;
    if (m_currentChart && (entry.xDomain || entry.yDomain)) {
        // The filter's reload brings a newly resolved chart without this zoom, so the domains are
        // kept for dataDidLoad. The current chart is animated to the same domains meanwhile, and
        // the new rows then appear on axes that do not jump.
        m_pendingZoom = std::make_pair(entry.xDomain, entry.yDomain);
        applyChart(chartApplyingAxisDomains(*m_currentChart, entry.xDomain, entry.yDomain),
            chart::ChartAnimation {filterZoomMs, chart::ChartAnimation::Easing::easeInOut});
        const QPointer<CanvasChartView> self(this);
        // The selection is cleared only after the time the zoom takes, so it stays visible while
        // the axes move.
        QTimer::singleShot(filterZoomMs, this, [self, entry] {
            if (self)
                self->m_chartView->core().clearInteraction(QString::fromStdString(entry.interactionId));
        });
    }
}

// The selected rows go away, so there is no range to zoom to, and the axes come from the reloaded
// chart.
void CanvasChartView::removeFromDataset(const DatasetFilterMenuEntry& entry)
{
    applyDatasetFilter(entry.rules, entry.title);
}

// Runs in a fixed order: exclusions, filter, animation, message. Returns true as soon as one frame
// was filtered, even if others were skipped: with three frames and one skipped, the alert appears
// and the result is still true.
bool CanvasChartView::applyDatasetFilter(const std::vector<FilterRule>& rules, const QString& actionName)
{
    Document* document = m_document.data();
    if (!document)
        return false;
    QString name = actionName;
    // The entry's title may mark a menu shortcut with an ampersand, which does not belong in an
    // action's name: "&Keep" becomes "Keep".
    name.remove(QLatin1Char('&'));
    // The filtered rows that come back into this chart are its own doing:
    // they arrive without the frame-to-chart transfer animation.
    if (const CanvasConnections* connections = canvasConnections(*document)) {
        // Entered before the filter is applied, since the filtered rows may start to flow back as
        // soon as it is. Read-only connections are passed over, and so is a frame without an
        // existing controller of the expected type, as the cast then gives null.
        for (const CanvasConnection& connection : connections->connections()) {
            if (connection.dataChartId != m_chart->id() || connection.mode != CanvasConnection::Mode::readWrite)
                continue;
            if (auto controller =
                    std::dynamic_pointer_cast<DataFrameController>(document->existingFrameController(connection.dataFrameId)))
                controller->chartAnimationExclusions.insert(m_chart->id());
        }
    }
    // The namespace is needed: inside the class the plain name means this member, which takes
    // other arguments.
    const DatasetFilterOutcome outcome = vorn::applyDatasetFilter(*document, m_chart->id(), rules, name);
    // The data flows back along each filtered connection, chart to frame.
    if (DocumentCanvas* canvas = document->canvas()) {
        // Only connections whose frame is among those actually filtered are animated, so a skipped
        // frame shows no transfer.
        if (const CanvasConnections* connections = canvasConnections(*document)) {
            for (const CanvasConnection& connection : connections->connections())
                if (connection.dataChartId == m_chart->id()
                    && std::find(outcome.filteredFrames.begin(), outcome.filteredFrames.end(), connection.dataFrameId)
                        != outcome.filteredFrames.end())
                    canvas->animateConnectionTransfer(connection.id, DocumentCanvas::TransferDirection::chartToFrame);
        }
    }
    if (!outcome.skippedFrameNames.empty()) {
        Alert alert;
        alert.message = tr("Some frames were not filtered");
        alert.informativeText = skippedFramesMessage(outcome.skippedFrameNames);
        alert.buttons = {Alert::okTitle()};
        (void)document->services().alert(alert);
    }
    return !outcome.filteredFrames.empty();
}

} // namespace vorn
