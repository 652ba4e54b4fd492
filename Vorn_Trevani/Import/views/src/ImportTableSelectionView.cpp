/*
 * Shows a catalog as side-by-side columns of databases, schemas (PostgreSQL only) and tables, with
 * account and region pickers above and Cancel and Open below. The TableChooser holds the state: a
 * user's choice goes from a column or picker to the chooser, whose changed signal runs refresh(),
 * which writes the state back into the widgets. Flags keep that write-back from being taken for a
 * user's choice: m_updating in the columns and m_refreshing in the view. Button, double click and
 * Return all end in open(), which emits tableOpened when the chooser delivers a table.
 */
#include "VornTrevani/ImportViews/ImportTableSelectionView.h"

#include "VornTrevani/ControlsViews/ItemBackground.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Scales the size by 0.75 * 1.33 = 0.9975, so 14 becomes 13.965 points and 12 becomes 11.97.
QFont sized(QFont font, double points, QFont::Weight weight)
{
    font.setPointSizeF(points * 0.75 * 1.33);
    font.setWeight(weight);
    return font;
}

// A catalog row: 30 high, the name (truncated in the middle) at the left,
// the table count (grouped) at the right of a database row.
class CatalogRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height is fixed. It must be the same for all rows, because columnList() turns
        // on uniform item sizes and the view then measures a single row.
        return {QStyledItemDelegate::sizeHint(option, index).width(), 30};
    }

    // Draws the background first, then the count, then the name in the width that is left. In a
    // row 200 wide the text area is 184; a count 30 wide with its gap of 8 leaves 146 for the
    // name.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        drawItemBackground(painter, background);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QColor secondary = text;
        secondary.setAlphaF(selected ? 0.85 : 0.55);
        const QRect area = option.rect.adjusted(8, 0, -8, 0);
        const QString count = index.data(DatabaseListModel::countTextRole).toString();
        int countWidth = 0;
        // The painter is shared with the other rows, so the font and pen set here are undone by
        // restore().
        painter->save();
        if (!count.isEmpty()) {
            const QFont countFont = sized(option.font, 12, QFont::Normal);
            // Capped at 60 so that a long count cannot squeeze out the name.
            countWidth = std::min(60, textWidth(countFont, count));
            painter->setFont(countFont);
            painter->setPen(secondary);
            painter->drawText(QRect(area.right() - countWidth, area.top(), countWidth, area.height()),
                Qt::AlignRight | Qt::AlignVCenter, count);
        }
        const QFont nameFont = sized(option.font, 14, QFont::Medium);
        painter->setFont(nameFont);
        painter->setPen(text);
        // Without a count the name gets the full width, with no gap kept free.
        const QRect name = area.adjusted(0, 0, -(countWidth ? countWidth + 8 : 0), 0);
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideMiddle, name.width()));
        painter->restore();
    }
};

QLabel* columnTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setFont(sized(title->font(), 14, QFont::Medium));
    title->setForegroundRole(QPalette::PlaceholderText);
    title->setContentsMargins(8, 0, 0, 0);
    title->setFixedHeight(20);
    return title;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    return line;
}

