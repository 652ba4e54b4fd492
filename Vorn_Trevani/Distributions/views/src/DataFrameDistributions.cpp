/*
 * Shows a frame's columns as a horizontally scrolling row of cards and keeps that row in step with
 * the frame's state. State changes arrive through reload(), which rebuilds the cards only when the
 * schema object differs, then hands the snapshot just to the cards whose counts, chart or loading
 * flag changed. The column selection is held by the document: clicks and keys write it there, and
 * syncSelection() paints it back onto the cards. The card list and its name-to-position index
 * change together, and both follow schema order. Scrolling, resizing and reloading each end in
 * updateAttachments(), which decides which charts are attached.
 */
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"

#include "SharedFrame.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Distributions/ColumnDrag.h"
#include "VornTrevani/Distributions/DistributionGridKeys.h"
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DistributionColumnWidths.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <VornCore/Preview/Schema.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QSettings>
#include <QTableView>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPointer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_set>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcDistributions, "Distributions")

// The frame's callback for the columns in view: the strip that answers, and
// the callback it replaced (a strip of another view of the frame, which may
// be closed by the time this one goes).
struct StripColumns {
    // Turns null by itself when the widget is destroyed, so a call that comes later returns an
    // empty list instead of reaching a dead view.
    QPointer<DataFrameDistributions> strip;
    // Each strip copies the callback it displaces, which makes a chain from the newest strip back
    // to the oldest. Copies of the callback share the older links.
    std::shared_ptr<const StripColumns> replaced;

    // Asks this link only. Older links are walked by the destructor, when it has to find a
    // successor.
    std::vector<std::string> operator()() const { return strip ? strip->visibleColumns() : std::vector<std::string>(); }
};

// The frame id and column name a dragged card carries; none for another drag.
std::optional<std::pair<std::string, std::string>> draggedCard(const QMimeData* mime)
{
    // The format is tested first so that drags of files, text or anything else end here.
    if (!mime || !mime->hasFormat(QString::fromLatin1(columnDragMimeType)))
        return std::nullopt;
    const QList<QByteArray> lines = mime->data(QString::fromLatin1(columnDragMimeType)).split('\n');
    // Exactly two parts count as a card: "id\nprice" gives two and is taken, "id" alone gives one
    // and is refused.
    if (lines.size() != 2)
        return std::nullopt;
    return std::pair(lines[0].toStdString(), lines[1].toStdString());
}

// One opener serves all strips. It is built on first use, starts out empty, and is returned by
// reference so that the setter can assign through it.
DataFrameDistributions::ColumnWindowOpener& columnWindowOpener()
{
    static DataFrameDistributions::ColumnWindowOpener opener;
    return opener;
}

} // namespace

// Call this before strips are built. A card is told once, when it is created, whether windows are
// available, although the opener itself is looked up again at each request.
void DataFrameDistributions::setColumnWindowOpener(ColumnWindowOpener opener)
{
    columnWindowOpener() = std::move(opener);
}

