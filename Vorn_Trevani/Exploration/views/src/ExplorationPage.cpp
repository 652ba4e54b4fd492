/*
 * Builds one chart tab: a sidebar beside a chart area that has a toolbar above and a query pane
 * below, plus shelves and inspector panels that stand outside the page. A gesture in a view
 * becomes a signal or callback that calls the controller's editors; they signal back, and
 * showShelves, showColumns, reloadStructure and showChartUnlessCovered redraw from the live chart
 * and the loading state. The sidebar's scope switches between shelves and element editing, which
 * also changes what keys and right-clicks do. Views are built first, then the controller, then the
 * wiring; teardown deletes the controller before the chart view.
 */
#include "VornTrevani/ExplorationViews/ExplorationPage.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Exploration/ExplorationElementSelection.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/Exploration/CategoryScroll.h"
#include "VornTrevani/Exploration/ChartAreaLayers.h"
#include "VornTrevani/Exploration/ChartTabQuery.h"
#include "VornTrevani/Exploration/ExplorationElementCommands.h"
#include "VornTrevani/Exploration/ShelfLayoutEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationCanvasHeader.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentDivider.h"
#include "VornTrevani/ExplorationViews/ExplorationEditingEventRouter.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterPopover.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPreviewOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationChartDropOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationElementDropOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationChartWarningPill.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationAxisCommands.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationEmptyChartHint.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "ExplorationPanelDelegate.h"
#include "VornTrevani/ExplorationViews/ExplorationItemContextMenu.h"
#include "VornTrevani/Exploration/DatasetRelink.h"
#include "VornTrevani/ExplorationViews/EncodingChannelPopover.h"
#include "VornTrevani/ExplorationViews/ExplorationAssistantChart.h"
#include "VornTrevani/ExplorationViews/ExplorationEncodingController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoadingIndicator.h"
#include "VornTrevani/Exploration/ShelvesDisplay.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"

#include "VornCharts/ChartDrawWarnings.h"
#include "VornCharts/Views/ChartChromeViews.h"
#include "VornCharts/Views/ChartView.h"

#include "VornTrevani/Exploration/ChartItemKeyCommand.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QFileDialog>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>
#include <QTimer>
#include <QWheelEvent>

