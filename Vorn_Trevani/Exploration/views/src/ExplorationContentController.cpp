/*
 * Keeps one chart view in step with one exploration. Edits go through m_commit, whose chartPushed
 * signal leads to the slot that picks the smallest update for the page: a patch, one item, a chart
 * with kept or new rows, or a fresh load. m_keptRowsPush and m_pendingData carry that choice from
 * the committing call to the slot and are set only while the call runs. Whole charts pass through
 * chartForView, which adds or strips the interactions. Selection events from the view come back to
 * fill the gutter's readout or start a zoom.
 */
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"

#include "ChartPreviewQueue.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Controls/KeyboardKey.h"
#include "VornTrevani/Exploration/ChartDataLoad.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationInteractionReadout.h"
#include "VornTrevani/ExplorationViews/ExplorationAxisCommands.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"

#include <ChartSpec/Themes/ChartTheme.h>
#include <ChartSpec/Themes/ChartThemes.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QTimer>

namespace vorn {

using namespace chart;

// The exploration is shared and stays alive as long as the controller holds it. The document and
// the view are only pointed to, not owned, which is why the methods test those pointers before
// use.
ExplorationContentController::ExplorationContentController(Document& document, std::shared_ptr<DataChart> exploration,
    ChartViewCore& chartView, QObject* parent)
    : ExplorationChartOutlet(parent)
    , m_document(&document)
    , m_exploration(std::move(exploration))
    , m_chartView(&chartView)
{
    m_commit = new ExplorationChartCommit(*m_exploration, ObservableUndoManager::forScope(m_exploration.get()), this);
    // Previews take the same way through chartForView as committed charts, so what a drag shows
    // has the same interactions as the result.
    m_previews = new ChartPreviewQueue(chartView, [this](const Chart& chart) { return chartForView(chart); }, this);
    // Each role is made after the roles it calls: the shelf editor asks the
    // loading for the source's facts, the axis commands hydrate the shelves,
    // the item edits hand a pasted picture to the insertion.
    m_loading = new ExplorationChartLoading(*this, *m_commit, m_exploration, document, chartView);
    m_shelves = new ExplorationShelfEditor(*this, *m_commit, *m_loading, document, chartView);
    m_axes = new ExplorationAxisCommands(*this, *m_commit, *m_shelves, chartView);
    m_insertion = new ExplorationElementInsertion(*this, *m_commit, document, chartView);
    m_items = new ExplorationItemEdits(*this, *m_commit, *m_previews, *m_insertion, document, chartView);

    connect(m_commit, &ExplorationChartCommit::chartPushed, this, &ExplorationContentController::chartPushed);
    connect(m_items, &ExplorationItemEdits::themeChangedWithoutCommit, this,
        &ExplorationContentController::liveChartChanged);
    connect(m_commit, &ExplorationChartCommit::commitRefused, this, &ExplorationContentController::editRefused);
    // A rename retitles the chart the page holds: drawn with the rows it has.
    connect(m_exploration.get(), &DocumentItem::nameChanged, this, [this] {
        // Empty options still make the optional set, so chartPushed takes the branch that keeps
        // the rows. It finds neither patch nor item and sends the whole chart. Left unset, a
        // pushed rename would fall through to loading the rows again.
        m_keptRowsPush = PushOptions {};
        m_commit->followRename();
        m_keptRowsPush.reset();
    });
    connect(m_loading, &ExplorationChartLoading::editRefused, this, &ExplorationContentController::editRefused);
    wireInteractionEvents();
}

ExplorationContentController::~ExplorationContentController()
{
    // The loads go first: their pending edits are told false while the shelf
    // editor that keeps them in flight still exists; then the resolutions.
    // The views hear nothing more from a controller that is going.
    blockSignals(true);
    delete m_loading;
    m_loading = nullptr;
    delete m_shelves;
    m_shelves = nullptr;
}

ChartTheme ExplorationContentController::theme() const
{
    return ChartThemeRegistry::theme(m_exploration->themeId());
}

// For changes that need no new rows, such as a zoom. The options wait in m_keptRowsPush while
// commitChart runs, where chartPushed finds them. The reset afterwards keeps a later undo from
// being taken for this kind of edit, and also drops options left over when the commit was refused.
// Without states from the caller, the ones m_commit holds are used.
bool ExplorationContentController::commitChartKeepingRows(const Chart& chart, const QString& actionName, PushOptions push,
    const ExplorationChartStates* states)
{
    m_keptRowsPush = std::move(push);
    const bool committed = m_commit->commitChart(chart, states ? *states : m_commit->itemStates(), actionName);
    m_keptRowsPush.reset();
    return committed;
}

// The counterpart for an edit whose rows are already at hand. They wait in m_pendingData for
// chartPushed, which would otherwise load them once more. They are let go right after the commit,
// so they cannot be paired with a later chart.
void ExplorationContentController::commitWithRows(const Chart& chart, const ExplorationChartStates& states,
    const QString& actionName, std::shared_ptr<const ChartData> rows, Completion completion)
{
    m_pendingData = std::move(rows);
    m_commit->commitChart(chart, states, actionName, completion);
    m_pendingData.reset();
}

// Tries the ways to the page from the least work to the most. Kept rows are tested before pending
// ones, and a load is the last resort. Listeners hear of the new live chart in each case, even
// when there is no view.
void ExplorationContentController::chartPushed(const Chart& chart)
{
    // A preview still waiting would be drawn over what was just committed.
    m_previews->drop();
    emit liveChartChanged();
    if (!m_chartView)
        return;
    // A part alone reaches the page only when the page holds the last chart
    // it was sent: a whole chart still waiting or on its way would be drawn
    // over it, without the change.
    const bool pageIsCurrent =
        m_chartView->isPageReady() && !m_chartView->pendingSpec() && !m_chartView->isDispatchInFlight();
    if (m_keptRowsPush) {
        PushOptions& push = *m_keptRowsPush;
        if (pageIsCurrent && push.patch) {
            // The page already shows the value (a drag's previews), or one
            // property changed: the patch reaches the page, and the chart is
            // recorded as applied without a new mount.
            m_chartView->applyPatches({*push.patch});
            // Recorded in the form showChart would have sent, interactions included, so the record
            // matches what a whole chart would have left there.
            m_chartView->noteAppliedSpec(chartForView(chart));
            return;
        }
        if (pageIsCurrent && push.insertedItem) {
            // Only the new item goes to the page, which keeps everything else.
            m_chartView->addItem(*push.insertedItem);
            m_chartView->noteAppliedSpec(chartForView(chart));
            return;
        }
        // Also the way out for a patch or an item that could not go alone: the whole chart already
        // contains the change. The exchange empties the stored animation, so it is used once.
        showChart(chart, std::exchange(push.animation, std::nullopt)); // the page keeps the rows it has
        return;
    }
    if (m_pendingData) {
        showChart(chart, *m_pendingData);
        return;
    }
    // An undo or redo put an earlier chart back: its rows are loaded again.
    m_loading->loadChart(chart, m_commit->itemStates(), ChartDataRequest::Purpose::fillTable, {}, {});
}

void ExplorationContentController::setEditingMode(bool editing)
{
    if (m_editingMode == editing)
        return;
    m_editingMode = editing;
    // The view is told before the chart is shown again, because chartForView also asks it whether
    // it is editing. A view still in editing would get the chart without its interactions when
    // data mode returns.
    if (m_chartView)
        m_chartView->setEditing(editing);
    if (m_gutter) {
        m_gutter->clearReadout();
        m_gutter->setVisible(!editing);
    }
    // Editing shows the chart without its interactions; data mode brings
    // them back. The page keeps its rows.
    if (const auto& live = m_commit->liveChart())
        showChartAtOnce(*live);
}


// ---------------------------------------------------------------- interactions

namespace {

// The highlight may be held in another colour model, so it is turned into RGB before its parts are
// read as fractions from 0 to 1. Alpha is fixed at 1: a channel of 51 becomes 0.2, whatever the
// highlight's own opacity.
Color accentColor()
{
    const QColor accent = QGuiApplication::palette().color(QPalette::Highlight).toRgb();
    return Color::srgb(accent.redF(), accent.greenF(), accent.blueF(), 1);
}

std::string_view idOf(ExplorationChartInteraction interaction)
{
    return pageInteractionId(interaction);
}

} // namespace

// A stored orientation wins, then the one inferred from the live chart, and vertical when there is
// no chart yet. The gutter's edge, the readouts and the zoom all ask here, so they agree with each
// other.
ExplorationInteractionOrientation ExplorationContentController::effectiveInteractionOrientation() const
{
    if (const auto& stored = m_exploration->interactionState().orientation)
        return *stored;
    if (const auto& live = m_commit->liveChart())
        return inferredInteractionOrientation(*live);
    return ExplorationInteractionOrientation::vertical;
}

double ExplorationContentController::interactionGutterInset() const
{
    // The namespace is needed: inside the class the bare name finds this member, which takes no
    // arguments, and not the free function.
    return vorn::interactionGutterInset(m_exploration->interactionState(), effectiveInteractionOrientation());
}

Chart ExplorationContentController::chartWithInteractions(const Chart& chart) const
{
    // The orientation of the chart being shown (a type change infers anew).
    const auto& stored = m_exploration->interactionState().orientation;
    // effectiveInteractionOrientation would infer from the live chart, and a preview can differ
    // from that one. The argument of value_or is evaluated first, so the inference runs even when
    // a stored orientation wins.
    const ExplorationInteractionOrientation orientation = stored.value_or(inferredInteractionOrientation(chart));
    return chartApplyingInteractions(m_exploration->interactionState(), orientation, chart, accentColor());
}

// Either flag, the controller's or the view's, is enough to strip the interactions. The result is
// a separate chart, so what is added or removed for the page does not get into the committed one.
Chart ExplorationContentController::chartForView(const Chart& chart) const
{
    if (!m_editingMode && !(m_chartView && m_chartView->isEditing()))
        return chartWithInteractions(chart);
    Chart plain = chart;
    plain.interactions.clear();
    return plain;
}

// Expects the chart as it was sent to the page, so that the gutter lines up with the margins in
// use there. Without a gutter the legends' setting is left alone too.
void ExplorationContentController::placeGutter(const Chart& shown)
{
    if (!m_gutter)
        return;
    m_gutter->setPlotMargin(QMarginsF(shown.margin.left, shown.margin.top, shown.margin.right, shown.margin.bottom));
    // While editing the inset is 0, which also makes the legend test below false, whatever the
    // orientation.
    const double inset = m_editingMode ? 0 : interactionGutterInset();
    m_gutter->setGutterInset(inset);
    // The readout's strip on the right takes the chart's right side: the
    // legends lie under the plot, which keeps the rest of the width.
    if (m_chartView)
        m_chartView->setLegendsInRows(
            inset > 0 && effectiveInteractionOrientation() == ExplorationInteractionOrientation::horizontal);
}




// Null detaches the readouts, and the other methods check for it. A new gutter gets its visibility
// and edge at once, while its margin and inset come from placeGutter with the next chart shown.
void ExplorationContentController::setInteractionGutter(ExplorationInteractionGutterView* gutter)
{
    m_gutter = gutter;
    if (!m_gutter)
        return;
    m_gutter->setVisible(!m_editingMode);
    updateInteractionControls();
}

void ExplorationContentController::updateInteractionControls()
{
    emit interactionControlsChanged();
    if (!m_gutter)
        return;
    const ExplorationGutterEdge edge = effectiveInteractionOrientation() == ExplorationInteractionOrientation::horizontal
        ? ExplorationGutterEdge::right
        : ExplorationGutterEdge::top;
    // A readout is placed along the edge it was made for, so it is dropped when the edge changes.
    // With the edge unchanged it stays.
    if (m_gutter->edge() != edge) {
        m_gutter->setEdge(edge);
        m_gutter->clearReadout();
    }
}

// Switches, orientation and shortcuts all change the state through here. A state equal to the
// present one only refreshes the controls: the chart is not drawn again and the document does not
// count as changed.
void ExplorationContentController::interactionStateEdited(const ExplorationInteractionState& state, bool clearReadout)
{
    if (state == m_exploration->interactionState()) {
        updateInteractionControls();
        return;
    }
    // The item tells every view of the chart (the canvas's too) that it changed.
    m_exploration->setInteractionState(state);
    if (clearReadout && m_gutter)
        m_gutter->clearReadout();
    updateInteractionControls();
    if (const auto& live = m_commit->liveChart())
        showChartAtOnce(*live); // at once, without animation
    // This edit does not pass through m_commit, so the document is told of the change here.
    if (m_document)
        m_document->updateChangeCount(Document::ChangeKind::done);
}

void ExplorationContentController::setInteraction(ExplorationChartInteraction interaction, bool enabled)
{
    interactionStateEdited(m_exploration->interactionState().setting(interaction, enabled), true);
}

void ExplorationContentController::setInteractionOrientation(ExplorationInteractionOrientation orientation)
{
    ExplorationInteractionState state = m_exploration->interactionState();
    state.orientation = orientation;
    // The readout is not cleared outright; updateInteractionControls does that if the gutter has
    // to move to another edge.
    interactionStateEdited(state, false);
}

// True means the key was used. Shortcuts work only in data mode, and either editing flag turns
// them off. Control, Alt and Meta leave the key to others, while Shift is let through.
bool ExplorationContentController::handleInteractionShortcut(const QKeyEvent& event)
{
    if (m_editingMode || !m_chartView || m_chartView->isEditing())
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    std::optional<ExplorationChartInteraction> interaction;
    switch (keyboardKey(event.key(), event.modifiers())) {
    case KeyboardKey::l: interaction = ExplorationChartInteraction::line; break;
    case KeyboardKey::r: interaction = ExplorationChartInteraction::rangeSelection; break;
    case KeyboardKey::b: interaction = ExplorationChartInteraction::boxSelection; break;
    case KeyboardKey::p: interaction = ExplorationChartInteraction::valueSelection; break;
    default: return false;
    }
    interactionStateEdited(m_exploration->interactionState().toggling(*interaction), true);
    return true;
}

namespace {

ExplorationInteractionReadout::Sources readoutSourcesOf(const ChartViewCore* view, const ExplorationChartLoading& loading)
{
    // Static, so that a reference to the empty summary stays valid after the function has
    // returned.
    static const std::optional<charts::ChartDataSummary> noSummary;
    return ExplorationInteractionReadout::sourcesOf(view ? view->dataSummary() : noSummary, loading.sourceColumns());
}

void showReadoutIn(ExplorationInteractionGutterView* gutter,
    const std::optional<ExplorationInteractionReadout::Content>& content)
{
    if (!gutter)
        return;
    // Content with neither part counts as no content, so the strip is cleared and does not keep
    // older values.
    if (!content || (!content->primary && !content->secondary)) {
        gutter->clearReadout();
        return;
    }
    gutter->showReadout(content->primary, content->secondary, content->position);
}

} // namespace

// Each handler compares ids first, so that one interaction's events do not overwrite or clear the
// readout of another. The live chart is asked for at the time of the event, since it can be
// replaced in between; without one the readout is cleared. The local helpers are captured by copy
// because the connections outlast this call.
void ExplorationContentController::wireInteractionEvents()
{
    ChartViewCore* core = m_chartView;
    namespace Readout = ExplorationInteractionReadout;
    using Interaction = ExplorationChartInteraction;
    // What every readout reads, and where it goes.
    auto sources = [this] { return readoutSourcesOf(m_chartView, *m_loading); };
    auto show = [this](const std::optional<Readout::Content>& content) { showReadoutIn(m_gutter, content); };
    auto clearFor = [this](Interaction interaction) {
        // Generic, because the clearing signals carry different configuration types; all it needs
        // of them is an id.
        return [this, interaction](const auto& configuration) {
            if (configuration.id == idOf(interaction) && m_gutter)
                m_gutter->clearReadout();
        };
    };
    connect(core, &ChartViewCore::didHoverPoint, this,
        [this, sources, show](const PointHoverEvent& event, const PointHoverInteraction& interaction) {
            if (interaction.id != idOf(Interaction::line))
                return;
            const auto& live = m_commit->liveChart();
            show(live ? Readout::lineContent(event, *live, effectiveInteractionOrientation(), sources()) : std::nullopt);
        });
    connect(core, &ChartViewCore::didEndHover, this, clearFor(Interaction::line));
    // Serves both the drag and its end. The result says whether the event belonged to this
    // interaction, and only then may the commit handler go on to a zoom. The drag connection
    // ignores it.
    auto rangeReadout = [this, sources, show](const RangeEvent& event, const RangeInteraction& interaction) {
        if (interaction.id != idOf(Interaction::rangeSelection))
            return false;
        const auto& live = m_commit->liveChart();
        show(live ? Readout::rangeContent(event, *live, effectiveInteractionOrientation(), sources()) : std::nullopt);
        return true;
    };
    connect(core, &ChartViewCore::didDragRange, this, rangeReadout);
    connect(core, &ChartViewCore::didCommitRange, this,
        [this, rangeReadout](const RangeEvent& event, const RangeInteraction& interaction) {
            if (rangeReadout(event, interaction))
                zoomIfOptionHeld(InteractionEvent {event});
        });
    connect(core, &ChartViewCore::didClearRange, this, clearFor(Interaction::rangeSelection));
    connect(core, &ChartViewCore::didSelectPoint, this,
        [this, sources, show](const PointSelectEvent& event, const PointSelectInteraction& interaction) {
            if (interaction.id != idOf(Interaction::valueSelection) || !event.rowIndex)
                return;
            const auto& live = m_commit->liveChart();
            const ExplorationInteractionOrientation orientation = effectiveInteractionOrientation();
            // The readout is placed by x when the orientation is vertical and by y when it is
            // horizontal. A point without that pixel value is placed at 0.
            const double position = (orientation == ExplorationInteractionOrientation::vertical ? event.pointPixelX
                                                                                                : event.pointPixelY)
                                        .value_or(0);
            show(live ? Readout::valueContent(*event.rowIndex, event.rowValues, *live, orientation, position, sources())
                      : std::nullopt);
        });
    connect(core, &ChartViewCore::didClearPointSelection, this, clearFor(Interaction::valueSelection));
    auto boxReadout = [this, sources, show](const RectSelectEvent& event, const RectSelectInteraction& interaction) {
        if (interaction.id != idOf(Interaction::boxSelection))
            return false;
        const auto& live = m_commit->liveChart();
        show(live ? Readout::boxContent(event, *live, effectiveInteractionOrientation(), sources()) : std::nullopt);
        return true;
    };
    connect(core, &ChartViewCore::didDragRect, this, boxReadout);
    connect(core, &ChartViewCore::didCommitRect, this,
        [this, boxReadout](const RectSelectEvent& event, const RectSelectInteraction& interaction) {
            if (boxReadout(event, interaction))
                zoomIfOptionHeld(InteractionEvent {event});
        });
    connect(core, &ChartViewCore::didClearRect, this, clearFor(Interaction::boxSelection));
}

// Zooming is an edit of the chart, committed under its own action name. Nothing is committed
// without a live chart or when zoomingTo gives no result.
void ExplorationContentController::applyZoom(const ZoomTarget& target)
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    const auto zoomed = zoomingTo(*live, target);
    if (!zoomed)
        return;
    // Patch and inserted item are empty, so chartPushed sends the whole chart with the zoom's
    // animation and the page keeps its rows.
    commitChartKeepingRows(*zoomed, tr("Zoom"), {std::nullopt, std::nullopt, zoomAnimation()});
    // The selection stays drawn while the axes move, then goes.
    QPointer<ExplorationContentController> guard(this);
    // The id is copied into the timer's function, because the target is a reference that may be
    // gone when the timer fires. The view is tested again then, for the same reason.
    QTimer::singleShot(int(zoomAnimation().durationMs), this, [guard, id = QString::fromStdString(target.interactionId)] {
        if (guard && guard->m_chartView)
            guard->m_chartView->clearInteraction(id);
    });
}