// Builds the widgets, subscribes to changes, registers the visible-columns callback and fills the
// cards last, because filling them relies on the layout and the stored widths.
DataFrameDistributions::DataFrameDistributions(DataFrame& frame, ContainerType container, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("DataFrameDistributions"));
    setAccessibleName(tr("Distributions"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("DistributionStrip"));
    m_stripLayout = new QHBoxLayout(m_strip);
    m_stripLayout->setContentsMargins(10, 10, 10, 10);
    m_stripLayout->setSpacing(10);
    // The stretch stays the last layout entry and pushes the cards to the left; rebuildItems()
    // inserts each card in front of it.
    m_stripLayout->addStretch(1);
    // Cards dragged within the frame drop between cards (a column move).
    m_strip->setAcceptDrops(true);
    // Drags over the strip are handled in eventFilter(), so the strip can stay a plain QWidget.
    m_strip->installEventFilter(this);
    // A child of the strip but not in its layout: it scrolls along with the cards, and
    // showDropIndicator() places it by hand.
    m_dropIndicator = new QFrame(m_strip);
    m_dropIndicator->setObjectName(QStringLiteral("DistributionDropIndicator"));
    m_dropIndicator->setAutoFillBackground(true);
    m_dropIndicator->setBackgroundRole(QPalette::Highlight);
    m_dropIndicator->hide();
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("DistributionGrid"));
    m_scroll->setAccessibleName(tr("Column Distributions"));
    // The scroll area takes ownership of the strip, which was made without a parent. The strip's
    // layout has to be in place by now.
    m_scroll->setWidget(m_strip);
    // Lets the strip take the viewport's height, so the cards fit without the vertical scroll bar
    // that is switched off next.
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The strip's keyboard: the column selection's moves (the scroll area's
    // own arrow scrolling gives way to them).
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->installEventFilter(this);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateAttachments(); });
    m_placeholder = new QLabel(tr("Computing distributions…"), this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_placeholder, 1);
    // Focus given to the view lands on the scroll area, whose key events eventFilter() sees.
    // reload() drops and restores this proxy as the cards go and come.
    setFocusProxy(m_scroll);

    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            // Either bit is enough; other kinds of state change leave the cards alone.
            if (changes & (FrameChange::distributions | FrameChange::schema))
                reload();
        });
    // Read before reload() below, which sizes each card from this map.
    m_columnWidths = distributioncolumnwidths::read(QSettings(), frame.id());
    if (Document* document = frame.document())
        connect(document, &Document::selectionManagerChanged, this, [this] { syncSelection(); });
    // Selected cards are grey while the keyboard is elsewhere.
    connect(qApp, &QApplication::focusChanged, this, [this] { syncSelection(); });
    // A view (not the frame) answers which columns it shows: the frame keeps
    // only a callback, which must not outlive this view. The newest strip
    // answers; the callback remembers the ones it replaced, so closing it
    // hands the answer back to a strip still open.
    StripColumns mine{this, nullptr};
    FrameRunner& runner = frameRunner(frame);
    // target() gives null when no callback is set or when it is of another type; then there is no
    // older strip to remember. The copy has to be made before the new callback takes its place.
    if (const auto* replaced = runner.visibleDistributionColumns().target<StripColumns>())
        mine.replaced = std::make_shared<const StripColumns>(*replaced);
    runner.setVisibleDistributionColumns(std::move(mine));
    // "Go to column" from elsewhere (search, the inspector) finds its card.
    NotificationCenter::shared().addObserver(NotificationNames::goToColumn(), this,
        [this](const Notification& notification) { goToColumn(notification.userInfo); });
    // stateChanged reports later changes only, so the state that already exists is loaded here.
    reload();
}

// The notification reaches every open strip, so each one compares the frame id and drops what is
// meant for another. A missing column fails the type test and is dropped too.
void DataFrameDistributions::goToColumn(const QVariantMap& userInfo)
{
    const auto id = Uuid::fromString(userInfo.value(NotificationKeys::frameId()).toString().toStdString());
    const QVariant column = userInfo.value(NotificationKeys::column());
    if (!id || *id != dataFrame().id() || column.typeId() != QMetaType::QString)
        return;
    const std::string name = column.toString().toStdString();
    DistributionColumnItem* card = item(name);
    if (!card) {
        qCInfo(lcDistributions, "Column '%s' not found in the distributions", name.c_str());
        return;
    }
    // The card in the middle of the strip, then selected alone.
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    // With a card at x 600, 200 wide, in a viewport of 500, the bar goes to 600 + 100 - 250 = 450.
    // The bar limits the value to its range, so cards near either end are not centred.
    bar->setValue(card->x() + card->width() / 2 - m_scroll->viewport()->width() / 2);
    recordColumnSelection({name});
}

DataFrameDistributions::~DataFrameDistributions()
{
    // The focus leaves the cards as they go: nothing may repaint them then.
    disconnect(qApp, nullptr, this, nullptr);
    // Only the list is emptied here. The cards are children of the strip and are destroyed with
    // it, after this body has run.
    m_items.clear();
    // Only the strip that answers gives the answer up (another strip's stays).
    FrameRunner& runner = frameRunner(dataFrame());
    // The pointer leads into the runner's own callback, so it holds only until that callback is
    // replaced further down.
    const auto* answering = runner.visibleDistributionColumns().target<StripColumns>();
    if (!answering || answering->strip != this)
        return;
    // Finds the newest older strip still open. If A, B and C opened in that order and B has
    // closed, closing C skips B's null link and hands over to A. This strip needs its own test,
    // since its QPointer is not yet null while the destructor runs.
    const StripColumns* open = answering->replaced.get();
    while (open && (!open->strip || open->strip == this))
        open = open->replaced.get();
    // Passes a copy, because `open` lives in the chain that the replaced callback was keeping
    // alive.
    if (open)
        runner.setVisibleDistributionColumns(StripColumns(*open));
    else
        runner.setVisibleDistributionColumns(nullptr);
}

// Returns null for a name without a card, which callers have to check: the schema may already have
// moved on from the cards on show.
DistributionColumnItem* DataFrameDistributions::item(const std::string& column) const
{
    const std::optional<size_t> index = indexOf(column);
    return index ? m_items[*index] : nullptr;
}

std::optional<size_t> DataFrameDistributions::indexOf(const std::string& column) const
{
    const auto found = m_index.find(column);
    if (found == m_index.end())
        return std::nullopt;
    return found->second;
}

