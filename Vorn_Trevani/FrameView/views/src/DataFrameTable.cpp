/*
 * Hosts a frame's preview grid with its find bar, the pane for inserting a column, a dashed border
 * and a loading overlay. The grid belongs to m_controller, which makeController() creates once the
 * frame can supply one, so code that may run earlier tests it for null. Changes to the frame come
 * in through frameDidChange(). Requests from the grid come through its relay to the previewTable
 * methods, which run column operations inside withSelectionUndo(), ask for a sheet or begin a
 * custom column.
 */
#include "VornTrevani/FrameViewViews/DataFrameTable.h"

#include "VornTrevani/FrameViewViews/DataFileDrops.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/DocumentViews/FrameTableFont.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/FrameView/InsertedColumnModel.h"
#include "VornTrevani/FrameView/RecordedFrameError.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"
#include "VornTrevani/InsertColumnViews/InsertColumnEditor.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridFindBar.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornEditor/Views/PillTextView.h>

#include <QDragEnterEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

// The order counts: the border and the overlay must exist before makeController(), which raises
// them, and the split before anything that opens the pane or swaps in the grid.
DataFrameTable::DataFrameTable(DataFrame& frame, ContainerType containerType, PreviewTableFeature features,
    UndoManager& undoScope, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_features(features)
    , m_containerType(containerType)
    , m_undoScope(undoScope)
{
    setObjectName(QStringLiteral("DataFrameTable"));

    // The split wants a main view from the start; makeController() later puts the grid in this
    // one's place.
    auto* placeholder = new QWidget;
    CollapsibleSplitViewOptions options;
    options.id = insertColumnPaneId();
    options.side = CollapsableSide::top;
    options.dividerSize = insertColumnDividerSize;
    options.minimumMainThickness = 75;
    options.minimumCollapsibleThickness = 100;
    // The pane follows customColumnIndex. Collapsing it by a drag would hide the editor while the
    // frame was still inserting a column.
    options.canCollapseDragging = false;
    options.showDividerOnCollapse = false;
    options.initiallyCollapsed = true;
    // The split keeps the callbacks below; the QPointer turns null when the table goes, and they
    // then do nothing.
    QPointer<DataFrameTable> self(this);
    options.onCollapse = [self](bool collapsed) {
        if (self)
            self->insertColumnPaneDidCollapse(collapsed);
    };
    // Few tables ever insert a column, and the pane was most of making one.
    options.beforeExpanding = [self] {
        if (self)
            self->makeInsertColumnPane();
    };
    // The split stands in a host that clips it: open, it is lifted by the
    // divider's room at its outer edge, so the editor starts at the top.
    m_splitHost = new QWidget(this);
    // No layout manages the split inside the host. The host's resize events, seen in
    // eventFilter(), are what size it.
    m_splitHost->installEventFilter(this);
    // The two null views are the pane and its divider, which makeInsertColumnPane() supplies
    // before the first expansion.
    m_split = new CollapsibleSplitView(std::move(options), placeholder, nullptr, nullptr, m_splitHost);
    m_split->setObjectName(QStringLiteral("InsertColumnSplit"));

    m_findBarContainer = new QWidget(this);
    m_findBarContainer->setObjectName(QStringLiteral("FindBarHostView"));
    auto* findLayout = new QVBoxLayout(m_findBarContainer);
    findLayout->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_findBarContainer);
    layout->addWidget(m_splitHost, 1);

    m_dashedBorder = new DashedBorder(palette().color(QPalette::Highlight), true, 2, this);
    m_loadingOverlay = new LoadingOverlayView(this);
    m_loadingOverlay->hide();
    // A computation already running counts as seen, so the next loading change does not lay the
    // overlay over rows shown from the start.
    m_computing = dataFrame().state()->isLoadingPreview;
    applySettings(dataFrame().settings);
    makeController();

    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, &DataFrameTable::frameDidChange);
    // Another tab's layout may have changed the width this table gets.
    if (DocumentTabBarManager* tabs = tabBarManager(document()))
        connect(tabs, &DocumentTabBarManager::selectedTabChanged, this, [this] {
            // The connection is queued, so this runs from the event loop after the tab switch has
            // been handled, not in the middle of it.
            if (m_controller)
                m_controller->tableGrid()->updateContentWidth();
        }, Qt::QueuedConnection);

    // The signal reports changes only, so the border and an insertion already under way are
    // brought up to date once by hand.
    m_dashedBorder->showDashedBorder = dataFrame().state()->previewType != PreviewType::DataFrame;
    m_dashedBorder->update();
    setAcceptDrops(true);
    if (dataFrame().state()->customColumnIndex)
        customColumnDidChange();
}