void ExplorationContentController::zoomIfOptionHeld(const InteractionEvent& event)
{
    // Asks for the keys held at this moment and not those of the last event Qt handled, as the
    // selection is reported by the page. Only the Alt bit is tested, so other modifiers may be
    // down too.
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier))
        return;
    if (const auto target = zoomTarget(event, effectiveInteractionOrientation()))
        applyZoom(*target);
}

// Hands back the menu it was given, null included, and adds to it only when the selection yields a
// zoom target. The action keeps its own copy of that target.
QMenu* ExplorationContentController::selectionContextMenu(QMenu* menu, const charts::CachedSelection& selection)
{
    const auto target = menu ? zoomTarget(selection.event, effectiveInteractionOrientation()) : std::nullopt;
    if (!target)
        return menu;
    auto* zoom = new QAction(tr("Zoom to Selection"), menu);
    zoom->setObjectName(QStringLiteral("ZoomToSelection"));
    zoom->setToolTip(tr("Hold the Alt key to set the range and zoom"));
    QPointer<ExplorationContentController> guard(this);
    connect(zoom, &QAction::triggered, this, [guard, zoomTo = *target] {
        if (guard)
            guard->applyZoom(zoomTo);
    });
    // Entries A and B become Zoom, separator, A, B. In an empty menu there is no first action, and
    // Qt appends when given null, so the order still holds.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    menu->insertAction(first, zoom);
    menu->insertSeparator(first);
    return menu;
}