namespace vorn {

namespace {

// The plot area's margins of the drawn chart (none without a chart), as the
// overlays over the chart view take them.
QMarginsF plotMargins(const std::optional<chart::Chart>& live)
{
    const chart::EdgeInsets margin = live ? live->margin : chart::EdgeInsets {};
    return QMarginsF(margin.left, margin.top, margin.right, margin.bottom);
}

} // namespace

// The order of the calls below is a chain of dependencies, because each step uses pointers that
// earlier steps set. Moving a step up can make it dereference a member that is not there yet.
ExplorationPage::ExplorationPage(Document& document, std::shared_ptr<DataChart> exploration, QWidget* parent)
    : QWidget(parent)
    , m_exploration(std::move(exploration))
    , m_document(&document)
{
    // The views come first: makeController needs the chart view's core and hands its panel
    // delegate to the inspector, and the wiring after it connects the two sides.
    buildLayout(document);
    makeController(document);
    wireLoading();
    wireShelves();
    // Must run before wireColumns, which uses m_encodings as a receiver, and before showShelves,
    // which reads the encoding attributes from it without a null check.
    wireEncodings(document);
    wireColumns(document);
    wireToolbar();
    wireInteractions();
    wireDrawWarnings();
    wireQueryPane(document);
    wireFilters();
    wireCanvasHeader(document);
    wireStructure();
    wireElementInsertion();
    // The signals wired above report later changes only, so the state that already exists is
    // pulled into the views once by hand, from here on.
    showColumns();
    showShelves();
    reloadStructure();
    m_notice->showNotice(m_controller->loading().notice());
    showChartUnlessCovered();
    // Comes last so that whatever the reload signals meets handlers that are connected and views
    // that already show a first state.
    m_controller->loading().reloadLiveChart();
}

void ExplorationPage::buildLayout(Document& document)
{
    setObjectName(QStringLiteral("ExplorationPage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    // Neither side can be dragged shut. With the minimum widths below, 220 for the sidebar and 320
    // for the content, the splitter needs at least 540 pixels plus its handle.
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    m_sidebar = new ExplorationSidebar(m_splitter);
    // The sidebar's limits; the user's dragging moves within them.
    m_sidebar->setMinimumWidth(220);
    m_sidebar->setMaximumWidth(600);
    m_columns = m_sidebar->columnsView();
    m_structure = m_sidebar->structureView();
    auto* content = new QWidget(m_splitter);
    content->setMinimumWidth(320);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_toolbar = new ExplorationContentToolbar(content);
    m_container = new ExplorationChartContainerView(content);
    contentLayout->addWidget(m_toolbar);
    // Keeps the chart from being squeezed below this height when the bottom pane shares the space
    // with it.
    m_container->setMinimumHeight(explorationBottomPaneMinimumChartHeight);
    // Each chart tab has a bottom pane of its own: the toggles of one tab
    // never open or close another's.
    const QString paneId = QStringLiteral("ExplorationContentBottomPane.") + QString::fromStdString(m_exploration->id().toString());
    m_queryPanel = new ExplorationQueryPanel(document, m_exploration);
    // The divider and the split view get the same paneId, so the divider's requests and the
    // split's stored state concern the same pane. Change the id in one place only and the two no
    // longer match.
    m_divider = new ExplorationContentDivider(paneId, false);
    m_bottomSplit = new CollapsibleSplitView(explorationBottomPaneOptions(paneId), m_container, m_queryPanel, m_divider, content);
    contentLayout->addWidget(m_bottomSplit, 1);
    // The chart view and its overlays are all created inside m_container. The drop code later maps
    // points from an overlay to the chart view by way of that container, so they must stay within
    // it.
    m_chartView = new charts::ChartView(m_container);
    m_container->setChartView(m_chartView);
    m_gutter = new ExplorationInteractionGutterView(m_container);
    m_container->setInteractionGutter(m_gutter);
    m_dropOverlay = new ExplorationChartDropOverlay(m_container);
    m_container->addLayer(m_dropOverlay);
    m_elementOverlay = new ExplorationElementDropOverlay(m_container);
    m_container->addLayer(m_elementOverlay);
    m_notice = new ExplorationDataNoticeOverlay(ExplorationDataNoticeOverlay::Style::standard, m_container);
    m_container->addLayer(m_notice);
    m_warningPill = new ExplorationChartWarningPill;
    m_container->addCornerView(m_warningPill);
    m_emptyHint = new ExplorationEmptyChartHint(m_container);
    m_container->addLayer(m_emptyHint);
    m_loading = new ExplorationChartLoadingIndicator(m_container);
    m_container->addLayer(m_loading);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(content);
    // Index 1 is the content: when the window grows, the extra width goes to the chart and the
    // sidebar keeps its size.
    m_splitter->setStretchFactor(1, 1);
    // A starting proportion, not a fixed layout: if the splitter is not 1080 pixels wide, Qt
    // spreads the difference by the relative sizes, within the width limits set above. A restored
    // state replaces it below.
    m_splitter->setSizes({280, 800});
    // The sidebar's width is remembered per chart.
    if (const auto key = explorationSplitterSettingsKey(m_exploration->id(), QCoreApplication::arguments())) {
        // An empty value means nothing was stored for this chart yet, so the sizes set above
        // stand. The restore has to follow setSizes, which would otherwise overwrite the
        // remembered width.
        const QByteArray saved = QSettings().value(*key).toByteArray();
        if (!saved.isEmpty())
            m_splitter->restoreState(saved);
        // The lambda takes its own copy of the key because the optional ends with this if block,
        // while the connection lasts as long as the page. The state is written at each move of the
        // handle, so nothing has to be saved on closing.
        connect(m_splitter, &QSplitter::splitterMoved, this,
            [this, key = *key] { QSettings().setValue(key, m_splitter->saveState()); });
    }

    // The shelves and the inspector get no parent here, since they are shown outside the page. The
    // page still ends their lives in its destructor, and holds them through guarded pointers that
    // turn null if something else deletes them first. The event filter brings their unused keys
    // back to the page.
    m_shelves = new ExplorationShelvesView;
    m_shelves->installEventFilter(this);
    m_inspector = new ExplorationInspectorView;
    m_inspector->installEventFilter(this);
    m_inspector->setOverrideWidget(m_shelves); // the sidebar starts in Columns
}

// Creates the controller for the tab's chart and the delegate through which the inspector's panels
// edit it. The delegate borrows the controller's own commit, preview and item objects, so it has
// the controller as its parent and goes with it.
void ExplorationPage::makeController(Document& document)
{
    m_controller = new ExplorationContentController(document, m_exploration, m_chartView->core(), this);
    m_controller->chartCommit().openForEditing();
    auto* panelDelegate = new ExplorationPanelDelegate(m_controller->chartCommit(), m_controller->previews(),
        m_controller->items(), document, m_chartView->core(),
        [this](const QString& column) {
            m_sidebar->setSelectedScope(ExplorationSidebarScope::columns);
            m_columns->revealColumn(column.toStdString());
        },
        m_controller);
    // After the current turn: the panel asking may be the one shown again.
    panelDelegate->setRefreshInspector([self = QPointer<ExplorationPage>(this)] {
        QTimer::singleShot(0, self, [self] {
            // The page may be gone when the timer fires, so the guard is tested again here.
            // m_selection is tested too, since it is created only later, in wireStructure.
            if (self && self->m_selection)
                self->m_selection->refreshInspector();
        });
    });
    m_inspector->setPanelDelegate(panelDelegate);
}

// Connects what the loading and the shelf editor report to the views that depend on it. Missing
// columns alter only the shelves, whereas a change of source columns alters both the sidebar's
// list and the shelves.
void ExplorationPage::wireLoading()
{
    ExplorationChartLoading& loading = m_controller->loading();
    connect(&m_controller->shelves(), &ExplorationShelfEditor::shelvesChanged, this, &ExplorationPage::showShelves);
    connect(&loading, &ExplorationChartLoading::missingColumnsChanged, this, &ExplorationPage::showShelves);
    connect(&loading, &ExplorationChartLoading::sourceColumnsChanged, this, [this] {
        showColumns();
        showShelves();
    });
    connect(&loading, &ExplorationChartLoading::noticeChanged, this, [this] {
        m_notice->showNotice(m_controller->loading().notice());
        showChartUnlessCovered();
    });
    // Works out afresh, from five independent facts, whether the loading card is due, rather than
    // keeping a flag of its own. That is why it is connected to a signal for each of those facts:
    // a fact without its signal would leave the card standing, or missing, until another one
    // changed.
    const auto showLoading = [this] {
        m_loading->setLoading(showsLoadingCard({
            .rowsLoading = m_controller->loading().isLoading(),
            .waitingForPage = m_controller->isWaitingForPage(),
            .editInFlight = m_controller->shelves().hasEditInFlight(),
            .pageDrawing = m_chartView->core().isDispatchInFlight(),
            .noticeShown = m_controller->loading().notice().has_value(),
        }));
    };
    // The controller is the context: it goes first as the tab goes, and a
    // page answering its last calls as it is destroyed then reaches nothing.
    connect(&loading, &ExplorationChartLoading::loadingChanged, m_controller, showLoading);
    connect(&loading, &ExplorationChartLoading::noticeChanged, m_controller, showLoading);
    connect(&m_controller->shelves(), &ExplorationShelfEditor::shelvesChanged, m_controller, showLoading);
    connect(&m_chartView->core(), &charts::ChartViewCore::dispatchInFlightChanged, m_controller, showLoading);
    connect(m_controller, &ExplorationContentController::pageWaitChanged, m_controller, showLoading);
    connect(m_loading, &ExplorationChartLoadingIndicator::cancelRequested, &loading, &ExplorationChartLoading::cancelLoad);
    // The chart is uncovered by the card's own appearance or disappearance, not by the loading
    // state, because showChartUnlessCovered asks whether a card exists at that moment.
    connect(m_loading, &ExplorationChartLoadingIndicator::cardShownChanged, this, &ExplorationPage::showChartUnlessCovered);
    // The alert lives on the stack and exec blocks here until it is answered, in contrast to the
    // insertion alerts further down, which open and return at once.
    connect(m_controller, &ExplorationContentController::editRefused, this, [this](const QString& message) {
        // The message may name a frame of the project file: shown as written, never as markup.
        QMessageBox alert(QMessageBox::Warning, tr("Couldn’t Change the Chart"), message, QMessageBox::Ok, window());
        alert.setTextFormat(Qt::PlainText);
        alert.exec();
    });
    connect(m_notice, &ExplorationDataNoticeOverlay::loadAllPointsRequested, &loading,
        &ExplorationChartLoading::loadAllPoints);
    connect(m_notice, &ExplorationDataNoticeOverlay::datasetChoiceRequested, this,
        [this](QPushButton* button) { presentDatasetMenu(button); });
}

// Sets up the two drop targets for encodings. A drop on the plot goes through the overlay's
// handlers with its point, so the mark under it can matter; a drop on the Attributes zone has no
// point and asks for a channel through offerEncodingChannels. When a choice is needed,
// channelChoiceRequested leads to showChannelChoice.
void ExplorationPage::wireEncodings(Document& document)
{
    // Encodings: a column dropped on a mark or on the Attributes zone, or
    // attached from a row's menu; the attribute pills take them off again.
    m_encodings = new ExplorationEncodingController(document, m_exploration, m_chartView->core(), *m_controller,
        m_controller->chartCommit(), m_controller->loading(), m_controller->shelves(), this);
    // The assistant reaches the tab's chart through the document's registry
    // (a canvas card's picture controller is not the tab and stays out).
    auto* assistant = new ExplorationAssistantChart(*m_controller, m_controller->chartCommit(), m_controller->shelves(),
        m_controller->loading(), m_controller->items(), m_controller->insertion(), m_chartView->core(), document);
    assistant->setEncodingController(m_encodings);
    // Hovering, leaving and dropping are one protocol: the overlay reports each phase and
    // m_encodings keeps whatever state the hover needs. The drop's return value goes back to the
    // overlay as the answer to the drop.
    m_dropOverlay->setPlotHandlers({[this](QPointF point) { m_encodings->hoverPlot(point); },
        [this] { m_encodings->leavePlot(); },
        [this](const std::string& column, QPointF point) {
            return m_encodings->dropColumnOnChart(column, point, m_dropOverlay);
        }});
    connect(m_encodings, &ExplorationEncodingController::channelChoiceRequested, this, &ExplorationPage::showChannelChoice);
    connect(m_shelves, &ExplorationShelvesView::attributeDropped, m_encodings,
        [this](const std::string& column, QWidget* zone) { m_encodings->offerEncodingChannels(column, zone); });
    connect(m_shelves, &ExplorationShelvesView::removeAttributeRequested, m_encodings,
        [this](const ExplorationEncodingAttribute& attribute) {
            m_encodings->removeEncoding(attribute.markId, attribute.channel, tr("Remove Attribute"));
        });
    // The shelves outlive the encoding controller during teardown, so the callback holds a guarded
    // pointer and answers nullopt once the controller is gone, instead of calling through a
    // dangling one.
    m_shelves->setAttributeAcceptance(
        [encodings = QPointer<ExplorationEncodingController>(m_encodings)](const std::string& column) {
            return encodings ? encodings->attributeAcceptance(column) : std::nullopt;
        });
}

// Joins the sidebar's column list to the editors. Menu choices, double use as a drag source and
// the details shown for a column all pass through here; names travel as plain strings and are
// resolved by the receiver when the call is made.
void ExplorationPage::wireColumns(Document& document)
{
    ExplorationShelfEditor& shelfEditor = m_controller->shelves();
    connect(m_columns, &ExplorationColumnsView::attachRequested, m_encodings,
        &ExplorationEncodingController::attachColumn);
    connect(m_columns, &ExplorationColumnsView::addToShelfRequested, &shelfEditor,
        [this](ExplorationShelfKey shelf, const std::string& column) { m_controller->shelves().bindColumn(shelf, column); });
    connect(m_columns, &ExplorationColumnsView::splitByRequested, &shelfEditor,
        [this](const std::string& column) { m_controller->shelves().setSeriesColumn(column); });
    // Acceptance is asked for in advance, for each dragged name, before the overlay starts to take
    // part in the drag. The acceptance callback set in wireEncodings then has had the chance to
    // get its answer ready by the time the drag reaches a zone.
    connect(m_columns, &ExplorationColumnsView::columnsDragged, m_encodings, [this](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            m_encodings->prefetchAttributeAcceptance(name);
        m_dropOverlay->setColumnDragActive(true);
    });
    connect(m_columns, &ExplorationColumnsView::columnsDragEnded, m_dropOverlay,
        [this] { m_dropOverlay->setColumnDragActive(false); });
    m_columns->setBeep([documentGuard = QPointer<Document>(&document)] {
        if (documentGuard && documentGuard->services().beep)
            documentGuard->services().beep();
    });
    QPointer<Document> documentGuard(&document);
    // The provider keeps its own copy of m_exploration and a guarded document, so it does not rely
    // on the page. Once the document is gone data() gives null, and explorationColumnDetails
    // receives that null as its first argument.
    m_columns->setDetailProvider([documentGuard, exploration = m_exploration](const SchemaItem& column) {
        return explorationColumnDetails(documentGuard.data(), *exploration, column);
    });
    connect(m_columns, &ExplorationColumnsView::openDictionaryRequested, this,
        [documentGuard, this](const std::string& column) {
            // The frame id is read at the click, not when the signal is connected, so a chart
            // relinked in the meantime opens the dictionary of its current dataset. Without a
            // document or a dataset nothing opens.
            if (const auto id = m_exploration->datasetFrameId(); documentGuard && id)
                openFrameDictionary(*documentGuard, *id, column);
        });
    connect(m_columns, &ExplorationColumnsView::columnActivated, this, &ExplorationPage::bindActivatedColumn);
}

// Runs in both directions: the toolbar's choices go to the shelf editor and the axis commands, and
// their reports come back to set the toolbar. The toolbar therefore shows what the editor
// accepted, including changes of chart type that began elsewhere.
void ExplorationPage::wireToolbar()
{
    ExplorationShelfEditor& shelfEditor = m_controller->shelves();
    ExplorationAxisCommands& axes = m_controller->axes();
    connect(m_toolbar, &ExplorationContentToolbar::chartTypeChosen, &shelfEditor, &ExplorationShelfEditor::setChartType);
    connect(m_toolbar, &ExplorationContentToolbar::swapAxesRequested, &axes, &ExplorationAxisCommands::swapAxes);
    connect(m_toolbar, &ExplorationContentToolbar::zoomToFitRequested, &axes, &ExplorationAxisCommands::zoomToFit);
    // showShelves sets the same button from the same question. This connection covers the changes
    // in availability that happen without the shelves being redrawn.
    connect(&axes, &ExplorationAxisCommands::availabilityChanged, this,
        [this] { m_toolbar->setSwapEnabled(m_controller->axes().canSwapAxes()); });
    // The menu is built at the click from the current axes, and only if they offer sorting; the
    // choice then returns through sortChosen.
    connect(m_toolbar, &ExplorationContentToolbar::sortMenuRequested, this,
        [this] {
            if (m_controller->axes().offersSortMenu())
                m_toolbar->popUpSortMenu(m_controller->axes().sortMenu());
        });
    connect(m_toolbar, &ExplorationContentToolbar::sortChosen, &axes, &ExplorationAxisCommands::setAxisSort);
    connect(m_toolbar, &ExplorationContentToolbar::biModeToggled, &shelfEditor, &ExplorationShelfEditor::setBIModeEnabled);
    connect(&shelfEditor, &ExplorationShelfEditor::chartTypeChanged, m_toolbar, &ExplorationContentToolbar::setChartType);
}

void ExplorationPage::wireInteractions()
{
    // The pointer interactions: the toolbar's toggles and the chart's keys
    // switch them; a committed selection's menu offers the zoom.
    connect(m_toolbar, &ExplorationContentToolbar::interactionToggled, m_controller,
        &ExplorationContentController::setInteraction);
    connect(m_toolbar, &ExplorationContentToolbar::orientationChosen, m_controller,
        &ExplorationContentController::setInteractionOrientation);
    // The toolbar is set from two sources here: the toggles from the chart's stored interaction
    // state, the orientation from the controller, which works out the effective one when it is
    // inferred.
    connect(m_controller, &ExplorationContentController::interactionControlsChanged, this, [this] {
        m_toolbar->showActiveInteractions(m_exploration->interactionState().enabled);
        m_toolbar->showOrientation(m_controller->effectiveInteractionOrientation());
    });
    // A chart type changes what the inferred orientation is.
    connect(m_controller, &ExplorationContentController::liveChartChanged, m_controller,
        &ExplorationContentController::updateInteractionControls);
    m_controller->setInteractionGutter(m_gutter);
    // The chart view is a child of the page and outlives the controller, which the destructor
    // deletes and sets to null. The check makes a late call hand back the menu unchanged.
    m_chartView->setContextMenuBuilder([this](QMenu* menu, const charts::CachedSelection& selection) {
        return m_controller ? m_controller->selectionContextMenu(menu, selection) : menu;
    });

    // The wheel pages the categories.
    m_container->setWheelHandler([this](const QWheelEvent& event) {
        // Both deltas are passed because Qt fills them differently: a touchpad usually reports
        // pixels, while a common mouse wheel gives a null pixelDelta and an angleDelta of 120 per
        // notch. The result tells the container whether the wheel was used.
        return m_controller->axes().scrollCategoryWindow(
            categoryScrollDistance(QPointF(event.pixelDelta()), QPointF(event.angleDelta())));
    });
}

void ExplorationPage::wireDrawWarnings()
{
    // A draw without warnings clears the pill.
    auto* drawWarnings = new charts::ChartDrawWarnings(m_chartView->core(), this);
    // One set of warnings feeds two views: the outline gets them as rows keyed by item id, so that
    // it can mark the element concerned, and the pill gets the full list. A clean draw sends an
    // empty list through the same path, which empties both.
    connect(drawWarnings, &charts::ChartDrawWarnings::drawCompleted, this,
        [this](const std::vector<charts::ChartValidationWarning>& warnings) {
            std::vector<StructureWarning> rows;
            for (const auto& warning : warnings)
                rows.push_back({warning.itemId, warning.message});
            m_structure->updateWarnings(rows);
            m_warningPill->setWarnings(warnings);
            // Placed after the pill has its warnings, so that the corner is laid out for what the
            // pill now shows.
            m_container->placeCornerViews();
        });
}

// The one place that decides whether the chart or the empty hint is visible. It keeps no state and
// reads the present state of the overlays, so it has to be called after an overlay has been shown
// or hidden, not before.
void ExplorationPage::showChartUnlessCovered()
{
    // isVisibleTo(this) is used since isVisible would be false whenever the tab itself is hidden,
    // and a covered chart would then count as uncovered. The null check is needed because the
    // query overlay is made later than the loading wiring that can call this.
    const ChartAreaLayers layers = chartAreaLayers({
        .queryPreviewShown = m_queryOverlay && m_queryOverlay->isVisibleTo(this),
        .noticeShown = m_notice->notice().has_value(),
        .loadingCardShown = m_loading->card() != nullptr,
        .hasLiveChart = m_controller->chartCommit().liveChart().has_value(),
    });
    m_emptyHint->setVisible(layers.emptyHint);
    m_chartView->setVisible(layers.chart);
}

// Opens the window's inspector when the tab is first shown, since the shelves stand there and a
// collapsed pane would hide them.
void ExplorationPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The exchange sets the flag and returns its old value in one step, so this runs past the
    // check on the first show only. If the user collapses the inspector afterwards, returning to
    // the tab leaves it collapsed.
    if (std::exchange(m_shownOnce, true) || !m_document)
        return;
    if (DocumentLayoutManager* layout = m_document->layoutManager())
        if (CollapsiblePane* inspector = layout->inspectorPane(); inspector && inspector->isCollapsed())
            inspector->setCollapsed(false, true);
}

ExplorationPage::~ExplorationPage()
{
    // The controller goes first: its pending edits are told false while the
    // chart view they would draw on still exists. The encodings use the
    // controller, so they go before it.
    delete m_encodings;
    m_encodings = nullptr;
    delete m_controller;
    m_controller = nullptr;
    // Both pointers are guarded: if the inspector takes the shelves with it as a child, or either
    // was deleted elsewhere, data() gives null and the delete does nothing.
    delete m_inspector.data();
    delete m_shelves.data();
}

// Handles the query pane's life cycle: a preview covers the chart without changing it, applying
// writes the query into the chart, clearing brings the chart back. The divider's buttons and the
// column list's card reach the same panel methods as the pane itself.
void ExplorationPage::wireQueryPane(Document& document)
{
    m_queryOverlay = new ExplorationQueryPreviewOverlay(m_container);
    m_container->addLayer(m_queryOverlay);
    m_queryOverlay->hide();
    QPointer<Document> guard(&document);
    connect(m_queryPanel, &ExplorationQueryPanel::previewProduced, this,
        [this](const std::shared_ptr<const DynamicFrameContent>& content) {
            // The overlay gets its content before it is shown, and is shown before
            // showChartUnlessCovered is called, which asks whether it is visible. raise puts it
            // above the layers that were added to the container earlier.
            m_queryOverlay->showContent(content);
            // While these columns are set, showColumns lists the preview's columns along with the
            // source's facts; the previewCleared handler resets them.
            m_previewColumns = content->schema.columns;
            showColumns();
            m_queryOverlay->show();
            m_queryOverlay->raise();
            showChartUnlessCovered();
            if (m_inspector)
                m_inspector->setPreviewLocked(true);
            m_divider->showPreviewResults(static_cast<int64_t>(content->rowCount), content->columnCount());
        });
    // The reverse of the steps above. The overlay is hidden before its content is dropped, so no
    // empty table is seen, and before showChartUnlessCovered, so that the chart counts as
    // uncovered.
    connect(m_queryPanel, &ExplorationQueryPanel::previewCleared, this, [this] {
        m_divider->hidePreviewResults();
        m_queryOverlay->hide();
        if (m_inspector)
            m_inspector->setPreviewLocked(false);
        m_queryOverlay->showContent(nullptr);
        showChartUnlessCovered();
        m_previewColumns.reset();
        showColumns();
    });
    connect(m_divider, &ExplorationContentDivider::applyPreviewRequested, m_queryPanel, &ExplorationQueryPanel::applyQuery);
    connect(m_divider, &ExplorationContentDivider::clearPreviewRequested, m_queryPanel,
        &ExplorationQueryPanel::clearResults);
    connect(m_queryPanel, &ExplorationQueryPanel::applyRequested, this, [this, guard](const QString& query) {
        if (!guard)
            return;
        // When the query is not applied the handler stops here: the pane stays open with the text,
        // so the user can go on with it.
        if (!applyTabChartQuery(*guard, *m_exploration, query.toStdString(), m_queryPanel->takeAppliedPreview()))
            return;
        m_queryPanel->updateButtons();
        // Applying hands the space back to the chart.
        m_divider->requestPaneShown(false);
    });
    connect(m_queryPanel, &ExplorationQueryPanel::removeRequested, this, [this, guard] {
        if (guard)
            removeTabChartQuery(*guard, *m_exploration);
        m_queryPanel->updateButtons();
    });
    // The Columns list's composite card: Remove as the pane's, Show opens
    // this tab's pane with the query.
    // Through the pane, which drops its pending preview first.
    connect(m_columns, &ExplorationColumnsView::removeQueryRequested, m_queryPanel, &ExplorationQueryPanel::removeQuery);
    // This goes through the divider's request, as the closing after an apply does, so opening and
    // closing the pane share one path.
    connect(m_columns, &ExplorationColumnsView::showQueryRequested, m_divider,
        [this] { m_divider->requestPaneShown(true); });
}

ExplorationFilterPopover* ExplorationPage::filterPopover() const
{
    return m_filterPopover.data();
}

void ExplorationPage::wireFilters()
{
    ExplorationFilterShelf* shelf = m_shelves->filterShelf();
    connect(shelf, &ExplorationFilterShelf::addRequested, &m_controller->shelves(),
        [this](const std::string& column) { m_controller->shelves().addFilterColumn(column); });
    connect(shelf, &ExplorationFilterShelf::removeRequested, &m_controller->shelves(), &ExplorationShelfEditor::removeFilter);
    connect(shelf, &ExplorationFilterShelf::revealRequested, this, [this](const std::string& column) {
        m_sidebar->setSelectedScope(ExplorationSidebarScope::columns);
        m_columns->revealColumn(column);
    });
    connect(shelf, &ExplorationFilterShelf::configureRequested, this, &ExplorationPage::showFilterPopover);
}

// Opens the editor for one column's filter, anchored at its pill. Without a source frame there are
// no values to filter on, and without the shelves there is no parent for the popover, so in both
// cases nothing opens.
void ExplorationPage::showFilterPopover(const std::string& column, QWidget* anchor)
{
    const auto frame = m_controller->shelves().filterSourceFrame();
    if (!frame || !m_shelves)
        return;
    // The popover's callbacks hold guarded pointers because it belongs to the filter shelf, which
    // is deleted after the controller. A read without a controller gives an empty filter state,
    // and a write is dropped.
    QPointer<ExplorationContentController> controller(m_controller);
    QPointer<ExplorationPage> self(this);
    // The popover opened last; opening another ends the one before.
    delete m_filterPopover.data();
    // The panel works on the filter the shelves show; each write is an edit.
    m_filterPopover = new ExplorationFilterPopover(
        [controller] { return controller ? controller->shelves().shownStates().filters : ExplorationFilterState(); },
        [controller](ExplorationFilterState filters) {
            if (controller)
                controller->shelves().editFilters(std::move(filters));
        },
        frame, column, m_shelves->filterShelf(),
        [self] {
            // This is called from the popover itself, so deleting it on the spot would destroy the
            // object whose code is still running. deleteLater waits for the event loop.
            if (self && self->m_filterPopover)
                self->m_filterPopover->deleteLater();
        });
    m_filterPopover->show(anchor);
}

// The header lies in the inspector, not in the page. Without an inspector it is not created, and
// addChartButton and chartLinkSection then answer null, which their callers must expect.
void ExplorationPage::wireCanvasHeader(Document& document)
{
    if (!m_inspector)
        return;
    m_canvasHeader = new ExplorationCanvasHeader(document, m_exploration);
    m_inspector->headerLayout()->addWidget(m_canvasHeader);
}

QPushButton* ExplorationPage::addChartButton() const
{
    return m_canvasHeader ? m_canvasHeader->addChartButton() : nullptr;
}

ChartLinkSectionView* ExplorationPage::chartLinkSection() const
{
    return m_canvasHeader ? m_canvasHeader->linkSection() : nullptr;
}

void ExplorationPage::wireStructure()
{
    // Creates m_selection and m_commands, which the rest of this method depends on: the edit
    // router takes *m_selection by reference, and the key and right-click handlers use m_commands.
    makeElementSelection();
    // The page's reports count only while the tab shows.
    connect(&m_chartView->core(), &charts::ChartViewCore::didChangeSelection, this,
        [this](const QString& itemId, const QString& itemType) {
            // Visibility is checked at each report, not when connecting, so a hidden tab whose
            // chart redraws cannot change the selection or the inspector that the visible tab is
            // using.
            if (isVisible())
                m_selection->pageDidSelect(itemId.toStdString(), itemType.toStdString());
        });
    connect(&m_chartView->core(), &charts::ChartViewCore::didClearSelection, this, [this] {
        if (isVisible())
            m_selection->pageDidClear();
    });
    wireStructureOutline();
    m_container->setKeyHandler([this](const QKeyEvent& event) { return handleChartKey(event); });
    // The page's direct edits (moves, resizes, labels…) reach the controller
    // while the tab shows.
    new ExplorationEditingEventRouter(m_chartView->core(), m_controller->items(), *m_selection, [this] { return isVisible(); }, this);
    wireEditingScope();
}

// Builds the selection and the commands out of callbacks, so that neither has to know the page's
// views. The selection keeps the chart, the outline and the inspector on one element: a pick in
// one of them is passed to the others through the sinks.
void ExplorationPage::makeElementSelection()
{
    // One selection for the page, the outline and the inspector.
    ExplorationElementSelection::Sinks sinks;
    // The sinks may be called while the tab is being closed, so they reach the chart's core
    // through a guarded pointer and do nothing once it is gone.
    QPointer<charts::ChartViewCore> core(&m_chartView->core());
    sinks.showSelectionChrome = [core] {
        if (core)
            core->setSelectionChromeSuppressed(false);
    };
    sinks.highlightOnPage = [core](const std::string& id) {
        if (core)
            core->selectItem(QString::fromStdString(id));
    };
    sinks.deselectPage = [core] {
        if (core)
            core->deselect();
    };
    sinks.selectInOutline = [this](const std::optional<std::string>& id) { m_structure->selectItem(id); };
    // The answer matters: false says that no panel was shown, which is also what a missing
    // inspector gives. The two panel sinks below keep the same rule.
    sinks.showItemPanel = [this](const chart::ChartItem& item) { return m_inspector && m_inspector->showItemPanel(item); };
    sinks.showAxisTitlePanel = [this](const chart::AxisItem& axis) {
        return m_inspector && m_inspector->showAxisTitlePanel(axis);
    };
    sinks.showElementPanel = [this](const std::string& type, const std::string& id) {
        return m_inspector && m_inspector->showElementPanel(type, id);
    };
    sinks.clearInspector = [this] {
        if (m_inspector)
            m_inspector->clearPanels();
    };
    // The return type is written out on purpose: without it the lambda would return by value and
    // copy the whole chart at each call. The reference is to the commit's own chart, so it should
    // be read at once and not kept across an edit.
    const auto liveChart = [this]() -> const std::optional<chart::Chart>& {
        return m_controller->chartCommit().liveChart();
    };
    m_selection = std::make_unique<ExplorationElementSelection>(liveChart, sinks);

    // What the keys and the Edit menu do to the selected element.
    ExplorationElementCommands::Targets targets;
    // Each target looks up the controller's editor when it is called. The commands thus hold no
    // pointer to the item or insertion objects, only the page.
    targets.copy = [this](const std::string& id) { m_controller->items().copyElement(id); };
    targets.duplicate = [this](const std::string& id) { m_controller->items().duplicateElement(id); };
    targets.remove = [this](const std::string& id) { m_controller->items().deleteElement(id); };
    targets.nudge = [this](const std::string& id, double dx, double dy) { m_controller->items().nudgeElement(id, dx, dy); };
    targets.paste = [this] { m_controller->items().pasteElement(); };
    targets.canPaste = [this] { return m_controller->items().canPasteElement(); };
    targets.activateTextTool = [this] { return m_controller->insertion().activateTextTool(); };
    targets.startAnnotation = [this](ExplorationElementKind kind) {
        return m_controller->insertion().startAnnotationPlacement(kind);
    };
    targets.isTextToolActive = [this] { return m_controller->insertion().isTextToolActive(); };
    targets.endTextTool = [this] { m_controller->insertion().deactivateTextTool(); };
    // Takes the selection by reference, so m_selection must be created first. The editing mode is
    // passed as a question, not a value, because it changes with the sidebar's scope.
    m_commands = std::make_unique<ExplorationElementCommands>(*m_selection, liveChart,
        [this] { return m_controller->isEditingMode(); }, std::move(targets));
}

// Links the outline to the item edits. A selection goes to m_selection, which passes it on to the
// chart and the inspector; renaming, hiding and reordering go straight to the editor and come back
// as liveChartChanged.
void ExplorationPage::wireStructureOutline()
{
    connect(m_structure, &ExplorationStructureView::elementSelected, this,
        [this](const std::optional<std::string>& id) { m_selection->outlineDidSelect(id); });
    connect(m_structure, &ExplorationStructureView::keyActionRequested, this, &ExplorationPage::performStructureKeyAction);
    ExplorationItemEdits& items = m_controller->items();
    connect(m_structure, &ExplorationStructureView::renameRequested, &items, &ExplorationItemEdits::renameElement);
    connect(m_structure, &ExplorationStructureView::visibilityRequested, &items, &ExplorationItemEdits::setElementVisible);
    connect(m_structure, &ExplorationStructureView::reorderRequested, &items,
        [this](const std::vector<std::string>& order) { m_controller->items().reorderElements(order, tr("Reorder")); });
    m_structure->setContextMenuProvider(
        [this](const std::string& id) { return makeItemContextMenu(m_controller->items(), m_controller->chartCommit(), id, m_structure); });
    m_structure->setPasteAvailability([this] { return m_controller->items().canPasteElement(); });
    // The outline, the inspector and the chart's visibility all depend on the live chart, so each
    // change of it refreshes the three. The first chart to arrive, for instance, fills the outline
    // and lets the empty hint give way.
    connect(m_controller, &ExplorationContentController::liveChartChanged, this, [this] {
        reloadStructure();
        m_selection->refreshInspector();
        showChartUnlessCovered();
    });
    // Starts the rename in the outline wherever it was asked for, the chart's context menu
    // included. The sidebar is switched to the structure first, so that the row being edited can
    // be seen.
    connect(&items, &ExplorationItemEdits::renameInOutlineRequested, this, [this](const std::string& id) {
        m_sidebar->setSelectedScope(ExplorationSidebarScope::chartStructure);
        m_structure->beginRenaming(id);
    });
}

void ExplorationPage::wireEditingScope()
{
    // Structure edits the chart's elements; Columns shows the shelves.
    connect(m_sidebar, &ExplorationSidebar::scopeSelected, this, [this](ExplorationSidebarScope scope) {
        const bool structure = scope == ExplorationSidebarScope::chartStructure;
        m_controller->setEditingMode(structure);
        // The draw's warnings wait while the chart's elements are edited.
        m_warningPill->setSuppressed(structure);
        // While editing, a right-click on the chart opens the selected
        // element's menu; otherwise the range menu's rules hold.
        if (structure)
            m_chartView->setOnRightClick([this](QPointF point) {
                const auto target = m_commands->target();
                if (!target)
                    return;
                // exec waits until the menu closes, so the unique_ptr can own it and free it at
                // the end of this block. Without a selected element no menu opens.
                std::unique_ptr<QMenu> menu(makeItemContextMenu(m_controller->items(), m_controller->chartCommit(), *target, this));
                menu->exec(m_chartView->mapToGlobal(point.toPoint()));
            });
        else
            m_chartView->setOnRightClick({});
        // In Columns the shelves stand in place of the inspector's own panels. A null override in
        // Structure takes them away, so that the panels of the selected element show.
        if (m_inspector)
            m_inspector->setOverrideWidget(structure ? nullptr : m_shelves.data());
        if (structure)
            reloadStructure();
    });
}

ExplorationInspectorView* ExplorationPage::inspectorView() const
{
    return m_inspector.data();
}

// Handles the keys pressed on the chart itself. Outside editing they are shortcuts for the pointer
// interactions; while editing they act on the selected element. False means the key was not used
// and may travel on.
bool ExplorationPage::handleChartKey(const QKeyEvent& event)
{
    if (!m_controller->isEditingMode())
        return m_controller->handleInteractionShortcut(event);
    // The Menu key and Shift+F10 open the chosen element's menu, as a
    // right-click on it does; without a chosen element they pass on.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // The keypad flag is removed from the modifiers first, so that it cannot spoil the exact
    // comparison: Shift+F10 with that flag set still compares equal to plain Shift. Any other
    // extra modifier, such as Ctrl, makes the test fail.
    if ((event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) || (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        const auto target = m_commands->target();
        if (!target)
            return false;
        // popup returns at once, so the menu frees itself on closing, unlike the right-click menu
        // that exec holds. A key has no pointer position, hence the centre of the chart view.
        QMenu* menu = makeItemContextMenu(m_controller->items(), m_controller->chartCommit(), *target, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_chartView->mapToGlobal(m_chartView->rect().center()));
        return true;
    }
    return m_commands->handleKey(event.key(), event.modifiers());
}

bool ExplorationPage::handleChartKeyFromElsewhere(const QKeyEvent& event)
{
    // While the user types, a letter must go into the text and not switch a tool. With no focused
    // widget the three casts give null and the key is handled.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        return false;
    // Outside editing this does the same as handleChartKey. While editing it is narrower: a delete
    // or copy key pressed in the sidebar could be meant for something else than the chosen
    // element.
    if (!m_controller->isEditingMode())
        return m_controller->handleInteractionShortcut(event);
    // The tools' keys only: what acts on the chosen element needs the chart.
    if (!chartToolKey(event.key(), event.modifiers()) && !chartAnnotationKeyKind(event.key(), event.modifiers()))
        return false;
    return m_commands->handleKey(event.key(), event.modifiers());
}

// Qt sends a key here when the focused widget inside the page has left it unused. Accepting it
// ends its way; otherwise the base class lets it go on to the parent.
void ExplorationPage::keyPressEvent(QKeyEvent* event)
{
    if (handleChartKeyFromElsewhere(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// isVisible is tested before the key handler on purpose. It keeps a hidden tab from reacting to
// keys, and also guards the handler, which uses m_controller, while the page is still being built.
bool ExplorationPage::eventFilter(QObject* watched, QEvent* event)
{
    // The shelves and the element panels stand in the window's inspector,
    // outside the page: the keys their controls leave reach them there.
    if (event->type() == QEvent::KeyPress && isVisible() && (watched == m_shelves.data() || watched == m_inspector.data())
        && handleChartKeyFromElsewhere(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// Narrows the general edit commands to the four that apply to a chart element. The nullopt for the
// rest is what makes the three methods below refuse a command they do not know.
std::optional<ElementCommand> elementCommandOf(EditCommand command)
{
    switch (command) {
    case EditCommand::copy: return ElementCommand::copy;
    case EditCommand::paste: return ElementCommand::paste;
    case EditCommand::duplicate: return ElementCommand::duplicate;
    case EditCommand::delete_: return ElementCommand::delete_;
    default: return std::nullopt;
    }
}

} // namespace

// Says whether the page claims the command at all: in Columns it does not, so the command can go
// elsewhere. Whether it can be carried out at this moment is for canPerform to say.
bool ExplorationPage::respondsTo(EditCommand command) const
{
    return m_controller->isEditingMode() && elementCommandOf(command);
}

bool ExplorationPage::canPerform(EditCommand command) const
{
    const auto element = elementCommandOf(command);
    return element && m_commands->canPerform(*element);
}

// Commands outside the four are ignored. canPerform is not asked again here, so the caller is
// expected to have done so.
void ExplorationPage::perform(EditCommand command)
{
    if (const auto element = elementCommandOf(command))
        m_commands->perform(*element);
}

// Without a live chart the outline is given an empty list, so the rows of an earlier chart do not
// stay behind.
void ExplorationPage::reloadStructure()
{
    const auto& live = m_controller->chartCommit().liveChart();
    m_structure->reload(live ? live->items : std::vector<chart::ChartItem> {});
}

// Keys pressed in the outline name their row, so performOn gets that id rather than relying on the
// current selection. The id may be empty, as it is when no row is chosen; paste can still make
// sense then, while rename needs a row.
void ExplorationPage::performStructureKeyAction(StructureItemKeyAction action, const std::optional<std::string>& id)
{
    switch (action) {
    case StructureItemKeyAction::paste: m_commands->performOn(ElementCommand::paste, id); break;
    case StructureItemKeyAction::delete_: m_commands->performOn(ElementCommand::delete_, id); break;
    case StructureItemKeyAction::duplicate: m_commands->performOn(ElementCommand::duplicate, id); break;
    case StructureItemKeyAction::copy: m_commands->performOn(ElementCommand::copy, id); break;
    case StructureItemKeyAction::rename:
        if (id) {
            m_sidebar->setSelectedScope(ExplorationSidebarScope::chartStructure);
            m_structure->beginRenaming(*id);
        }
        break;
    }
}

// Connects the shelves' pills to the shelf editor. An optional column or aggregate is handed on as
// it is, nullopt included. The strips on the chart, the pills, the column menu and an activated
// column all end in bindColumn, so a rule about binding belongs there.
void ExplorationPage::wireShelves()
{
    // The columns' types come from the chart's source: badges, tints, the
    // aggregations a pill offers and the columns a series takes.
    m_shelves->setColumnTypeProvider([controller = QPointer<ExplorationContentController>(m_controller)](
                                         const std::string& name) -> std::optional<CastableType> {
        return controller ? controller->loading().sourceColumnFacts().typeOf(name) : std::nullopt;
    });
    ExplorationShelfEditor& editor = m_controller->shelves();
    connect(m_shelves, &ExplorationShelvesView::columnChangeRequested, &editor,
        [this](ExplorationShelfKey shelf, const std::optional<std::string>& column) {
            m_controller->shelves().bindColumn(shelf, column);
        });
    connect(m_shelves, &ExplorationShelvesView::aggregateRequested, &editor,
        [this](ExplorationShelfKey shelf, const std::optional<AggregationType>& aggregate) {
            m_controller->shelves().setShelfAggregate(shelf, aggregate);
        });
    connect(m_shelves, &ExplorationShelvesView::granularityRequested, &editor,
        [this](DateGroupGranularity granularity, const std::string& column) {
            m_controller->shelves().changeGranularity(granularity, column);
        });
    connect(m_shelves, &ExplorationShelvesView::seriesColumnRequested, &editor,
        [this](const std::optional<std::string>& column) { m_controller->shelves().setSeriesColumn(column); });
    connect(m_shelves, &ExplorationShelvesView::seriesLayoutRequested, &editor,
        [this](chart::SeriesLayout layout) { m_controller->shelves().setSeriesLayout(layout); });
    connect(m_shelves, &ExplorationShelvesView::makePermanentRequested, &editor, &ExplorationShelfEditor::makeShelfPermanent);
    connect(m_shelves, &ExplorationShelvesView::replaceColumnRequested, &editor, &ExplorationShelfEditor::replaceShelfColumn);
    connect(m_shelves, &ExplorationShelvesView::revealColumnRequested, this, [this](const std::string& column) {
        m_sidebar->setSelectedScope(ExplorationSidebarScope::columns);
        m_columns->revealColumn(column);
    });
    // A column dropped on one of the chart's strips binds that shelf.
    connect(m_dropOverlay, &ExplorationChartDropOverlay::bindRequested, &editor,
        [this](ExplorationShelfKey shelf, const std::string& column) { m_controller->shelves().bindColumn(shelf, column); });
}

// Redraws the toolbar and the shelves from the editor's shown states and the live chart. It can be
// called at any time after construction and as often as needed, since it only sets views and keeps
// nothing between calls.
void ExplorationPage::showShelves()
{
    // Comes first because shownStates below reads the layout that this call fills in when it is
    // still needed.
    m_controller->shelves().hydrateShelfLayoutIfNeeded();
    const auto& live = m_controller->chartCommit().liveChart();
    m_toolbar->setBIModeEnabled(m_controller->shelves().isBIModeEnabled());
    m_toolbar->setSwapEnabled(m_controller->axes().canSwapAxes());
    m_toolbar->setChartCommandsEnabled(live.has_value());
    if (m_shelves) {
        const ExplorationChartLoading& loading = m_controller->loading();
        m_shelves->setDatasetFrameId(m_exploration->datasetFrameId());
        m_shelves->showPresentation(shelvesPresentation(loading.sourceColumnFacts(), loading.missingSourceColumns(),
            m_controller->shelves().shownStates(), live, m_encodings->encodingAttributes()));
    }
    // The plot area the drops aim at is the drawn chart's.
    m_dropOverlay->setChartMargin(plotMargins(live));
}

// Hands over both the source's columns and the preview's. m_previewColumns is empty unless a query
// preview is up, so the same call serves to show and to end a preview.
void ExplorationPage::showColumns()
{
    showExplorationColumns(*m_columns, m_document, *m_exploration, m_controller->loading().sourceColumns(), m_previewColumns);
}

EncodingChannelPopover* ExplorationPage::channelPopover() const
{
    return m_channelPopover.data();
}

// Asks which channel a dropped column should take. Either the chosen plan or the closing of the
// popover is reported to the encoding controller, so that it can finish or give up the pending
// drop.
void ExplorationPage::showChannelChoice(const EncodingChannelChoice& choice)
{
    if (m_channelPopover)
        m_channelPopover->close();
    QPointer<ExplorationEncodingController> encodings(m_encodings);
    // Without an anchor widget the page itself serves as one. The callback captures its own copy
    // of the choice, because the reference passed in is gone long before the user picks an option.
    m_channelPopover = EncodingChannelPopover::open(QString::fromStdString(choice.column), choice.options,
        choice.anchor ? choice.anchor.data() : this, choice.anchorRect,
        [encodings, choice](const chart::EncodingPlan& plan) {
            if (encodings)
                encodings->chooseChannel(choice, plan);
        },
        [encodings] {
            if (encodings)
                encodings->channelChoiceClosed();
        });
}

// Binds a column that was activated in the list without naming a shelf. The shelf is chosen from
// the layout as shown, so a pending edit that the shelves already display is taken into account.
void ExplorationPage::bindActivatedColumn(const std::string& column)
{
    ExplorationShelfEditor& shelves = m_controller->shelves();
    shelves.bindColumn(shelfForActivatedColumn(shelves.shownStates().shelfLayout), column);
}

void ExplorationPage::presentDatasetMenu(QWidget* anchor)
{
    if (!m_document)
        return;
    QPointer<ExplorationContentController> controller(m_controller);
    // The former menu goes in and the new one replaces it in m_datasetMenu, so the helper can deal
    // with one that is still open. The choice comes back later, hence the guarded controller.
    m_datasetMenu = popUpDatasetMenu(datasetChoices(*m_document), anchor, m_datasetMenu, [controller](const Uuid& id) {
        if (controller)
            controller->loading().relinkDataset(id);
    });
}

// Links the toolbar's tools, the drop overlay and the dialogs to the insertion object. The text
// tool's state lives there: textToolChanged sets both the button and the overlay, so they agree
// however the tool was ended.
void ExplorationPage::wireElementInsertion()
{
    m_controller->insertion().setTextPlacementEditor(&m_chartView->inlineTextEditor());
    wireElementDropOverlay();
    ExplorationElementInsertion& insertion = m_controller->insertion();
    connect(m_toolbar, &ExplorationContentToolbar::addTextRequested, &insertion, &ExplorationElementInsertion::toggleTextTool);
    connect(m_toolbar, &ExplorationContentToolbar::elementRequested, &insertion,
        &ExplorationElementInsertion::activateElementTool);
    connect(&insertion, &ExplorationElementInsertion::textToolChanged, this, [this](bool active) {
        m_toolbar->setTextToolActive(active);
        m_elementOverlay->setTextToolActive(active);
    });
    connect(&m_chartView->core(), &charts::ChartViewCore::didPlaceAnnotation, &insertion,
        &ExplorationElementInsertion::addAnnotation);
    wireInsertionDialogs();
    // The element group and the overlay follow the editing mode.
    connect(m_sidebar, &ExplorationSidebar::scopeSelected, this, [this](ExplorationSidebarScope scope) {
        const bool structure = scope == ExplorationSidebarScope::chartStructure;
        m_toolbar->showEditingGroup(structure);
        m_elementOverlay->setAccepting(structure);
        // A text tool left active in Columns would still wait for a click on the chart although
        // elements can no longer be edited there.
        if (!structure)
            m_controller->insertion().deactivateTextTool();
    });
}

// Translates what is dragged or clicked on the overlay into insertions. Two kinds of position are
// in use: an ItemPosition says where the element goes in the chart, and a pixel point serves the
// editor and the drop indicator.
void ExplorationPage::wireElementDropOverlay()
{
    m_elementOverlay->setMarginProvider([this] { return plotMargins(m_controller->chartCommit().liveChart()); });
    ExplorationElementDropOverlay::Handlers handlers;
    handlers.placeText = [this](const chart::ItemPosition& position, QPointF point) {
        // The editor lies over the chart view; the overlay covers the container.
        m_controller->insertion().beginTextPlacement(position, m_chartView->mapFrom(m_container, m_elementOverlay->mapTo(m_container, point)));
    };
    handlers.dropElement = [this](ExplorationElementKind kind, const chart::ItemPosition& position) {
        // True means that this kind is placed by drawing on the chart, so the drop only starts the
        // tool and its position is not used. For other kinds the drop decides: an image first
        // needs a file, the rest are inserted at once.
        if (m_controller->insertion().startAnnotationPlacement(kind))
            return;
        if (kind == ExplorationElementKind::image)
            m_controller->insertion().chooseImage(position);
        else
            m_controller->insertion().insertElement(kind, position);
    };
    handlers.dropImageFile = [this](const QString& path, const chart::ItemPosition& position) {
        m_controller->insertion().insertImageFile(path, position);
    };
    handlers.indicatorChanged = [this] {
        charts::ChartViewCore& core = m_chartView->core();
        const auto point = m_elementOverlay->indicatorPoint();
        // The indicator needs both a dragged kind and a point. When either is missing, as after
        // the drag leaves, it is cleared so that no mark stays on the chart.
        if (!m_elementOverlay->activeKind() || !point) {
            core.clearElementDropIndicator();
            return;
        }
        // The page's coordinates are the chart view's.
        auto onPage = [this](QPointF p) { return QPointF(m_chartView->mapFrom(m_container, m_elementOverlay->mapTo(m_container, p.toPoint()))); };
        // Each target goes overlay to container to chart view. If the overlay starts at (0, 0) and
        // the chart view at (40, 10) in the container, the overlay's (100, 60) becomes (60, 50) on
        // the page. toPoint rounds to whole pixels beforehand, so 12.6 becomes 13.
        std::vector<QPointF> targets;
        for (const QPointF& target : m_elementOverlay->indicatorTargets())
            targets.push_back(onPage(target));
        core.showElementDropIndicator(targets, onPage(*point), m_elementOverlay->isSnapped());
    };
    m_elementOverlay->setHandlers(std::move(handlers));
}

// Shows the dialogs that the insertion object asks for by signal, so it needs no widgets of its
// own. Both kinds are modal to the window, and the event loop goes on running while they are open.
void ExplorationPage::wireInsertionDialogs()
{
    ExplorationElementInsertion& insertion = m_controller->insertion();
    connect(&insertion, &ExplorationElementInsertion::alertRequested, this, [this](const Alert& alert) {
        // A file's name is shown as written, never as markup.
        auto* box = new QMessageBox(alert.style == Alert::Style::critical ? QMessageBox::Critical
                : alert.style == Alert::Style::warning                    ? QMessageBox::Warning
                                                                           : QMessageBox::Information,
            alert.message, alert.message, QMessageBox::Ok, window());
        box->setObjectName(QStringLiteral("ExplorationElementAlert"));
        box->setTextFormat(Qt::PlainText);
        box->setInformativeText(alert.informativeText);
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open returns at once, so the box must be on the heap and frees itself on closing. The
        // message is given twice above, once as the title and once as the text.
        box->open();
    });
    connect(&insertion, &ExplorationElementInsertion::imageFileRequested, this,
        [this](const std::optional<chart::ItemPosition>& placement) {
            // The dialog belongs to the window, found at the moment of the request, and so can
            // outlast the tab. That is why the callback below checks its target again.
            auto* dialog = new QFileDialog(window(), tr("Add Image"));
            dialog->setObjectName(QStringLiteral("ExplorationImageChooser"));
            dialog->setFileMode(QFileDialog::ExistingFile);
            dialog->setMimeTypeFilters({QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                QStringLiteral("image/gif"), QStringLiteral("image/webp"), QStringLiteral("image/svg+xml"),
                QStringLiteral("image/tiff"), QStringLiteral("image/bmp")});
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<ExplorationElementInsertion> target(&m_controller->insertion());
            // The placement is copied into the callback, since the reference ends with the signal
            // while the user is still choosing. An empty optional is passed on as it is and means
            // that no position was given. Cancelling emits no fileSelected, so nothing is
            // inserted.
            connect(dialog, &QFileDialog::fileSelected, this, [target, placement](const QString& path) {
                if (target && !path.isEmpty())
                    target->insertImageFile(path, placement);
            });
            dialog->open();
        });
}

} // namespace vorn