// Compares card geometry with the scrolled viewport, both in strip coordinates. While the view is
// hidden, every column is returned.
std::vector<std::string> DataFrameDistributions::visibleColumns() const
{
    std::vector<std::string> names;
    // The minimum width and height keep the rectangle from being empty before the first layout; an
    // empty rectangle intersects nothing.
    const QRect viewport(m_scroll->horizontalScrollBar()->value(), 0, std::max(m_scroll->viewport()->width(), itemWidth),
        std::max(1, m_strip->height()));
    for (DistributionColumnItem* item : m_items)
        if (item->geometry().intersects(viewport) || !isVisible())
            names.push_back(item->column());
    return names;
}

// Brings the cards in line with the given columns, reusing those whose name and type both match.
// It also clears what updateCards() remembers by position.
void DataFrameDistributions::rebuildItems(const std::vector<std::pair<std::string, CastableType>>& columns)
{
    bool same = columns.size() == m_items.size();
    // Order counts as well: going from a, b to b, a is a difference, although both cards are then
    // reused.
    for (size_t i = 0; same && i < columns.size(); ++i)
        same = m_items[i]->column() == columns[i].first && m_items[i]->type() == columns[i].second;
    if (same)
        return;
    // Cards of columns that stay keep their chart's state (range, options).
    std::map<std::string, DistributionColumnItem*> old;
    // The cards leave the layout but stay alive, parked by name until the loop below claims them
    // or the last one deletes them.
    for (DistributionColumnItem* item : m_items) {
        m_stripLayout->removeWidget(item);
        old[item->column()] = item;
    }
    m_items.clear();
    m_index.clear();
    // The remembered counts and charts are stored by card position, and those positions are about
    // to change.
    m_seen.reset();
    const DataFramePtr frame = sharedFrame(dataFrame());
    for (const auto& [name, type] : columns) {
        DistributionColumnItem* card = nullptr;
        // A column that changed type gets a new card. A reused card is erased from `old`, so what
        // remains there at the end is exactly what must go.
        if (auto found = old.find(name); found != old.end() && found->second->type() == type) {
            card = found->second;
            old.erase(found);
        } else {
            card = new DistributionColumnItem(frame, name, type, m_strip);
            // The handlers outlive this loop and its argument, so they hold their own copy of the
            // name. Position is not captured, because it may change while the card is reused.
            const std::string column = name;
            connect(card, &DistributionColumnItem::clicked, this,
                [this, column](Qt::KeyboardModifiers modifiers) { cardClicked(column, modifiers); });
            connect(card, &DistributionColumnItem::widthDragged, this, [this, column](int dx) {
                const auto stored = m_columnWidths.find(column);
                // A column never resized has no stored width, and dragged() is told so rather than
                // being handed the default.
                setColumnWidth(distributioncolumnwidths::dragged(
                                   stored == m_columnWidths.end() ? std::nullopt : std::optional(stored->second), dx),
                    column);
            });
            connect(card, &DistributionColumnItem::stripFocusRequested, this, [this] { focusStrip(); });
            card->setStripNavigation([this, column](int step) { return moveToNeighbour(column, step); });
            // Offered only where the application makes column windows.
            card->setOpenInWindowAvailable(bool(columnWindowOpener()));
            connect(card, &DistributionColumnItem::openInWindowRequested, this, [this](const std::string& opened) {
                if (const ColumnWindowOpener& open = columnWindowOpener())
                    open(dataFrame(), opened);
            });
        }
        // Applied to reused cards too, which leaves the width map as the one source of widths.
        card->setFixedWidth(qRound(columnWidth(name)));
        // The list's size before the push is both this card's layout slot and its index: the third
        // card goes to slot 2, ahead of the stretch.
        m_stripLayout->insertWidget(int(m_items.size()), card);
        m_index[name] = m_items.size();
        m_items.push_back(card);
    }
    // Left here are cards whose column has gone or has changed type.
    for (auto& [name, card] : old)
        delete card;
    // New cards do not yet know whether their column is selected.
    syncSelection();
}

// The one way in for new state: cards first, then their contents, then which of cards and
// placeholder is shown.
void DataFrameDistributions::reload()
{
    // Held while the cards are filled: the next snapshot may replace it.
    const FrameStatePtr state = dataFrame().state();
    const auto& distributions = *state->distributions;
    // The same schema object has the same columns: the cards stand.
    if (!m_seen || m_seen->schema.get() != state->schema.get()) {
        std::vector<std::pair<std::string, CastableType>> columns;
        if (state->schema)
            for (const SchemaItem& column : state->schema->columns)
                columns.emplace_back(column.name, column.type);
        // Returns early if the columns turn out equal. The remembered state is still reset
        // afterwards, so a new schema object makes each card update.
        rebuildItems(columns);
        m_seen.reset();
    }
    updateCards(*state);
    const bool empty = m_items.empty();
    // Taken before visibility changes, because hiding a widget that has the focus takes the focus
    // away from it.
    const bool hadKeyboard = hasFocus() || m_scroll->hasFocus();
    m_placeholder->setText(state->schema && distributions.columns ? tr("No distributions") : tr("Computing distributions…"));
    // Exactly one of the placeholder and the strip is left showing.
    m_placeholder->setVisible(empty);
    m_scroll->setVisible(!empty);
    // While it only says what it computes, the view keeps the keyboard
    // itself; the strip takes it once it shows cards.
    setFocusProxy(empty ? nullptr : m_scroll);
    if (hadKeyboard && !empty && !m_scroll->hasFocus())
        m_scroll->setFocus(Qt::OtherFocusReason);
    // Waits for the event loop, so that the layout can place the cards before their geometry is
    // read. Using this view as context drops the call if the view is destroyed first.
    QTimer::singleShot(0, this, [this] { updateAttachments(); });
}