void ExplorationContentController::waitForPageIfNeeded()
{
    if (!m_chartView || m_waitingForPage || m_chartView->isRendererReady())
        return;
    // Set before asking the view, so that an answer given at once would still find a wait to end.
    // The flag also keeps several charts shown during the wait from announcing it more than once.
    m_waitingForPage = true;
    emit pageWaitChanged(true);
    // Ready, or never (a page that failed to load says so itself).
    m_chartView->whenRendererReady([guard = QPointer<ExplorationContentController>(this)](bool) {
        if (!guard || !guard->m_waitingForPage)
            return;
        guard->m_waitingForPage = false;
        emit guard->pageWaitChanged(false);
    });
}

void ExplorationContentController::showChart(const Chart& chart, std::optional<ChartAnimation> animation)
{
    if (!m_chartView)
        return;
    const Chart shown = chartForView(chart);
    // Without an animation the argument is left out altogether, which is a different request from
    // the empty optional that showChartAtOnce passes.
    if (animation)
        m_chartView->setSpec(shown, animation);
    else
        m_chartView->setSpec(shown);
    placeGutter(shown);
    waitForPageIfNeeded();
}

void ExplorationContentController::showChartAtOnce(const Chart& chart)
{
    if (!m_chartView)
        return;
    const Chart shown = chartForView(chart);
    // The empty optional explicitly asks for no animation. No rows are passed, so the page goes on
    // with those it has.
    m_chartView->setSpec(shown, std::optional<ChartAnimation>());
    placeGutter(shown);
    waitForPageIfNeeded();
}

void ExplorationContentController::showChart(const Chart& chart, const ChartData& data)
{
    if (!m_chartView)
        return;
    const Chart shown = chartForView(chart);
    // QByteArray copies the bytes here, so the view does not depend on the lifetime of the rows,
    // which commitWithRows releases soon after.
    m_chartView->setSpec(shown,
        QByteArray(reinterpret_cast<const char*>(data.arrowData.data()), static_cast<qsizetype>(data.arrowData.size())),
        data.columnRenames);
    placeGutter(shown);
    waitForPageIfNeeded();
    // Every hand-over of rows, a reload's as well as an edit's, waits for
    // the page's summary of them.
    emit chartDataHandedToView();
}

} // namespace vorn
