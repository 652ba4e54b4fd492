/*
 * Shows a searchable list of columns with a details popover on the current row, a row menu, drags,
 * and a dashed border while a query result is pending. showExplorationColumns feeds it from a
 * document and a chart through the setters. Columns, pending result and search all end in
 * refilter, which resets the model and then brings the details button up to date. One event filter
 * serves both the list and the popover's window, so keys and clicks work in either. What the user
 * asks of a column leaves as signals for others to carry out.
 */
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/ControlsViews/FilterField.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/Exploration/ColumnSearch.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Exploration/EncodingAttachment.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnCellView.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationCompositeNotice.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The list of columns whose drag shows the column's pill under the pointer
// and says when it ends, whatever became of it.
class ColumnsListView final : public QListView {
public:
    using QListView::QListView;

    // Run once the drag is over, dropped or cancelled; it may be left empty.
    std::function<void()> dragEnded;

protected:
    void startDrag(Qt::DropActions supportedActions) override
    {
        const QModelIndexList indexes = selectedIndexes();
        auto* columns = qobject_cast<ExplorationColumnsModel*>(model());
        // With nothing selected or another kind of model there is no pill to make, so the base
        // class takes over.
        if (indexes.isEmpty() || !columns) {
            QListView::startDrag(supportedActions);
            return;
        }
        // Null when the model has no frame id, and then no drag starts. The model announces the
        // drag only when it returns data, so an announcement made here is followed by dragEnded.
        QMimeData* data = columns->mimeData(indexes);
        if (!data)
            return;
        auto* drag = new QDrag(this);
        // The drag owns the data from here on.
        drag->setMimeData(data);
        ExplorationColumnDragPill pill(columns->columns()[static_cast<size_t>(indexes.front().row())]);
        // The pill has no parent to take colours from, so it is given the list's palette. It lives
        // on the stack, as only its picture goes into the drag.
        pill.setPalette(palette());
        drag->setPixmap(pill.snapshot(devicePixelRatioF()));
        // Holds the pill 12 from its left edge, over the badge that spans 8 to 24, and halfway
        // down.
        drag->setHotSpot(QPoint(12, ExplorationColumnDragPill::pillHeight / 2));
        // Returns when the drag has ended. Copy is the sole action offered, so a drop does not ask
        // the list to give up its row.
        drag->exec(Qt::CopyAction, Qt::CopyAction);
        if (dragEnded)
            dragEnded();
    }
};

// A row of the Columns side set in from both edges, as wide as the list less 20.
QHBoxLayout* insetRow(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(widget);
    return row;
}

} // namespace

// An empty list and no value mean different things: the first is a pending result whose columns
// are not known yet, the second is no pending result at all. A preview wins over both. A bound
// frame that has content, or is not being built, gives no value.
std::optional<std::vector<SchemaItem>> pendingColumnsResult(const std::optional<std::vector<SchemaItem>>& preview,
    const DynamicFrameContents& contents, const std::optional<Uuid>& boundFrame)
{
    if (preview)
        return preview;
    if (boundFrame && !contents.content(*boundFrame) && contents.isBuilding(*boundFrame))
        return std::vector<SchemaItem>();
    return std::nullopt;
}

ColumnDetails explorationColumnDetails(const Document* document, const DataChart& chart, const SchemaItem& column)
{
    ColumnDetails details {QString::fromStdString(column.name),
        QString::fromStdString(typeDisplayName(column.type)), std::nullopt};
    const auto id = chart.datasetFrameId();
    // Null without a document or an id, and also when the item is not a DataFrame. Name and type
    // are then all the details there are.
    const auto frame = document && id ? std::dynamic_pointer_cast<DataFrame>(document->item(*id)) : nullptr;
    // The entry points into the dictionary, which lives just as long as this statement, so the
    // description is copied out inside it.
    if (const auto dictionary = frame ? readFrameDictionary(*frame) : std::nullopt)
        if (const DescriptionEntry* entry = dictionary->entry(column.name); entry && entry->description)
            details.description = QString::fromStdString(*entry->description);
    return details;
}