// Compares the snapshot with what was last passed on and updates only the cards that differ. Cards
// must already match the schema, since everything remembered here is indexed by card position.
void DataFrameDistributions::updateCards(const FrameState& state)
{
    const FrameDistributions& distributions = *state.distributions;
    const size_t cards = m_items.size();
    const size_t counted = distributions.columns ? distributions.columns->size() : 0;
    // The first entry's pointer identifies a computation. It reveals a new one even when that one
    // already holds as many counts as the last.
    const ValueCountsColumnPtr first = counted ? distributions.columns->front() : nullptr;
    // A new computation empties the counts (and starts with its first) or
    // flips the loading flag: every card looks again.
    const bool everyCard = !m_seen || m_seen->hasCounts != distributions.columns.has_value()
        || m_seen->isLoading != state.isLoadingDistributions || counted < m_seen->counted
        || (m_seen->counted && first != m_seen->firstCounted);
    // Starting over with zero counted makes the loop below go through all the counts again. For
    // the loading flag, -1 means no entry, as distinct from false (0) and true (1).
    if (everyCard) {
        m_seen = Seen {state.schema, distributions.columns.has_value(), state.isLoadingDistributions, 0, nullptr,
            std::vector<char>(cards, 0), std::vector<std::shared_ptr<const void>>(cards), std::vector<signed char>(cards, -1)};
    }
    Seen& seen = *m_seen;
    // Starts as all ones when every card must look again, all zeros otherwise.
    std::vector<char> changed(cards, char(everyCard));
    // The counts that arrived since.
    for (size_t i = seen.counted; i < counted; ++i)
        if (const ValueCountsColumnPtr& column = (*distributions.columns)[i])
            if (const std::optional<size_t> index = indexOf(column->name())) {
                // Stays set for later snapshots, because the entry that set it will not be visited
                // again.
                seen.cardCounted[*index] = 1;
                changed[*index] = 1;
            }
    seen.counted = counted;
    seen.firstCounted = first;
    // Charts and their loading flags set, replaced or dropped since: one
    // look-up per entry, no card asked.
    std::vector<char> present(cards, 0);
    // Charts are compared by pointer. The remembered pointer also keeps the old chart alive, so a
    // new one cannot turn up at the same address and look unchanged.
    for (const auto& [name, chart] : distributions.charts)
        if (const std::optional<size_t> index = indexOf(name)) {
            present[*index] = 1;
            if (seen.charts[*index] != chart) {
                seen.charts[*index] = chart;
                changed[*index] = 1;
            }
        }
    // A chart that was there last time and has no entry now was dropped, so its card has to hear
    // of it.
    for (size_t index = 0; index < cards; ++index)
        if (!present[index] && seen.charts[index]) {
            seen.charts[index] = nullptr;
            changed[index] = 1;
        }
    // The same marks are cleared and used again for the loading flags.
    std::fill(present.begin(), present.end(), 0);
    for (const auto& [name, loading] : distributions.isLoadingChart)
        if (const std::optional<size_t> index = indexOf(name)) {
            present[*index] = 1;
            if (seen.loadingCharts[*index] != static_cast<signed char>(loading)) {
                seen.loadingCharts[*index] = static_cast<signed char>(loading);
                changed[*index] = 1;
            }
        }
    for (size_t index = 0; index < cards; ++index) {
        // The flag's entry is gone, which is a change of its own and not the same as loading
        // having become false.
        if (!present[index] && seen.loadingCharts[index] != -1) {
            seen.loadingCharts[index] = -1;
            changed[index] = 1;
        }
        // All three comparisons are finished for this card by now, so it is updated at most once
        // per snapshot.
        if (changed[index])
            m_items[index]->update(state, seen.cardCounted[index]);
    }
}