// The model is set before the list is returned, since setModel() installs a new selection model
// and the callers connect to the one they find here.
QListView* columnList(QAbstractItemModel* model, const QString& name, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setModel(model);
    list->setAccessibleName(name);
    list->setItemDelegate(new CatalogRowDelegate(list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

// Makes the row both current and selected, and scrolls to it. A negative row, as passed for no
// choice, clears the selection instead.
void selectRow(QListView* list, int row)
{
    if (row < 0) {
        list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = list->model()->index(row, 0);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}

} // namespace

// --- The database (or schema) column.

ImportTableSelectionDatabaseList::ImportTableSelectionDatabaseList(QString headerNoun, QWidget* parent)
    : QWidget(parent)
{
    // Read before headerNoun is moved into the model below; after the move the text could not be
    // relied on. The same class serves both columns, and this flag picks the object name and the
    // accessible name.
    const bool schemas = headerNoun == QLatin1String("Schemas");
    setObjectName(schemas ? QStringLiteral("SchemaList") : QStringLiteral("DatabaseList"));
    m_model = new DatabaseListModel(std::move(headerNoun), this);
    m_title = columnTitle(m_model->title(), this);
    m_list = columnList(m_model, schemas ? tr("Schemas") : tr("Databases"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(separator(this));
    layout->addWidget(m_list, 1);
    // A change made by setDatabases() is skipped through m_updating; what remains comes from the
    // user or from the fallback to the first row.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_updating)
            return;
        const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
        if (!rows.isEmpty()) {
            emit databaseSelected(rows.first().data().toString());
        } else if (m_model->rowCount() > 0) {
            // A click below the rows: the list always keeps one row selected.
            QTimer::singleShot(0, this, [this] {
                // Run from the event loop, once the click has been dealt with, and tested again
                // because the list may have been refilled or a row selected meanwhile. Selecting
                // row 0 raises selectionChanged again, and that reports the database.
                if (m_list->selectionModel()->selectedIndexes().isEmpty() && m_model->rowCount() > 0) {
                    selectRow(m_list, 0);
                }
            });
        }
    });
}

// Replaces the rows and restores the selection without emitting databaseSelected. Without the
// flag, writing the chooser's state into the list would send it straight back to the chooser.
void ImportTableSelectionDatabaseList::setDatabases(std::vector<DatabaseListItem> databases, const std::optional<QString>& selected)
{
    m_updating = true;
    m_model->setDatabases(std::move(databases));
    // The title is read again after the rows are set, because the model derives it.
    m_title->setText(m_model->title());
    selectRow(m_list, selected ? m_model->rowOf(*selected) : -1);
    m_updating = false;
}

// --- The table column.

ImportTableSelectionTableList::ImportTableSelectionTableList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TableList"));
    m_model = new TableListModel(this);
    m_title = columnTitle(m_model->title(), this);
    auto* searchBox = new QWidget(this);
    searchBox->setFixedHeight(40);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("TableSearch"));
    m_search->setPlaceholderText(tr("Search tables..."));
    m_search->setAccessibleName(tr("Search tables"));
    m_search->setClearButtonEnabled(true);
    auto* searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(8, 0, 8, 0);
    searchLayout->addWidget(m_search);
    m_list = columnList(m_model, tr("Tables"), this);
    // Both widgets are watched so that Escape leaves the search from the field as well as from the
    // list; Return is handled for the list alone.
    m_list->installEventFilter(this);
    m_search->installEventFilter(this);

    // Stands in for the list and the search box when there are no tables; showRows() switches
    // between them.
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("NoDatabaseSelected"));
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(symbolPixmap(QStringLiteral("tablecells.fill"), QSize(48, 48),
        palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    auto* emptyText = new QLabel(tr("No Database Selected"), m_empty);
    emptyText->setFont(sized(emptyText->font(), 14, QFont::Medium));
    emptyText->setForegroundRole(QPalette::PlaceholderText);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setSpacing(8);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(emptyIcon, 0, Qt::AlignCenter);
    emptyLayout->addWidget(emptyText, 0, Qt::AlignCenter);
    emptyLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(separator(this));
    layout->addWidget(searchBox);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_empty, 1);

    // Runs for typing and also for clear() in code, which leaveSearch() and setTables() count on.
    connect(m_search, &QLineEdit::textChanged, this, &ImportTableSelectionTableList::applySearch);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ImportTableSelectionTableList::reportSelection);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit openRequested();
    });
    // Sets the first state, before setTables() has been called.
    showRows();
}