void showExplorationColumns(ExplorationColumnsView& view, Document* document, const DataChart& chart,
    std::vector<SchemaItem> sourceColumns, const std::optional<std::vector<SchemaItem>>& preview)
{
    // Bound only while the document has the record: a query removed goes
    // from the document's list a moment before the chart lets go of its id.
    std::optional<Uuid> bound;
    // Stays empty unless the chart's id matches a record in the document, and the notice, the
    // computation and the pending result below all depend on that.
    if (const auto& id = chart.dynamicFrameId(); id && document)
        for (const DynamicFrameRecordPtr& frame : document->dynamicFrames())
            if (frame->id() == *id)
                bound = id;
    view.setCompositeNoticeShown(bound.has_value());
    // Without a document nothing can be computed, so a preview is the one possible pending result.
    if (!document) {
        view.setPendingResult(preview);
        view.setColumns(std::move(sourceColumns), chart.datasetFrameId());
        return;
    }
    // The list needs the query's columns even before a column is bound (no
    // chart load asks for them then); a failed computation is not retried
    // here, the chart says why it has none.
    DynamicFrameContents& contents = DynamicFrameContents::of(*document);
    // Asked for before the pending result is worked out, because pendingColumnsResult looks at
    // whether the frame is being built.
    if (bound && !contents.content(*bound) && !contents.failure(*bound))
        contents.ensureContent(*bound);
    // A pending result: the preview's columns, else (an applied query whose
    // columns are still being computed) none yet, never the old source's.
    view.setPendingResult(pendingColumnsResult(preview, contents, bound));
    // Both setters refilter, so the list is rebuilt twice and the second pass sees both values.
    view.setColumns(std::move(sourceColumns), chart.datasetFrameId());
}

// Builds the list, the notice and the search from top to bottom and wires them together. The model
// has to be set on the list before the selection model is connected.
ExplorationColumnsView::ExplorationColumnsView(QWidget* parent)
    : QWidget(parent)
    , m_beep([] { QApplication::beep(); })
{
    setObjectName(QStringLiteral("ExplorationColumns"));
    // The list takes the height; the notice and the search sit under it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(8);
    m_search = new FilterField(this);
    m_search->setObjectName(QStringLiteral("ExplorationColumnSearch"));
    m_search->setFilterOptions({columnTypeFilterOption()});
    m_search->textField()->setPlaceholderText(tr("Search Columns"));
    m_search->textField()->setAccessibleName(tr("Search columns"));
    m_model = new ExplorationColumnsModel(this);
    auto* list = new ColumnsListView(this);
    // Passes the end of a drag on as a signal, the counterpart of columnsDragged.
    list->dragEnded = [this] { emit columnsDragEnded(); };
    m_list = list;
    m_list->setItemDelegate(new ExplorationColumnCellDelegate(m_list));
    m_list->setObjectName(QStringLiteral("ExplorationColumnList"));
    m_list->setAccessibleName(tr("Columns"));
    m_list->setModel(m_model);
    // One column at a time: a drag carries one column, as the shelves take one.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setDefaultDropAction(Qt::CopyAction);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    // The stretch of 1 gives the list the spare height; the rows below keep their own.
    layout->addWidget(m_list, 1);
    m_notice = new ExplorationCompositeNotice(this);
    m_notice->hide();
    layout->addLayout(insetRow(m_notice));
    layout->addLayout(insetRow(m_search));
    connect(m_notice, &ExplorationCompositeNotice::showQueryRequested, this, &ExplorationColumnsView::showQueryRequested);
    connect(m_notice, &ExplorationCompositeNotice::removeQueryRequested, this,
        &ExplorationColumnsView::removeQueryRequested);
    // Lies over the list as its child and in no layout, so its geometry is set by hand in
    // setPendingResult and on each resize of the list.
    m_pendingBorder = new DashedBorder(palette().color(QPalette::Highlight), true, 2, m_list);
    m_pendingBorder->setObjectName(QStringLiteral("ExplorationColumnsPendingBorder"));
    // Lets clicks through to the rows beneath.
    m_pendingBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pendingBorder->hide();

    connect(m_search, &FilterField::filterStateChanged, this, [this](const FilterState& state) {
        m_filter = state;
        refilter();
    });
    // Lets eventFilter see the list's keys before the list does, and its resizes for the border.
    m_list->installEventFilter(this);
    // This selection model came with setModel above. Setting another model would bring a new one,
    // and this connection and the next would be lost.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showDetailButton(); });
    // An open popover follows one selected row; with none it closes.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_detail && m_detail->isPopoverShown() && m_list->selectionModel()->selectedIndexes().size() != 1)
            m_detail->togglePopover();
    });
    // The button is placed over its row by hand and has to be put back when the rows scroll.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeDetailButton(); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
        emit columnActivated(index.data(Qt::DisplayRole).toString().toStdString());
    });
    connect(m_model, &ExplorationColumnsModel::columnsDragged, this, &ExplorationColumnsView::columnsDragged);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListView::customContextMenuRequested, this, &ExplorationColumnsView::showRowMenu);
}