// Attaches the charts in or near the viewport and detaches the rest. In a hidden view all are
// detached, whereas visibleColumns() then names every column.
void DataFrameDistributions::updateAttachments()
{
    const int left = m_scroll->horizontalScrollBar()->value();
    const int width = m_scroll->viewport()->width();
    // One card's width either side is drawn before it scrolls into view.
    const QRect near(left - itemWidth, 0, width + 2 * itemWidth, std::max(1, m_strip->height()));
    for (DistributionColumnItem* card : m_items)
        card->chart()->setAttached(isVisible() && card->geometry().intersects(near));
}

void DataFrameDistributions::resizeEvent(QResizeEvent* event)
{
    DataFrameWidget::resizeEvent(event);
    // The cards get their new geometry only once the layout has run, so the check waits for the
    // event loop.
    QTimer::singleShot(0, this, [this] { updateAttachments(); });
}

// Passes the original reason on, because eventFilter() treats a mouse click differently from other
// ways of gaining focus.
void DataFrameDistributions::focusInEvent(QFocusEvent* event)
{
    DataFrameWidget::focusInEvent(event);
    if (!m_scroll->isHidden())
        m_scroll->setFocus(event->reason());
}

double DataFrameDistributions::columnWidth(const std::string& column) const
{
    const auto stored = m_columnWidths.find(column);
    return stored == m_columnWidths.end() ? distributioncolumnwidths::defaultWidth : stored->second;
}

// Stores the clamped width for the column, saves the frame's whole map and resizes the card if
// there is one. Neighbouring cards shift, so the attachments are checked again after layout.
void DataFrameDistributions::setColumnWidth(double width, const std::string& column)
{
    const double clamped = distributioncolumnwidths::clamped(width);
    m_columnWidths[column] = clamped;
    QSettings settings;
    distributioncolumnwidths::write(settings, dataFrame().id(), m_columnWidths);
    if (DistributionColumnItem* card = item(column))
        card->setFixedWidth(qRound(clamped));
    QTimer::singleShot(0, this, [this] { updateAttachments(); });
}

// Names come in schema order, which the selection and key handling below depend on; the list is
// empty while there is no schema.
std::vector<std::string> DataFrameDistributions::columnNames() const
{
    std::vector<std::string> names;
    if (const auto& schema = dataFrame().state()->schema)
        for (const SchemaItem& column : schema->columns)
            names.push_back(column.name);
    return names;
}

// Only places a request with the sheets manager. False means that nothing was requested.
bool DataFrameDistributions::splitFirstSelectedColumn()
{
    Document* document = dataFrame().document();
    const std::optional<std::string> column = columnToSplit();
    if (!document || !column)
        return false;
    SplitColumnItem request;
    request.frameId = dataFrame().id();
    request.column = *column;
    document->sheetsManager()->request(std::move(request));
    return true;
}

// The first selected column in schema order decides alone. With b and c selected, b a number and c
// a string, the answer is none; later columns are not tried.
std::optional<std::string> DataFrameDistributions::columnToSplit() const
{
    const std::set<std::string> selected = selectedColumns();
    const auto& schema = dataFrame().state()->schema;
    if (selected.empty() || !schema)
        return std::nullopt;
    for (const SchemaItem& column : schema->columns)
        if (selected.contains(column.name))
            return column.type.id == CastableTypeId::String ? std::optional(column.name) : std::nullopt;
    return std::nullopt;
}

// Empty also when the document's selection is of another kind or belongs to another frame, so
// callers need not tell these cases apart.
std::set<std::string> DataFrameDistributions::selectedColumns() const
{
    const Document* document = dataFrame().document();
    if (!document)
        return {};
    const auto* columns = std::get_if<ColumnsSelection>(&document->selectionManager().selection);
    if (!columns || columns->frameId != dataFrame().id())
        return {};
    return columns->values;
}

// Every column selection made in this view goes through here. Without a document there is nowhere
// to record it and nothing happens.
void DataFrameDistributions::recordColumnSelection(std::set<std::string> columns)
{
    if (Document* document = dataFrame().document())
        document->updateSelectionManager([&](DocumentSelectionManager& manager) {
            manager.selectColumns(dataFrame().id(), std::move(columns));
        });
}

// True only for the scroll area itself. With the focus in a card's value table, selected cards are
// drawn inactive.
bool DataFrameDistributions::stripHasFocus() const
{
    return m_scroll->hasFocus();
}

void DataFrameDistributions::syncSelection()
{
    const std::set<std::string> selected = selectedColumns();
    const bool active = stripHasFocus();
    // The keyboard is on the first selected card in the strip's order.
    bool focusGiven = false;
    // With cards a, b, c and b, c selected, both are marked selected, but only b gets the keyboard
    // mark.
    for (DistributionColumnItem* card : m_items) {
        const bool isSelected = selected.contains(card->column());
        card->setSelected(isSelected, active);
        card->setKeyboardFocus(active && isSelected && !focusGiven);
        focusGiven = focusGiven || isSelected;
    }
}