// Brings the column in line with the chooser without emitting a selection. It also runs after the
// user picks a row, since that choice comes back through refresh().
void ImportTableSelectionTableList::setTables(const QStringList& tables, const std::optional<QString>& selected)
{
    m_updating = true;
    // An unchanged list is left alone, so a refresh that follows a choice during a search does not
    // disturb the filtered rows.
    if (tables != m_model->allTables())
        m_model->setTables(tables);
    // The search field keeps its text; the rows are the whole list until it changes.
    if (selected && m_model->rowOf(*selected) < 0 && m_model->allTables().contains(*selected)) {
        // The table to be selected is in the list but hidden by the search, so the search gives
        // way. The applySearch() this sets off selects row 0 for a moment; m_updating keeps that
        // from being reported.
        m_search->clear();
        // Needed as well as clear(), which raises no textChanged when the field is already empty.
        m_model->setQuery(QString());
    }
    m_title->setText(m_model->title());
    // The row is looked up after the filter is settled, because row numbers depend on the rows
    // that are showing.
    selectRow(m_list, selected ? m_model->rowOf(*selected) : -1);
    showRows();
    m_updating = false;
}

void ImportTableSelectionTableList::showRows()
{
    const bool empty = m_model->isEmpty();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    // The parent is the box around the field, so its fixed height of 40 goes away together with
    // the field.
    m_search->parentWidget()->setVisible(!empty);
}

// Filters the rows and moves the choice along: with matches, the first one is selected and
// reported through reportSelection().
void ImportTableSelectionTableList::applySearch()
{
    m_model->setQuery(m_search->text());
    m_title->setText(m_model->title());
    // The first remaining row is the choice; none remaining, none.
    if (m_model->rowCount() > 0) {
        selectRow(m_list, 0);
    } else {
        m_list->selectionModel()->clearSelection();
        // Sent explicitly because clearSelection() raises no signal when nothing is selected any
        // more, and the chooser would then keep its earlier table.
        emit tableSelected(std::nullopt);
    }
}

// Passes the selected name on, or nullopt for an empty selection, unless setTables() is at work.
void ImportTableSelectionTableList::reportSelection()
{
    if (m_updating)
        return;
    const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    emit tableSelected(rows.isEmpty() ? std::nullopt : std::optional<QString>(rows.first().data().toString()));
}

// The first Ctrl+F enters the search and the next one leaves it. m_searching follows this
// shortcut, not the focus: clicking into the field does not set it.
void ImportTableSelectionTableList::toggleSearch()
{
    if (m_searching) {
        leaveSearch();
        return;
    }
    m_searching = true;
    m_search->setFocus(Qt::ShortcutFocusReason);
}

// Clearing typed text runs applySearch(), so the first row of the whole list becomes the choice
// before the focus returns to the list.
void ImportTableSelectionTableList::leaveSearch()
{
    m_searching = false;
    m_search->clear();
    m_list->setFocus(Qt::ShortcutFocusReason);
}