void ExplorationColumnsView::showRowMenu(const QPoint& position)
{
    // A click below the last row has no valid index, so there is no menu.
    QMenu* menu = makeRowMenu(m_list->indexAt(position), this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // For a scroll area the requested position is in the viewport's coordinates, hence the mapping
    // from there.
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

// Builds the menu without showing it and returns null for an invalid index. The menu belongs to
// the given parent.
QMenu* ExplorationColumnsView::makeRowMenu(const QModelIndex& index, QWidget* parent)
{
    if (!index.isValid())
        return nullptr;
    const auto& shown = m_model->columns();
    // Copied, since the model may be reset while the menu is open; the actions below keep the
    // name, not the row.
    const SchemaItem column = shown[static_cast<size_t>(index.row())];
    const std::string name = column.name;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("ExplorationColumnMenu"));
    // A reset makes the persistent index invalid, and the action then does nothing.
    menu->addAction(tr("Show Details"), this, [this, index = QPersistentModelIndex(index)] {
        if (index.isValid())
            showColumnDetails(index);
    });
    menu->addSeparator();
    menu->addAction(tr("Add to X Axis"), this, [this, name] { emit addToShelfRequested(ExplorationShelfKey::bottom, name); });
    menu->addAction(tr("Add to Y Axis"), this, [this, name] { emit addToShelfRequested(ExplorationShelfKey::left, name); });
    // Numbers and times do not split a chart into series.
    if (!column.type.isNumeric() && !column.type.isDate())
        menu->addAction(tr("Split By"), this, [this, name] { emit splitByRequested(name); });
    menu->addSeparator();
    QMenu* attach = menu->addMenu(tr("Attach to Attribute"));
    const QColor ink = palette().color(QPalette::WindowText);
    const std::pair<chart::EncodingChannel, const char*> channels[] = {
        {chart::EncodingChannel::color, "paintpalette.fill"}, {chart::EncodingChannel::opacity, "circle.lefthalf.filled"},
        {chart::EncodingChannel::size, "circle.circle"}, {chart::EncodingChannel::label, "textformat"}};
    // The channel is captured through an initializer because a structured binding cannot be
    // captured by name before C++20.
    for (const auto& [channel, symbol] : channels)
        attach->addAction(symbolIcon(QString::fromLatin1(symbol), ink), displayName(channel), this,
            [this, name, channel = channel] { emit attachRequested(name, channel); });
    return menu;
}

// Makes the row current and opens its details. An index that is invalid or from another model
// beeps and changes nothing.
void ExplorationColumnsView::showColumnDetails(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != m_model) {
        m_beep();
        return;
    }
    m_list->setCurrentIndex(index);
    // Called directly because a row that is already current sends no currentChanged.
    showDetailButton();
    // A popover that was open has already followed to the new row, and toggling it here would
    // close it.
    if (m_detail && !m_detail->isPopoverShown())
        m_detail->togglePopover();
}

// Closes the details if they are open on the selected row, otherwise opens them there. Anything
// but exactly one selected column beeps.
void ExplorationColumnsView::toggleDetailsOfSelection()
{
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.size() != 1) {
        m_beep();
        return;
    }
    if (m_list->currentIndex() == selected.front() && m_detail && m_detail->isPopoverShown())
        m_detail->togglePopover();
    else
        showColumnDetails(selected.front());
}