void DataFrameDistributions::scrollToFocusedCard()
{
    // The first selected card in the strip's order, the one drawn focused.
    const std::set<std::string> selected = selectedColumns();
    for (DistributionColumnItem* card : m_items)
        if (selected.contains(card->column())) {
            // Zero margins scroll just far enough to show the card, and not at all if it already
            // shows.
            m_scroll->ensureWidgetVisible(card, 0, 0);
            return;
        }
}

void DataFrameDistributions::focusStrip()
{
    // This reason is not a mouse one, so when the strip gains the focus eventFilter() also scrolls
    // the first selected card into view.
    m_scroll->setFocus(Qt::OtherFocusReason);
}

void DataFrameDistributions::cardClicked(const std::string& column, Qt::KeyboardModifiers modifiers)
{
    const std::vector<std::string> names = columnNames();
    if (names.empty() || !dataFrame().document())
        return;
    // Recorded before the strip takes the focus: arriving with nothing selected would make
    // eventFilter() choose columns by itself.
    recordColumnSelection(distributionClickSelection(names, selectedColumns(), column,
        modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier));
    focusStrip();
}

// Moves the focus from one card to a neighbour, landing on its value table or on the card itself.
// False means there was nowhere to go or no document.
bool DataFrameDistributions::moveToNeighbour(const std::string& column, int step)
{
    Document* document = dataFrame().document();
    if (!document)
        return false;
    // No count is given while the card or its reader is missing, which is kept distinct from a
    // count of zero.
    const auto readerCount = [this](const std::string& name) -> std::optional<int64_t> {
        const DistributionColumnItem* card = item(name);
        if (!card || !card->valueModel()->reader())
            return std::nullopt;
        return card->valueModel()->reader()->count();
    };
    const Uuid id = dataFrame().id();
    // Looks up the rows last selected in that column of this frame, if any are remembered.
    const auto lastRows = [document, id](const std::string& name) -> std::optional<IndexSet> {
        const auto& remembered = document->selectionManager().lastDistributionValuesSelection;
        const auto found = remembered.find(DocumentSelectionManager::distributionKey(id, name));
        if (found == remembered.end())
            return std::nullopt;
        return found->second;
    };
    const std::optional<DistributionNeighbourFocus> focus =
        distributionNeighbourFocus(columnNames(), column, step, readerCount, lastRows);
    if (!focus)
        return false;
    DistributionColumnItem* card = item(focus->column);
    if (card)
        m_scroll->ensureWidgetVisible(card, 0, 0);
    // Without rows to select, the column itself is selected and the strip keeps the keyboard. With
    // rows, the selection becomes a value selection and the table gets the keyboard.
    if (!focus->rows) {
        recordColumnSelection({focus->column});
        focusStrip();
        return true;
    }
    document->updateSelectionManager([&](DocumentSelectionManager& manager) {
        manager.selectDistributionValues(id, focus->column, *focus->rows);
    });
    if (card)
        card->valueTable()->setFocus(Qt::OtherFocusReason);
    return true;
}

// Replaces the column selection with the frame itself, then looks for a view outside the frame to
// take the keyboard.
void DataFrameDistributions::leaveGrid()
{
    Document* document = dataFrame().document();
    if (!document)
        return;
    const Uuid id = dataFrame().id();
    document->updateSelectionManager([id](DocumentSelectionManager& manager) { manager.select({id}); });
    // Out of the frame, to what lists it: the project sidebar's outline for
    // a tab, the canvas for a card. A change history's detail and a
    // timeline edit keep the keyboard where it is.
    QObject* next = nullptr;
    DocumentLayoutManager* layout = document->layoutManager();
    switch (m_container) {
    case ContainerType::Tab:
        // A collapsed sidebar opens: the keyboard lands where it shows.
        if (layout && layout->sidebarNavigationView && layout->sidebarPane() && layout->sidebarPane()->isCollapsed())
            layout->expandSidebar(false);
        next = layout ? layout->sidebarNavigationView.data() : nullptr;
        break;
    case ContainerType::Canvas: next = layout ? layout->canvasView.data() : nullptr; break;
    // The frame has been selected by now in these containers too; only the keyboard stays put.
    case ContainerType::ChangeHistoryDetail:
    case ContainerType::TimelineEdit: return;
    }
    auto* target = qobject_cast<QWidget*>(next);
    // A view in another window does not qualify, so the focus never jumps between windows here.
    if (target && target->isVisible() && target->window() == window()) {
        target->setFocus(Qt::OtherFocusReason);
        return;
    }
    // That view is gone (or hidden): the window itself, unless its focus
    // would only come back here.
    m_scroll->clearFocus();
    QWidget* top = window();
    // Follows the proxies to the widget that would really receive the window's focus.
    QWidget* taker = top;
    while (taker->focusProxy())
        taker = taker->focusProxy();
    // isAncestorOf() does not count the widget itself, hence the separate test for this view. If
    // either holds, the focus is left cleared.
    if (taker != this && !isAncestorOf(taker))
        top->setFocus(Qt::OtherFocusReason);
}