// Handles keys before the watched widget sees them; returning true stops a key there, and
// everything else goes on to the base class.
bool ImportTableSelectionTableList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_searching) {
            leaveSearch();
            // Stopped here so that Escape ends the search and does not reach a surrounding dialog,
            // which would close on it.
            return true;
        }
        // Return on a row opens it; the keypad's Enter is passed on.
        if (watched == m_list && key->key() == Qt::Key_Return && key->modifiers() == Qt::NoModifier) {
            if (!m_list->selectionModel()->selectedIndexes().isEmpty())
                emit openRequested();
            // Taken even when no row is selected, so Return in the list does not go on to the
            // default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- The chooser.

ImportTableSelectionView::ImportTableSelectionView(TableChooser* chooser, QWidget* parent)
    : QWidget(parent)
    , m_chooser(chooser)
{
    setObjectName(QStringLiteral("ImportTableSelectionView"));
    // The view takes ownership, so the chooser lives exactly as long as the widgets connected to
    // it, unless it is deleted or given another parent earlier.
    chooser->setParent(this);

    m_pickerRow = new QWidget(this);
    auto* pickers = new QHBoxLayout(m_pickerRow);
    pickers->setContentsMargins(0, 0, 0, 0);
    pickers->setSpacing(8);
    m_accounts = new QComboBox(m_pickerRow);
    m_accounts->setObjectName(QStringLiteral("AccountPicker"));
    m_accounts->setAccessibleName(tr("Account"));
    m_accounts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_regions = new QComboBox(m_pickerRow);
    m_regions->setObjectName(QStringLiteral("RegionPicker"));
    m_regions->setAccessibleName(tr("Region"));
    m_regions->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* accountLabel = new QLabel(tr("Account:"), m_pickerRow);
    accountLabel->setBuddy(m_accounts);
    auto* regionLabel = new QLabel(tr("Region:"), m_pickerRow);
    regionLabel->setBuddy(m_regions);
    // Both pickers exist whatever the chooser shows, so refresh() can fill them without a test.
    // One that is not wanted is hidden, as it would otherwise appear in the row's corner outside
    // the layout.
    if (chooser->showsAccountPicker()) {
        pickers->addWidget(accountLabel);
        pickers->addWidget(m_accounts);
    } else {
        accountLabel->hide();
        m_accounts->hide();
    }
    if (chooser->showsRegionPicker()) {
        if (chooser->showsAccountPicker())
            pickers->addSpacing(16);
        pickers->addWidget(regionLabel);
        pickers->addWidget(m_regions);
    } else {
        regionLabel->hide();
        m_regions->hide();
    }
    pickers->addStretch(1);
    m_pickerRow->setVisible(chooser->showsAccountPicker() || chooser->showsRegionPicker());

    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("CatalogColumns"));
    m_split->setChildrenCollapsible(false);
    m_split->setMinimumHeight(200);
    m_split->setFrameShape(QFrame::StyledPanel);
    m_databaseList = new ImportTableSelectionDatabaseList(QStringLiteral("Databases"), m_split);
    m_databaseList->setMinimumWidth(150);
    m_split->addWidget(m_databaseList);
    // The schema column exists for PostgreSQL alone; elsewhere m_schemaList must be null, which
    // the connections below and refresh() test for.
    if (chooser->isPostgres()) {
        m_schemaList = new ImportTableSelectionDatabaseList(QStringLiteral("Schemas"), m_split);
        m_schemaList->setMinimumWidth(150);
        m_split->addWidget(m_schemaList);
    }
    m_tableList = new ImportTableSelectionTableList(m_split);
    m_tableList->setMinimumWidth(150);
    m_split->addWidget(m_tableList);
    // The table column is the last, at index 1 or 2 depending on the schema column, and takes the
    // extra width when the window grows.
    m_split->setStretchFactor(m_split->count() - 1, 1);

    m_cancel = new QPushButton(tr("Cancel"), this);
    // In a dialog, an auto-default button with the focus takes over Return; switching this off
    // leaves Return to Open.
    m_cancel->setAutoDefault(false);
    m_cancel->setFixedWidth(98);
    m_open = new QPushButton(tr("Open"), this);
    m_open->setObjectName(QStringLiteral("OpenTableButton"));
    m_open->setDefault(true);
    m_open->setFixedWidth(98);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_open);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_pickerRow);
    layout->addWidget(m_split, 1);
    layout->addLayout(buttons);

    // Ctrl+F: the table column's search (the one use of the key in the sheet).
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, m_tableList, &ImportTableSelectionTableList::toggleSearch);

    // activated is raised by the user's choice and not by setCurrentText(), so refresh() can set
    // the pickers without calling the chooser again.
    connect(m_accounts, &QComboBox::activated, this, [this] { m_chooser->selectAccount(m_accounts->currentText()); });
    connect(m_regions, &QComboBox::activated, this, [this] { m_chooser->selectRegion(m_regions->currentText()); });
    connect(m_databaseList, &ImportTableSelectionDatabaseList::databaseSelected, m_chooser, &TableChooser::selectDatabase);
    if (m_schemaList)
        connect(m_schemaList, &ImportTableSelectionDatabaseList::databaseSelected, m_chooser, &TableChooser::selectSchema);
    connect(m_tableList, &ImportTableSelectionTableList::tableSelected, m_chooser, &TableChooser::selectTable);
    // Listens to the selection models directly, past the m_updating flags, so a selection changed
    // by refresh() raises the usage event too. The schema list may be null and is skipped.
    for (ImportTableSelectionDatabaseList* list : {m_databaseList, m_schemaList})
        if (list)
            connect(list->listView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { emit usageEvent(QStringLiteral("Database Selection Changed")); });
    connect(m_tableList->listView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { emit usageEvent(QStringLiteral("Database Table Selection Changed")); });
    connect(m_tableList, &ImportTableSelectionTableList::openRequested, this, &ImportTableSelectionView::open);
    connect(m_open, &QPushButton::clicked, this, &ImportTableSelectionView::open);
    connect(m_cancel, &QPushButton::clicked, this, &ImportTableSelectionView::cancelled);
    connect(m_chooser, &TableChooser::changed, this, &ImportTableSelectionView::refresh);
    // Shows the chooser's present state at once, as changed is raised only for later changes.
    refresh();
    // After the first layout: the columns share the width (PostgreSQL in
    // thirds, the others with a 200-point database column).
    QTimer::singleShot(0, this, [this] {
        // Before the layout has run the splitter has no useful width. If it is still zero here,
        // the default sizes stay.
        const int width = m_split->width();
        if (width <= 0)
            return;
        // The last third takes the rounding remainder: 1000 gives 333, 333 and 334. In the other
        // case 1000 gives 200 and 800, while 300 asks for 200 and 150, since the table column is
        // not set below its minimum.
        if (m_chooser->isPostgres())
            m_split->setSizes({width / 3, width / 3, width - 2 * (width / 3)});
        else
            m_split->setSizes({200, std::max(150, width - 200)});
    });
}