void ExplorationColumnsView::revealColumn(const std::string& column)
{
    // Asked for one column, the list shows them all again, whatever the
    // search hid: the column stands among its neighbours.
    if (!m_filter.filters.empty() || !m_filter.value.isEmpty()) {
        // As the field does not report this change, m_filter is cleared and the list refiltered by
        // hand.
        m_search->setFilterState({}); // shown, not told back
        m_filter = {};
        refilter();
    }
    // Read after the refilter, so that the row found is a row of the unfiltered list.
    const auto& shown = m_model->columns();
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const SchemaItem& c) { return c.name == column; });
    // An unknown column leaves selection and focus alone, though the search has been cleared by
    // then.
    if (found == shown.end())
        return;
    const int row = static_cast<int>(found - shown.begin());
    const QModelIndex index = m_model->index(row);
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
    m_list->setFocus(Qt::OtherFocusReason);
}

// The frame id is kept as well, since refilter passes it to the model, where it decides whether
// rows can be dragged.
void ExplorationColumnsView::setColumns(std::vector<SchemaItem> columns, std::optional<Uuid> frameId)
{
    m_all = std::move(columns);
    m_frameId = frameId;
    refilter();
}

// An empty list still counts as pending and shows the border; no value takes the border and the
// description away.
void ExplorationColumnsView::setPendingResult(std::optional<std::vector<SchemaItem>> columns)
{
    m_pending = std::move(columns);
    m_pendingBorder->showDashedBorder = m_pending.has_value();
    m_pendingBorder->setVisible(m_pending.has_value());
    if (m_pending) {
        m_pendingBorder->setGeometry(m_list->rect());
        m_pendingBorder->raise();
    }
    m_list->setAccessibleDescription(m_pending ? tr("Columns of the pending query result") : QString());
    m_pendingBorder->update();
    refilter();
}

void ExplorationColumnsView::setCompositeNoticeShown(bool shown)
{
    m_notice->setVisible(shown);
}

// The reset clears the current row without a currentChanged signal, so the button has to be
// updated by hand. An open popover closes when its row is gone.
void ExplorationColumnsView::refilter()
{
    m_model->setColumns(searchColumns(listed(), m_filter), m_frameId);
    showDetailButton();
}

// Keeps at most one details button, remembered by its column's name. If the current row still has
// that name, the button is just put in place again; if the name differs or is no longer listed,
// the old one is dropped. A new one is made when the current name is found, and it opens at once
// if the old one was open.
void ExplorationColumnsView::showDetailButton()
{
    const QModelIndex current = m_list->currentIndex();
    const std::string name = current.isValid() ? current.data(Qt::DisplayRole).toString().toStdString() : std::string();
    const auto& all = listed();
    const auto found = std::find_if(all.begin(), all.end(), [&](const SchemaItem& c) { return c.name == name; });
    bool follow = false;
    if (m_detail && (found == all.end() || name != m_detailColumn)) {
        // An open popover moves to the new row. The old one may be handling
        // the key that moved the row: it goes after the event.
        follow = m_detail->isPopoverShown();
        // Closed before the button is hidden, so that its window does not outlive it.
        if (follow)
            m_detail->togglePopover();
        m_detail->hide();
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    if (found == all.end() || m_detail) {
        placeDetailButton();
        return;
    }
    m_detailColumn = name;
    // Copied, because the details are made later, when the list found points into may have
    // changed.
    const SchemaItem column = *found;
    // The content function needs the popover that is only now being constructed. This shared
    // holder is filled right after the constructor, and its QPointer turns null if the popover is
    // deleted.
    auto popover = std::make_shared<QPointer<Popover>>();
    m_detail = new Popover(QStringLiteral("info.circle"), std::nullopt,
        [this, column, popover](bool) -> QWidget* {
            auto* content = new QWidget;
            auto* layout = new QVBoxLayout(content);
            layout->setContentsMargins(14, 10, 14, 10);
            // Without a provider the details are the name and the type, with no description.
            const ColumnDetails details = m_details ? m_details(column)
                                                    : ColumnDetails {QString::fromStdString(column.name),
                                                          QString::fromStdString(typeDisplayName(column.type)), std::nullopt};
            layout->addWidget(new ColumnDetailView(details, [this, column, popover] {
                // The popover closes first, so it is not left standing over whatever answers the
                // request.
                if (*popover && (*popover)->isPopoverShown())
                    (*popover)->togglePopover();
                emit openDictionaryRequested(column.name);
            }));
            return content;
        },
        m_list->viewport());
    *popover = m_detail;
    // Beside its row, where it leaves the list in view.
    m_detail->setPreferredEdge(Popover::Edge::right);
    m_detail->setObjectName(QStringLiteral("ColumnDetailPopover"));
    m_detail->button()->setAccessibleName(tr("Details of %1").arg(QString::fromStdString(name)));
    m_detail->button()->setToolTip(tr("Column Details"));
    // It stands on the chosen row, drawn in the selection colour: its ring
    // takes the selection's text colour, as the row's title does.
    m_detail->button()->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                                     " QToolButton:focus { border: 1px solid palette(highlighted-text); border-radius: 4px; }"));
    // The popover's window gets its keys and clicks itself. Filtering it here is what lets
    // eventFilter handle Space, the arrow keys and clicks on other rows.
    connect(m_detail, &Popover::popoverShown, this, [this, popover] {
        if (*popover && (*popover)->popoverWindow())
            (*popover)->popoverWindow()->installEventFilter(this);
    });
    m_detail->show();
    placeDetailButton();
    // Opened again only for a single selected row, the same rule by which the selectionChanged
    // handler closes it.
    if (follow && m_list->selectionModel()->selectedIndexes().size() == 1)
        m_detail->togglePopover();
}