// One set of changes can carry several flags, so the tests are separate and not alternatives.
// Settings come first: a grid made further down in the same call then starts with the new font.
void DataFrameTable::frameDidChange(FrameChanges changes)
{
    if (changes & FrameChange::settings) {
        applySettings(dataFrame().settings);
        refresh();
    }
    if (changes & FrameChangeSets::viewStateDidChange)
        viewStateDidChange(changes);
    if (changes & FrameChange::customColumn)
        customColumnDidChange();
    if (changes & FrameChangeSets::previewDidUpdate) {
        // A grid made now was made over these rows: reading them again
        // would only reset it a second time.
        if (m_controller)
            refresh();
        else
            makeController();
    }
    if (changes & FrameChange::loading) {
        // The veil lies over the rows of the computation before until this
        // one's come, never over rows shown: the computation goes on (value
        // counts, charts) long after them.
        const bool loading = dataFrame().state()->isLoadingPreview;
        // Only the step from idle to loading shows the overlay. If a second change arrives with
        // loading still true, m_computing is true as well, and rows that came in between stay
        // uncovered.
        if (loading && !m_computing) {
            m_loadingOverlay->show();
            m_loadingOverlay->raise();
        }
        if (!loading)
            m_loadingOverlay->hide();
        m_computing = loading;
    }
    // Must follow the loading branch: when one change carries both flags, the rows are there, and
    // an overlay shown a moment ago has to go again.
    if (changes & FrameChange::preview)
        m_loadingOverlay->hide();
}

DataFrameTable::~DataFrameTable()
{
    // The grid goes with the controller; it must not read a model that is
    // gone, nor leave the find bar searching it.
    delete m_findBar;
    // Detaches m_insertedColumn from the grid before the members are destroyed, so the order in
    // which they go does not matter.
    if (m_controller)
        m_controller->showInsertedColumn(nullptr);
}

// Runs before the pane expands but builds it only the first time. The footer is made first because
// the editor takes a reference to it.
void DataFrameTable::makeInsertColumnPane()
{
    if (m_insertColumnEditor)
        return;
    m_insertColumnFooter = new InsertColumnFooter(dataFrame());
    m_insertColumnEditor = new InsertColumnEditor(dataFrame(), *m_insertColumnFooter);
    m_split->setCollapsibleView(m_insertColumnEditor);
    m_split->setDividerView(m_insertColumnFooter);
}

// The container type is part of the id, so the same frame shown in two kinds of container gets two
// separate ids.
QString DataFrameTable::insertColumnPaneId() const
{
    return QString::fromStdString(dataFrame().id().toString()) + QStringLiteral("-insertColumn-") + containerTypeName(m_containerType);
}