// Opens the menu of the first selected column in schema order. False, with nothing selected, no
// card or no menu, lets the caller beep.
bool DataFrameDistributions::openSelectedColumnMenu()
{
    const std::set<std::string> selected = selectedColumns();
    for (const std::string& name : columnNames()) {
        if (!selected.contains(name))
            continue;
        DistributionColumnItem* card = item(name);
        if (!card)
            return false;
        // Scrolling comes first, because the menu position is computed from where the title then
        // stands on screen.
        m_scroll->ensureWidgetVisible(card, 0, 0);
        const QLabel* title = card->nameLabel();
        // The title's lower left corner, in the global coordinates a popup needs.
        return card->openColumnMenu(title->mapToGlobal(QPoint(0, title->height()))) != nullptr;
    }
    return false;
}

// True means the key was consumed, even when there was nothing to act on. That keeps the scroll
// area from also using the key for its own scrolling.
bool DataFrameDistributions::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const std::optional<DistributionGridKey> action = distributionGridKey(key, modifiers);
    if (!action)
        return false;
    const std::vector<std::string> names = columnNames();
    const std::set<std::string> selected = selectedColumns();
    const bool shift = modifiers & Qt::ShiftModifier;
    // The selected columns in the schema's order.
    std::vector<std::string> ordered;
    // The selection is a set sorted by name, so it is put into schema order here; ordered.front()
    // is then the card drawn with the keyboard.
    for (const std::string& name : names)
        if (selected.contains(name))
            ordered.push_back(name);
    switch (*action) {
    case DistributionGridKey::leaveGrid:
        leaveGrid();
        return true;
    case DistributionGridKey::focusValueTable: {
        if (ordered.empty())
            return true;
        DistributionColumnItem* card = item(ordered.front());
        // Stays empty until the card has a reader, so an unknown row count is not mistaken for
        // zero.
        std::optional<int64_t> rowCount;
        if (card && card->valueModel()->reader())
            rowCount = card->valueModel()->reader()->count();
        const std::optional<IndexSet> rows = distributionFocusRows(modifiers & Qt::AltModifier, shift, rowCount);
        Document* document = dataFrame().document();
        if (!rows || !document)
            return true;
        document->updateSelectionManager([&](DocumentSelectionManager& manager) {
            manager.selectDistributionValues(dataFrame().id(), ordered.front(), *rows);
        });
        if (card)
            card->valueTable()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case DistributionGridKey::selectPrevious:
    case DistributionGridKey::selectNext:
    case DistributionGridKey::selectFirst:
    case DistributionGridKey::selectLast: {
        if (const auto move = distributionColumnMove(*action, names, selected, shift)) {
            // scrollTo is a position in the schema's names, not in the selection.
            if (DistributionColumnItem* card = item(names[size_t(move->scrollTo)]))
                m_scroll->ensureWidgetVisible(card, 0, 0);
            recordColumnSelection(move->selection);
        }
        return true;
    }
    case DistributionGridKey::deleteColumns: {
        if (ordered.empty())
            return true;
        Document* document = dataFrame().document();
        // Worked out from the names as they stand before the deletion, while the deleted columns
        // still have positions.
        const std::optional<std::string> next = columnSelectedAfterDeleting(names, selected);
        deleteColumns(dataFrame(), ordered, document ? &document->undoManager() : nullptr);
        // The column that then stands where the first deleted one stood.
        recordColumnSelection(next ? std::set {*next} : std::set<std::string>());
        return true;
    }
    case DistributionGridKey::renameColumn:
        // Renaming concerns one column, so only the first of several selected ones starts it.
        if (!ordered.empty())
            if (DistributionColumnItem* card = item(ordered.front()))
                card->beginRename();
        return true;
    case DistributionGridKey::toggleSearch:
        // Each selected card flips its own search, so cards in different states stay different.
        for (const std::string& name : ordered)
            if (DistributionColumnItem* card = item(name))
                card->toggleSearch();
        return true;
    }
    return false;
}

// Gives a position only for a card dragged from this same frame; both the pointer and the card
// spans are in strip coordinates.
std::optional<int> DataFrameDistributions::dropIndexFor(const QMimeData* mime, QPoint inStrip) const
{
    const auto card = draggedCard(mime);
    if (!card || card->first != dataFrame().id().toString() || m_items.empty())
        return std::nullopt;
    std::vector<CardSpan> spans;
    for (const DistributionColumnItem* item : m_items)
        spans.push_back({item->x(), item->width()});
    return columnDropIndex(spans, inStrip.x());
}