void ExplorationColumnsView::placeDetailButton()
{
    if (!m_detail)
        return;
    // In the viewport's coordinates, which fit because the button is a child of the viewport.
    const QRect row = m_list->visualRect(m_list->currentIndex());
    const QSize size = m_detail->sizeHint();
    // Two pixels in from the right and centred on the row: for a row 28 high from 0 with its right
    // edge at 239, a button 20 square goes to 217, 3.
    m_detail->setGeometry(row.right() - size.width() - 2, row.center().y() - size.height() / 2, size.width(),
        size.height());
    m_detail->raise();
}

void ExplorationColumnsView::hideEvent(QHideEvent* event)
{
    // Leaving the tab (or the Columns scope) closes the details.
    if (m_detail && m_detail->isPopoverShown())
        m_detail->togglePopover();
    QWidget::hideEvent(event);
}

// Watches the list and, while there is a details button, the window of its popover. Events it
// handles itself stop here; the others go on to the watched object.
bool ExplorationColumnsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::Resize)
        m_pendingBorder->setGeometry(m_list->rect());
    const bool fromPopover = m_detail && watched == m_detail->popoverWindow();
    if ((watched == m_list || fromPopover) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space (alone) toggles the selected column's details and is never
        // passed on; without exactly one selected column it beeps.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            toggleDetailsOfSelection();
            return true;
        }
        // While the popover shows, the list's keys still move its row (the
        // popover follows).
        const int moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        if (fromPopover && std::find(std::begin(moves), std::end(moves), key->key()) != std::end(moves)) {
            // The copy comes through this filter again, now watched on the list, and passes on to
            // it. Moving the row may replace m_detail during the call, so nothing touches it
            // afterwards.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(m_list, &copy);
            return true;
        }
    }
    // A click on another row closes the popover (a click outside it) and
    // opens it at that row.
    if (fromPopover && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint global = press->globalPosition().toPoint();
        const QWidget* window = m_detail->popoverWindow();
        // A press inside the window belongs to the popover. One outside is mapped into the list to
        // find the row under it.
        if (!window->rect().contains(window->mapFromGlobal(global))) {
            const QModelIndex row = m_list->indexAt(m_list->viewport()->mapFromGlobal(global));
            // A press on the current row is left out, so it closes the popover without opening it
            // again. For another row the opening waits for the event loop, when this press has
            // been dealt with; the persistent index guards against a reset in between.
            if (row.isValid() && m_list->viewport()->rect().contains(m_list->viewport()->mapFromGlobal(global))
                && row != m_list->currentIndex())
                QTimer::singleShot(0, this, [this, row = QPersistentModelIndex(row)] {
                    if (row.isValid())
                        showColumnDetails(row);
                });
        }
    }
    // The press is passed on as well, so the popover still gets to close itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