// Makes the grid and wires it up, once; later calls return true without doing anything. False
// means that the frame could not supply a grid yet, and frameDidChange() tries again at the next
// preview update.
bool DataFrameTable::makeController()
{
    if (m_controller)
        return true;
    m_controller = PreviewTableController::make(dataFrame(), m_features, &m_undoScope);
    if (!m_controller)
        return false;
    using Relay = PreviewTableRequestRelay;
    Relay& requests = m_controller->requests();
    connect(&requests, &Relay::renameColumnRequested, this, &DataFrameTable::previewTableRenameColumn);
    connect(&requests, &Relay::deleteColumnsRequested, this, &DataFrameTable::previewTableDeleteColumns);
    connect(&requests, &Relay::reorderColumnsRequested, this, &DataFrameTable::previewTableReorderColumns);
    connect(&requests, &Relay::castColumnsRequested, this, &DataFrameTable::previewTableCastColumns);
    connect(&requests, &Relay::changeTextRequested, this, &DataFrameTable::previewTableChangeText);
    connect(&requests, &Relay::duplicateColumnsRequested, this, &DataFrameTable::previewTableDuplicateColumns);
    connect(&requests, &Relay::splitColumnRequested, this, &DataFrameTable::previewTableSplitColumn);
    connect(&requests, &Relay::insertColumnRequested, this, [this](qint64 position) { previewTableInsertColumn(position); });
    connect(&requests, &Relay::sortColumnsRequested, this, &DataFrameTable::previewTableSortColumns);
    connect(&requests, &Relay::groupByRequested, this, &DataFrameTable::previewTableGroupBy);
    connect(&requests, &Relay::dropDuplicatesRequested, this, &DataFrameTable::previewTableDropDuplicates);
    connect(&requests, &Relay::refused, this, &DataFrameTable::previewTableBeep);
    m_split->replaceMainView(m_controller.get());
    // The results bar's Apply and Clear by the keys their tooltips name,
    // where the rows have the keyboard: the grid keeps Tab to itself, so the
    // keyboard never reaches the bar. Nothing to apply or clear beeps.
    const auto resultsKey = [this](QKeySequence keys, bool (*act)(DataFrame&)) {
        auto* shortcut = new QShortcut(keys, m_controller.get());
        // Limits the keys to the time when the focus is in the grid or a child of it. With Qt's
        // default, the whole window, two tables side by side would both claim them and neither
        // would act.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, act] {
            if (!act(dataFrame()))
                previewTableBeep();
        });
    };
    resultsKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), &applyPreviewResults);
    resultsKey(QKeySequence(Qt::CTRL | Qt::Key_K), &clearPreviewResults);
    // The grid's Find (its key or the Edit menu) makes the bar, which then
    // answers the grid's find actions itself.
    connect(m_controller->tableGrid(), &TableGrid::textFinderActionRequested, this, [this](TableGridAction action) {
        if (!m_findBar)
            (void)performTextFinderAction(action);
    });
    // The callbacks read the index, the name and the cell texts from the frame at the time of the
    // call. They capture the table, which is sound because the table owns the model.
    m_insertedColumn = std::make_unique<InsertedColumnModel>(m_controller->model(),
        InsertedColumnModel::Column {[this] { return customColumnIndex(); },
            [this] { return QString::fromStdString(dataFrame().state()->customColumnName); },
            [this](int64_t row) { return customColumnText(row); }});

    // What was set before the grid existed is caught up on here: the annotation, the font and an
    // insertion already begun.
    if (m_pendingDiffAnnotation)
        m_controller->model().setDiffAnnotation(m_pendingDiffAnnotation);
    if (m_font)
        m_controller->setCellFont(m_font->first, m_font->second);
    if (dataFrame().state()->customColumnIndex)
        m_controller->showInsertedColumn(m_insertedColumn.get());
    // Border and overlay are siblings of the split's host and cover the same area, so they have to
    // be stacked above it. The overlay is raised last and lies over the border.
    m_dashedBorder->raise();
    m_loadingOverlay->raise();
    return true;
}

void DataFrameTable::applySettings(const DataFrameSettings& settings)
{
    const auto font = frameTableFont(settings);
    // A font the system lacks keeps the table as it is.
    if (!font)
        return;
    // Remembered as well as applied, because settings can arrive before there is a grid to take
    // them.
    m_font = std::make_pair(*font, settings.columnsWidth);
    if (m_controller)
        m_controller->setCellFont(*font, settings.columnsWidth);
}

// Does nothing without a grid; one made later is built over the rows of that time.
void DataFrameTable::refresh()
{
    if (m_controller)
        m_controller->reload(dataFrame());
}

void DataFrameTable::setDiffAnnotation(std::shared_ptr<const TableDiffAnnotation> annotation)
{
    // The argument is moved from here, so the line below has to read the member. The member also
    // keeps the annotation for a grid that does not exist yet.
    m_pendingDiffAnnotation = std::move(annotation);
    if (m_controller)
        m_controller->model().setDiffAnnotation(m_pendingDiffAnnotation);
}