void DataFrameDistributions::showDropIndicator(std::optional<int> index)
{
    if (!index || m_items.empty()) {
        m_dropIndicator->hide();
        return;
    }
    // In the gap before card `index`, or after the last card.
    const int spacing = m_stripLayout->spacing();
    // An index equal to the number of cards means after the last one, so it is limited to the last
    // card as reference.
    const DistributionColumnItem* reference = m_items[std::min<size_t>(size_t(*index), m_items.size() - 1)];
    // With spacing 10 and a card at x 220, the 4 pixel bar starts at 220 - 5 - 2 = 213, inside the
    // gap 210 to 219. After a last card whose right edge is 419 it starts at 419 + 5 - 1 = 423,
    // inside 420 to 429.
    const int x = *index < int(m_items.size()) ? reference->x() - spacing / 2 - 2 : reference->geometry().right() + spacing / 2 - 1;
    m_dropIndicator->setGeometry(x, reference->y(), 4, reference->height());
    // Cards created after the indicator would otherwise be stacked above it.
    m_dropIndicator->raise();
    m_dropIndicator->show();
}

// Handles the scroll area's keyboard and focus, and the strip's drags. Returning true stops an
// event from reaching the watched widget.
bool DataFrameDistributions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll) {
        if (event->type() == QEvent::ContextMenu
            && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            // The Menu key (the window system sends this event with the
            // key) or Shift+F10: the focused card's menu beside it, never
            // the menus of what holds the strip.
            if (!openSelectedColumnMenu())
                QApplication::beep();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keypad flag is removed for this comparison only; handleKey() gets the modifiers
            // unchanged.
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
                || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
                // Once: a menu its context-menu event opened has the keys.
                if (!QApplication::activePopupWidget() && !openSelectedColumnMenu())
                    QApplication::beep();
                // Consumed even if no menu opened, so the key is not acted on a second time.
                return true;
            }
            if (handleKey(key->key(), key->modifiers()))
                return true;
        } else if (event->type() == QEvent::FocusIn) {
            // Coming in from anywhere but a click (Tab, a view switched, a
            // menu closed) with no column of the frame chosen, the keyboard
            // lands on the columns the frame had chosen last (those still
            // in its schema), else on its first column: it always has a
            // card, scrolled into view.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            Document* document = dataFrame().document();
            const std::vector<std::string> names = columnNames();
            if (document && !names.empty() && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason
                && selectedColumns().empty()
                && !std::holds_alternative<DistributionValuesSelection>(document->selectionManager().selection)) {
                // If b and x were chosen last and x has left the schema, b alone is selected. If
                // none remain, the first column is.
                std::set<std::string> chosen;
                const auto& last = document->selectionManager().lastColumnsSelectionByFrame;
                if (const auto found = last.find(dataFrame().id()); found != last.end())
                    for (const std::string& name : found->second)
                        if (std::find(names.begin(), names.end(), name) != names.end())
                            chosen.insert(name);
                recordColumnSelection(chosen.empty() ? std::set {names.front()} : chosen);
            }
            // Comes after the selection above, so there is a selected card to scroll to. A click
            // is left out, which keeps the cards from moving under the pointer.
            if (reason != Qt::MouseFocusReason)
                scrollToFocusedCard();
        }
        // Focus events and unhandled keys go on, so the scroll area still gets its normal
        // handling.
        return DataFrameWidget::eventFilter(watched, event);
    }
    if (watched != m_strip)
        return DataFrameWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const std::optional<int> index = dropIndexFor(drag->mimeData(), drag->position().toPoint());
        showDropIndicator(index);
        // A move, whatever the platform proposes (a copy, by default).
        if (index) {
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // The event ends here either way; accept or ignore has already told the drag source
        // whether a drop is possible.
        return true;
    }
    case QEvent::DragLeave:
        showDropIndicator(std::nullopt);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        showDropIndicator(std::nullopt);
        // Computed afresh from the drop position instead of being kept from the last move.
        const std::optional<int> index = dropIndexFor(drop->mimeData(), drop->position().toPoint());
        Document* document = dataFrame().document();
        if (!index || !document)
            return true;
        // What moves is the frame's column selection, which the drag set.
        std::set<std::string> moved;
        if (const auto* columns = std::get_if<ColumnsSelection>(&document->selectionManager().selection);
            columns && columns->frameId == dataFrame().id())
            moved = columns->values;
        if (moved.empty())
            moved = {draggedCard(drop->mimeData())->second};
        // The action is accepted as a move only if the columns were really moved; otherwise the
        // source sees a refused drop.
        if (dropColumns(dataFrame(), moved, *index, &document->undoManager())) {
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return DataFrameWidget::eventFilter(watched, event);
    }
}

} // namespace vorn