// Copies the chooser's state into the widgets, from the pickers through the columns to the Open
// button. A changed signal that arrives during the run is ignored, so the filling cannot call
// itself.
void ImportTableSelectionView::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    const QStringList accounts = m_chooser->accounts();
    if (m_accounts->count() != accounts.size()) {
        m_accounts->clear();
        m_accounts->addItems(accounts);
    }
    // setCurrentText() on a list that cannot be edited selects the matching entry and does nothing
    // if there is none.
    if (m_chooser->currentAccount())
        m_accounts->setCurrentText(*m_chooser->currentAccount());
    const QStringList regions = m_chooser->regions();
    QStringList shown;
    for (int i = 0; i < m_regions->count(); ++i)
        shown.append(m_regions->itemText(i));
    // The entries are rebuilt only when the texts differ, which spares the picker a reset on each
    // change of the chooser.
    if (shown != regions) {
        m_regions->clear();
        m_regions->addItems(regions);
    }
    if (m_chooser->currentRegion() && !m_chooser->isPostgres())
        m_regions->setCurrentText(*m_chooser->currentRegion());
    // The selection is handed over with the rows, because replacing the rows loses the old one.
    m_databaseList->setDatabases(m_chooser->databases(), m_chooser->selectedDatabaseRow());
    if (m_schemaList)
        m_schemaList->setDatabases(m_chooser->schemas(), m_chooser->selectedSchemaRow());
    // Without any account the table column keeps its bare title.
    if (m_chooser->currentAccount())
        m_tableList->setTables(m_chooser->tables(), m_chooser->currentTable());
    // Comes last, but open() asks the chooser again instead of relying on the button's state.
    m_open->setEnabled(m_chooser->isOpenEnabled());
    m_refreshing = false;
}

// Double click and Return get here without passing through the button, so a disabled Open button
// alone would not hold them back.
void ImportTableSelectionView::open()
{
    if (!m_chooser->isOpenEnabled())
        return;
    // The chooser may give no result, in which case nothing is emitted and the view stays as it
    // is.
    if (const std::optional<ExternalTableResult> row = m_chooser->openSelectedTable())
        emit tableOpened(*row);
}

} // namespace vorn