void DataFrameTable::viewStateDidChange(FrameChanges changes)
{
    if (changes & FrameChange::view) {
        // Back in the preview with an insertion still open and no other editor shown, the frame is
        // selected as an item and the pane's text view gets the keyboard again.
        if (dataFrame().view == FrameView::preview && dataFrame().state()->customColumnIndex && !dataFrame().showEditor) {
            const Uuid id = dataFrame().id();
            document().updateSelectionManager([id](DocumentSelectionManager& manager) { manager.select({id}); });
            QPointer<DataFrameTable> self(this);
            // Table and text view may both be gone after the 100 milliseconds, or the pane may
            // never have opened, so the lambda tests the two in turn.
            QTimer::singleShot(100, this, [self] {
                if (self && self->m_editorTextView)
                    self->m_editorTextView->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    // A repaint is enough here: the rows are the same, so they are not read again.
    if ((changes & FrameChange::showFilters) && m_controller)
        m_controller->tableGrid()->setNeedsDisplayEverywhere();
    if (changes & FrameChange::previewType) {
        m_dashedBorder->showDashedBorder = dataFrame().state()->previewType != PreviewType::DataFrame;
        m_dashedBorder->update();
    }
}

void DataFrameTable::customColumnDidChange()
{
    const bool inserting = dataFrame().state()->customColumnIndex.has_value();
    // Equal values mean that the pane and the state disagree. Inserting with the pane collapsed is
    // true and true, so it opens; not inserting with the pane open is false and false, so it
    // closes. In the other two cases the pane is already right, and toggling would undo it.
    if (inserting == m_split->isCollapsed())
        m_split->toggle();
    if (m_controller) {
        TableGrid& grid = *m_controller->tableGrid();
        // The model is refreshed before the grid takes it and before insertedColumn() is read, so
        // both work with the new index.
        m_insertedColumn->refresh();
        m_controller->showInsertedColumn(inserting ? m_insertedColumn.get() : nullptr);
        // Selects the new column in place of what was selected, with no rows. If the model reports
        // no column, index 0 is used.
        if (inserting)
            grid.restoreSelection(IndexSet {m_insertedColumn->insertedColumn().value_or(0)}, {});
        grid.setNeedsDisplayEverywhere();
    }
    refresh();
}

bool DataFrameTable::eventFilter(QObject* watched, QEvent* event)
{
    // Only looks on: the event is passed to the base class, and the host still handles its resize.
    if (watched == m_splitHost && event->type() == QEvent::Resize)
        placeSplit();
    return DataFrameWidget::eventFilter(watched, event);
}

// The split is moved up by the lift and made taller by the same amount, so its lower edge stays on
// the host's. With a host 400 high and a lift of 10 it would run from -10 to 400, and the host
// clips the top 10. Collapsed, it fills the host exactly.
void DataFrameTable::placeSplit()
{
    const int lift = m_split->isCollapsed() ? 0 : insertColumnDividerSize;
    m_split->setGeometry(0, -lift, m_splitHost->width(), m_splitHost->height() + lift);
}

// Opening moves the keyboard to the editor. Closing gives the selection back to the first of these
// that exists: the columns remembered for this frame, the first column of the schema, the frame
// itself.
void DataFrameTable::insertColumnPaneDidCollapse(bool collapsed)
{
    // The lift depends on the pane being open, and no resize of the host comes with a toggle, so
    // the split is placed again here.
    placeSplit();
    if (!collapsed) {
        // The editor exists by now, because beforeExpanding made it before the pane opened.
        m_editorTextView = m_insertColumnEditor->firstPillTextView();
        if (m_editorTextView)
            m_editorTextView->setFocus(Qt::OtherFocusReason);
        return;
    }
    const Uuid id = dataFrame().id();
    const auto& remembered = document().selectionManager().lastColumnsSelectionByFrame;
    if (const auto found = remembered.find(id); found != remembered.end()) {
        // A copy is needed: found points into the selection manager, which the update on the next
        // line changes.
        const std::set<std::string> columns = found->second;
        document().updateSelectionManager([id, columns](DocumentSelectionManager& manager) { manager.selectColumns(id, columns); });
        if (isVisible())
            becomeFirstResponder();
        return;
    }
    if (dataFrame().state()->schema && !dataFrame().state()->schema->columns.empty()) {
        selectFirstColumn();
        becomeFirstResponder();
        return;
    }
    // With no column to select, the frame is selected as a whole and the table gives up the
    // keyboard if it has it.
    document().updateSelectionManager([id](DocumentSelectionManager& manager) { manager.select({id}); });
    if (isVisible() && hasFocus())
        clearFocus();
}

// Needs a schema with at least one column, which both callers check first. The choice is also
// written to lastColumnsSelectionByFrame, so closing the insert pane later finds it.
void DataFrameTable::selectFirstColumn()
{
    const Uuid id = dataFrame().id();
    const std::string first = dataFrame().state()->schema->columns.front().name;
    document().updateSelectionManager([id, first](DocumentSelectionManager& manager) {
        manager.lastColumnsSelectionByFrame[id] = {first};
        manager.selectColumns(id, {first});
    });
}

// Gives the grid the keyboard and returns true if it did. When canvas items or nothing is
// selected, the first column is selected first, so the keys have a column to act on; an existing
// column selection is left alone.
bool DataFrameTable::becomeFirstResponder()
{
    if (!isVisible())
        return false;
    const SelectionData& selection = document().selectionManager().selection;
    // Values picked in a distribution keep their selection, and the grid does not take the
    // keyboard from them.
    if (std::holds_alternative<DistributionValuesSelection>(selection))
        return false;
    if (std::holds_alternative<CanvasItemsSelection>(selection) || std::holds_alternative<UnsetSelection>(selection)) {
        if (!dataFrame().state()->schema || dataFrame().state()->schema->columns.empty())
            return false;
        selectFirstColumn();
    }
    if (!m_controller)
        return false;
    m_controller->tableGrid()->setFocus(Qt::OtherFocusReason);
    return true;
}

// Ends an insertion under way, or else begins one at the start of the first selected range: if
// that range begins at column 2, the new column goes in at position 2. With no grid or no selected
// column it beeps.
void DataFrameTable::toggleInsertColumn()
{
    if (!m_controller) {
        previewTableBeep();
        return;
    }
    if (dataFrame().state()->customColumnIndex) {
        endCustomColumn(dataFrame());
        return;
    }
    const IndexSet selected = m_controller->tableGrid()->selectedColumnIndexes();
    if (selected.isEmpty()) {
        previewTableBeep();
        return;
    }
    beginCustomColumn(dataFrame(), selected.ranges().front().location);
}

void DataFrameTable::splitSelectedColumn()
{
    const IndexSet selected = m_controller ? m_controller->tableGrid()->selectedColumnIndexes() : IndexSet {};
    const auto& schema = dataFrame().state()->schema;
    // The tests run from left to right, so the ranges are read only when the selection has one and
    // the schema exists. The index must also lie within the schema: with 5 columns, 4 is the last
    // one accepted and 5 beeps.
    if (!m_controller || !schema || selected.isEmpty() || selected.ranges().front().location >= int64_t(schema->columns.size())) {
        previewTableBeep();
        return;
    }
    SplitColumnItem item;
    item.frameId = dataFrame().id();
    item.column = schema->columns[size_t(selected.ranges().front().location)].name;
    document().sheetsManager()->request(std::move(item));
}

// Makes the bar on first use and returns the same one afterwards, or null while there is no grid
// to search.
TableGridFindBar* DataFrameTable::makeFindBar()
{
    if (m_findBar || !m_controller)
        return m_findBar;
    m_findBar = new TableGridFindBar(*m_controller->tableGrid(), m_findBarContainer);
    m_findBarContainer->layout()->addWidget(m_findBar);
    // Dismissing the bar keeps it for the next search; the keyboard goes back to the grid so that
    // it is not left in a hidden field.
    connect(m_findBar, &TableGridFindBar::dismissed, this, [this] {
        if (m_controller)
            m_controller->tableGrid()->setFocus(Qt::OtherFocusReason);
    });
    return m_findBar;
}

// Only the two actions that open the bar may create it; the others need one already made. The
// result tells the caller whether the action was carried out.
bool DataFrameTable::performTextFinderAction(TableGridAction action)
{
    if (action == TableGridAction::showFindInterface || action == TableGridAction::useSelectionForFind) {
        if (TableGridFindBar* bar = makeFindBar()) {
            action == TableGridAction::showFindInterface ? bar->showBar() : bar->useSelectionForFind();
            return true;
        }
        return false;
    }
    if (!m_findBar)
        return false;
    switch (action) {
    case TableGridAction::findNext: m_findBar->findNext(); return true;
    case TableGridAction::findPrevious: m_findBar->findPrevious(); return true;
    case TableGridAction::hideFindInterface: m_findBar->hideBar(); return true;
    default: return false;
    }
}

// Answers whether an action is possible without creating the bar, so it can be asked as often as a
// menu needs. The opening actions need just a grid, while next and previous need a visible bar
// with text in its field.
bool DataFrameTable::validateTextFinderAction(TableGridAction action) const
{
    if (action == TableGridAction::showFindInterface || action == TableGridAction::useSelectionForFind)
        return m_controller != nullptr;
    if (!m_findBar)
        return false;
    switch (action) {
    case TableGridAction::findNext:
    case TableGridAction::findPrevious: return m_findBar->isBarVisible() && !m_findBar->searchField()->text().isEmpty();
    case TableGridAction::hideFindInterface: return m_findBar->isBarVisible();
    default: return false;
    }
}

std::optional<int64_t> DataFrameTable::customColumnIndex() const
{
    return dataFrame().state()->customColumnIndex;
}

QString DataFrameTable::customColumnText(int64_t row) const
{
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    return vorn::customColumnText(dataFrame(), row);
}

void DataFrameTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Border and overlay are not in the layout, so they are fitted to the table by hand.
    m_dashedBorder->setGeometry(rect());
    m_loadingOverlay->setGeometry(rect());
}

void DataFrameTable::dragEnterEvent(QDragEnterEvent* event)
{
    enterDataFileDrag(*event);
}

void DataFrameTable::dragMoveEvent(QDragMoveEvent* event)
{
    moveDataFileDrag(*event);
}

void DataFrameTable::dropEvent(QDropEvent* event)
{
    dropDataFiles(*event, document());
}

// Runs the change before it returns, which is what lets the callers' lambdas capture their
// arguments by reference.
void DataFrameTable::withSelectionUndo(const std::function<void(UndoManager*)>& change)
{
    UndoManager& undo = m_undoScope;
    // Without a grid there is no selection to bring back, so the change goes in alone, with no
    // group around it.
    if (!m_controller) {
        change(&undo);
        return;
    }
    // One entry: undo takes the step back, then the selection shown before it.
    undo.beginUndoGrouping();
    const TableGrid& grid = *m_controller->tableGrid();
    // Registered ahead of the change because a group is undone from its last entry to its first:
    // the columns are back in place when the selection is set on them. The indexes are also read
    // here, before the change can alter them.
    registerSelectionUndo(undo, PreviewTableState {{}, grid.selectedColumnIndexes(), grid.selectedRowIndexes()});
    change(&undo);
    undo.endUndoGrouping();
}

// The step registers its own opposite when it runs, so the selection also follows redo. If column
// 2 was selected before a change and nothing after it, undo restores {2} and registers the empty
// selection, and redo restores that and registers {2} again.
void DataFrameTable::registerSelectionUndo(UndoManager& undoManager, PreviewTableState state)
{
    QPointer<DataFrameTable> self(this);
    undoManager.registerUndo(this, [self, &undoManager, state] {
        // The undo manager can outlive the table. With the table or its grid gone, the step does
        // nothing and registers no opposite.
        if (!self || !self->m_controller)
            return;
        TableGrid& grid = *self->m_controller->tableGrid();
        // Has to be read before restoreSelection() replaces it.
        const PreviewTableState now {{}, grid.selectedColumnIndexes(), grid.selectedRowIndexes()};
        grid.restoreSelection(state.selectedColumns, state.selectedRows);
        self->registerSelectionUndo(undoManager, now);
    });
}

void DataFrameTable::previewTableRenameColumn(const std::string& oldName, const std::string& newName)
{
    withSelectionUndo([&](UndoManager* undo) { renameColumn(dataFrame(), oldName, newName, undo); });
}

void DataFrameTable::previewTableDeleteColumns(const ColumnNames& names)
{
    withSelectionUndo([&](UndoManager* undo) { deleteColumns(dataFrame(), names, undo); });
}

void DataFrameTable::previewTableReorderColumns(const ColumnNames& names)
{
    withSelectionUndo([&](UndoManager* undo) { reorderColumns(dataFrame(), names, undo); });
}

void DataFrameTable::previewTableCastColumns(const ColumnNames& names, const CastableType& type)
{
    withSelectionUndo([&](UndoManager* undo) { castColumns(dataFrame(), names, type, undo); });
}

void DataFrameTable::previewTableChangeText(const ColumnNames& names, TextChange change)
{
    withSelectionUndo([&](UndoManager* undo) {
        switch (change) {
        case TextChange::trim: trimValues(dataFrame(), names, {}, undo); break;
        case TextChange::uppercase: uppercaseValues(dataFrame(), names, {}, undo); break;
        case TextChange::lowercase: lowercaseValues(dataFrame(), names, {}, undo); break;
        }
    });
}

void DataFrameTable::previewTableDuplicateColumns(const ColumnNames& names)
{
    // Tested before withSelectionUndo(), so a refusal leaves no undo entry that holds only a
    // selection.
    if (!dataFrame().state()->schema) {
        previewTableBeep();
        return;
    }
    withSelectionUndo([&](UndoManager* undo) { duplicateColumns(dataFrame(), names, undo); });
}

// Only asks for the sheet. The frame does not change yet, so no undo entry is made here.
void DataFrameTable::previewTableSplitColumn(const std::string& name)
{
    Document* document = dataFrame().document();
    if (!document)
        return;
    SplitColumnItem item;
    item.frameId = dataFrame().id();
    item.column = name;
    document->sheetsManager()->request(std::move(item));
}

// Returns false without a beep when the selection offers no text column, so the caller can choose
// how to respond.
bool DataFrameTable::splitFirstSelectedColumn()
{
    const std::optional<std::string> column = columnToSplit();
    if (!column)
        return false;
    previewTableSplitColumn(*column);
    return true;
}

// Looks at the first selected column only, and returns its name if the schema has it with the type
// String. Any other outcome, from a missing grid to a number column, gives nullopt.
std::optional<std::string> DataFrameTable::columnToSplit() const
{
    if (!m_controller || !dataFrame().state()->schema)
        return std::nullopt;
    const IndexSet& selected = m_controller->tableGrid()->selectedColumnIndexes();
    if (selected.isEmpty())
        return std::nullopt;
    // The grid's index is turned into a name by the relay and is not used on the schema directly.
    // An index that stands for no column gives an empty list, which ends the search.
    const PreviewTableRequestRelay::ColumnNames names
        = m_controller->requests().columnNames(IndexSet {selected.ranges().front().location});
    if (names.empty())
        return std::nullopt;
    const auto& schema = dataFrame().state()->schema->columns;
    const auto found = std::find_if(schema.begin(), schema.end(), [&](const SchemaItem& c) { return c.name == names.front(); });
    if (found == schema.end() || found->type.id != CastableTypeId::String)
        return std::nullopt;
    return found->name;
}

void DataFrameTable::previewTableInsertColumn(int64_t position)
{
    beginCustomColumn(dataFrame(), position);
}

// Without an order the choice is left to a sheet, and nothing changes yet. With one, it applies to
// all the names: columns a and b become two descriptors, a before b, with the same order.
void DataFrameTable::previewTableSortColumns(const ColumnNames& names, std::optional<SortOrder> order)
{
    Document* document = dataFrame().document();
    if (!order) {
        if (!document)
            return;
        SortByItem item;
        item.frameId = dataFrame().id();
        item.columns = names;
        document->sheetsManager()->request(std::move(item));
        return;
    }
    std::vector<FrameSortDescriptor> descriptors;
    for (const std::string& name : names)
        descriptors.emplace_back(name, *order);
    withSelectionUndo([&](UndoManager* undo) { addSort(dataFrame(), descriptors, undo); });
}

void DataFrameTable::previewTableGroupBy(const ColumnNames& names)
{
    if (Document* document = dataFrame().document()) {
        GroupByItem item;
        item.frameId = dataFrame().id();
        item.columns = names;
        document->sheetsManager()->request(std::move(item));
    }
}

void DataFrameTable::previewTableDropDuplicates(const ColumnNames& names, DropDuplicatesKeepOption keep)
{
    withSelectionUndo([&](UndoManager* undo) { dropDuplicates(dataFrame(), names, keep, undo); });
}

// Used where a request cannot be met. Both the document and its beep service may be missing, and
// the refusal is then silent.
void DataFrameTable::previewTableBeep()
{
    if (Document* document = dataFrame().document())
        if (document->services().beep)
            document->services().beep();
}

} // namespace vorn
