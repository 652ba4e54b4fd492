/*
 * Shows the descriptions of one frame's columns as table rows and writes edits back to the frame's
 * dictionary. DictionaryPage derives its rows from the frame's schema and stored dictionary,
 * compares them with the rows before and signals either a full replacement or the changed cells.
 * DictionaryColumnModel holds no rows itself: it reads the page's and turns those signals into
 * model notifications. Writes raise m_writing, so the page's own change does not reload it;
 * whoever writes must reload or signal afterwards. A list of living pages and a map of waiting
 * columns, both static, let a column be revealed before its page exists.
 */
#include "VornTrevani/Dictionary/DictionaryPage.h"

#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vorn {

// Decides the state shown for a column. No entry, no text or an empty text gives fresh; a text
// whose origin is the frame itself gives upToDate; a text that was renamed, computed or aggregated
// into place gives stale until it is written again here.
DictionaryColumnStatus dictionaryColumnStatus(const DescriptionEntry* entry)
{
    if (!entry || !entry->description || entry->description->empty())
        return DictionaryColumnStatus::fresh;
    return entry->origin.isSource() ? DictionaryColumnStatus::upToDate : DictionaryColumnStatus::stale;
}

namespace {

// The pages alive, main thread only.
std::vector<DictionaryPage*>& openPages()
{
    static std::vector<DictionaryPage*> pages;
    return pages;
}

// The columns asked for in tabs whose page was not built yet, by frame.
std::map<Uuid, std::string>& columnsToReveal()
{
    // Holds at most one column per frame. An entry leaves when the page is constructed or when
    // another request for the frame arrives.
    static std::map<Uuid, std::string> columns;
    return columns;
}

} // namespace

// Finds the page by the id it copied at construction, but passes over one whose frame is gone.
// Returns null when no page matches, which revealColumn takes as the sign to let the column wait.
DictionaryPage* DictionaryPage::openPage(const Uuid& frameId)
{
    for (DictionaryPage* page : openPages())
        if (page->m_frame && page->m_frameId == frameId)
            return page;
    return nullptr;
}

void DictionaryPage::revealColumn(const Uuid& frameId, const std::string& column)
{
    // An earlier request is dropped first, so the last one wins and an empty column name just
    // cancels what was waiting.
    columnsToReveal().erase(frameId);
    if (column.empty())
        return;
    if (DictionaryPage* page = openPage(frameId))
        emit page->columnRevealRequested(column);
    else
        columnsToReveal()[frameId] = column;
}

// Hands the waiting column out once: the exchange leaves nothing behind, so a second call returns
// nullopt.
std::optional<std::string> DictionaryPage::takeColumnToReveal()
{
    return std::exchange(m_columnToReveal, std::nullopt);
}

DictionaryPage::DictionaryPage(DataFrame& frame, QObject* parent)
    : QObject(parent)
    , m_frame(&frame)
    , m_frameId(frame.id())
    , m_undo(new ObservableUndoManager(this))
{
    // From here on revealColumn signals this page directly, so a column that waited for it has to
    // be collected now.
    openPages().push_back(this);
    if (const auto waiting = columnsToReveal().find(m_frameId); waiting != columnsToReveal().end()) {
        m_columnToReveal = std::move(waiting->second);
        columnsToReveal().erase(waiting);
    }
    m_undo->core().setLevelsOfUndo(undoLevels);
    // Without a controller the page still shows its rows, but it does not follow later changes of
    // the frame.
    if (FrameController* controller = frame.controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            // A new preview can bring other columns or types, so it reloads even while m_writing
            // is set. A change of the dictionary alone reloads only if it came from elsewhere.
            if (changes & FrameChangeSets::previewDidUpdate)
                reloadColumns();
            else if ((changes & FrameChange::dictionary) && !m_writing) {
                reloadColumns();
                emit datasetDescriptionChanged();
            }
        });
    reloadColumns();
}

// Leaves the static list, which holds plain pointers: openPage would otherwise follow one to a
// destroyed page.
DictionaryPage::~DictionaryPage()
{
    std::erase(openPages(), this);
}

DataFrame* DictionaryPage::frame() const
{
    return m_frame.data();
}

// Returns an empty string alike for a frame that is gone, a dictionary that does not read, a
// missing entry and an entry without text.
QString DictionaryPage::datasetDescription() const
{
    if (!m_frame)
        return {};
    const std::optional<FrameDictionary> dictionary = readFrameDictionary(*m_frame);
    const DescriptionEntry* entry = dictionary ? dictionary->frameEntry() : nullptr;
    return entry && entry->description ? QString::fromStdString(*entry->description) : QString();
}

void DictionaryPage::commitDatasetDescription(const QString& typed)
{
    if (!m_frame)
        return;
    // Blanks at both ends are not stored: "  Sales " becomes "Sales", and a text of blanks alone
    // is stored as no text.
    const QString trimmed = typed.trimmed();
    writeFrameDescription(trimmed.isEmpty() ? std::nullopt : std::optional<std::string>(trimmed.toStdString()),
        DescriptionSource::user);
}

// Rebuilds the rows from the schema, in its column order, and announces the smallest change that
// covers the difference. Dictionary entries for columns outside the schema get no row. Without a
// frame or a schema the rows end up empty.
void DictionaryPage::reloadColumns()
{
    std::vector<DictionaryColumnRow> former = std::exchange(m_rows, {});
    if (m_frame)
        if (const std::shared_ptr<const Schema>& schema = m_frame->state()->schema) {
            const std::optional<FrameDictionary> dictionary = readFrameDictionary(*m_frame);
            for (const SchemaItem& column : schema->columns) {
                const DescriptionEntry* entry = dictionary ? dictionary->entry(column.name) : nullptr;
                m_rows.push_back({column.name, column.type, entry ? entry->description : std::nullopt,
                    entry ? entry->source : std::nullopt, dictionaryColumnStatus(entry)});
            }
        }
    // Compares length, names and order. Columns [a, b] turned into [b, a] or [a, b, c] count as
    // replaced; a new type for b does not.
    const bool sameColumns = std::equal(former.begin(), former.end(), m_rows.begin(), m_rows.end(),
        [](const DictionaryColumnRow& a, const DictionaryColumnRow& b) { return a.columnName == b.columnName; });
    // Must return here: the loop below pairs former[i] with m_rows[i], which holds only for equal
    // lists.
    if (!sameColumns) {
        emit rowsReplaced();
        return;
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const DictionaryColumnRow& was = former[i];
        const DictionaryColumnRow& now = m_rows[i];
        // Collects one bit per differing part. A first text for a column that had none, with the
        // type unchanged, sets descriptionChanged and statusChanged, as the state leaves fresh.
        const unsigned changes = (was.columnType == now.columnType ? 0u : unsigned(typeChanged))
            | (was.description == now.description && was.source == now.source ? 0u : unsigned(descriptionChanged))
            | (was.status == now.status ? 0u : unsigned(statusChanged));
        if (changes != 0)
            emit rowChanged(int(i), changes);
    }
}

// Stores a column's text and registers the step that puts the former one back. The rows are left
// as they were, so the caller decides when to reload: at once for generated text and undo, on a
// later turn for an edit in the view.
void DictionaryPage::setColumnDescription(std::optional<std::string> text, const std::string& column, DescriptionSource source)
{
    if (!m_frame)
        return;
    // What undo puts back: the text and the author (the origin becomes the frame's own).
    const std::optional<FrameDictionary> before = readFrameDictionary(*m_frame);
    // Points into the dictionary read above, so text and author are copied out before the undo
    // step captures them.
    const DescriptionEntry* noted = before ? before->entry(column) : nullptr;
    const std::optional<std::string> formerText = noted ? noted->description : std::nullopt;
    // An entry without a noted author, or no entry at all, is put back as the user's.
    const DescriptionSource formerSource = noted && noted->source ? *noted->source : DescriptionSource::user;
    {
        // Keeps the former value instead of clearing the flag afterwards, so a write nested in
        // another one leaves it raised for the outer one.
        const bool was = std::exchange(m_writing, true);
        setFrameDescription(*m_frame, DescriptionEntryType::column(column), std::move(text), source);
        m_writing = was;
    }
    QPointer<DictionaryPage> self(this);
    // Undoing goes through setColumnDescription again, which in turn registers the step back to
    // the present text. The guarded pointer makes the step do nothing once the page is gone.
    m_undo->registerUndo(this, [self, column, formerText, formerSource] {
        if (!self)
            return;
        self->setColumnDescription(formerText, column, formerSource);
        self->reloadColumns();
    });
    m_undo->setActionName(tr("Edit Column Description"));
}

// Takes text marked as llm, for a column if one is named and otherwise for the frame. Both ways
// announce the result themselves, since m_writing kept the page from hearing its own change.
void DictionaryPage::writeGeneratedDescription(const std::optional<std::string>& column, const std::string& text)
{
    if (!m_frame)
        return;
    if (column) {
        setColumnDescription(text, *column, DescriptionSource::llm);
        reloadColumns();
        return;
    }
    writeFrameDescription(text, DescriptionSource::llm);
    emit datasetDescriptionChanged();
}

// Expects a living frame: both callers return early without one. It neither signals nor registers
// an undo step.
void DictionaryPage::writeFrameDescription(std::optional<std::string> text, DescriptionSource source)
{
    const bool was = std::exchange(m_writing, true);
    setFrameDescription(*m_frame, DescriptionEntryType::frame(), std::move(text), source);
    m_writing = was;
}

// --- The table

DictionaryColumnModel::DictionaryColumnModel(DictionaryPage& page, QObject* parent)
    : QAbstractTableModel(parent)
    , m_page(&page)
{
    // The page has already swapped its rows when it signals, so the reset has nothing to do
    // between begin and end but make views read again.
    connect(&page, &DictionaryPage::rowsReplaced, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // A frame computed again reads its rows again, its columns the same.
    connect(&page, &DictionaryPage::rowChanged, this, &DictionaryColumnModel::changeRow);
}

// Tells the view about just the cells concerned, so that an editor, selection or scroll position
// elsewhere in the table is left alone.
void DictionaryColumnModel::changeRow(int row, unsigned changes)
{
    if (changes & DictionaryPage::typeChanged)
        emit dataChanged(index(row, TypeColumn), index(row, TypeColumn));
    if (changes & DictionaryPage::descriptionChanged)
        emit dataChanged(index(row, DescriptionColumn), index(row, DescriptionColumn));
    if (changes & DictionaryPage::statusChanged)
        emit dataChanged(index(row, StatusColumn), index(row, StatusColumn));
}

int DictionaryColumnModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no children. Once the page is gone the count is 0,
    // which data and setData rely on.
    return parent.isValid() || !m_page ? 0 : int(m_page->rows().size());
}

int DictionaryColumnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString DictionaryColumnModel::statusText(DictionaryColumnStatus status)
{
    switch (status) {
    case DictionaryColumnStatus::upToDate: return QStringLiteral("\u2713");
    case DictionaryColumnStatus::fresh: return tr("NEW");
    case DictionaryColumnStatus::stale: break;
    }
    return tr("STALE");
}

QVariant DictionaryColumnModel::data(const QModelIndex& index, int role) const
{
    // The row check also covers a page that is gone, as rowCount is then 0; only after it may
    // m_page be followed.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const DictionaryColumnRow& row = m_page->rows()[size_t(index.row())];
    // The two own roles are answered before the column is looked at, so any cell of a row gives
    // its state and author.
    if (role == StatusRole)
        return int(row.status);
    if (role == SourceRole)
        return row.source ? QVariant(int(*row.source)) : QVariant();
    switch (index.column()) {
    case NameColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return QString::fromStdString(row.columnName);
        break;
    case TypeColumn:
        if (role == Qt::DisplayRole)
            return QString::fromStdString(typeDisplayName(row.columnType));
        break;
    case DescriptionColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
            return row.description ? QString::fromStdString(*row.description) : QString();
        // A screen reader hears that there is no description, where the display stays empty.
        if (role == Qt::AccessibleTextRole)
            return row.description ? QString::fromStdString(*row.description) : tr("No description");
        break;
    case StatusColumn:
        if (role == Qt::DisplayRole)
            return statusText(row.status);
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
            return row.status == DictionaryColumnStatus::upToDate ? tr("Up to date")
                : row.status == DictionaryColumnStatus::fresh      ? tr("New")
                                                                   : tr("Stale");
        break;
    default:
        break;
    }
    return {};
}

QVariant DictionaryColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn: return tr("Column");
    case TypeColumn: return tr("Type");
    case DescriptionColumn: return tr("Description");
    case StatusColumn: return tr("State");
    default: return {};
    }
}

Qt::ItemFlags DictionaryColumnModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == DescriptionColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DictionaryColumnModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_page || role != Qt::EditRole || index.column() != DescriptionColumn || index.row() >= rowCount())
        return false;
    const QString trimmed = value.toString().trimmed();
    const std::string column = m_page->rows()[size_t(index.row())].columnName;
    // Stored every time an edit ends, also unchanged: it is the user's now.
    m_page->setColumnDescription(trimmed.isEmpty() ? std::nullopt : std::optional<std::string>(trimmed.toStdString()),
        column, DescriptionSource::user);
    // On a later turn: the view is still inside the edit that ends here.
    QMetaObject::invokeMethod(m_page, &DictionaryPage::reloadColumns, Qt::QueuedConnection);
    // Accepts the edit before the rows show it: until the queued reload runs, data still returns
    // the former text.
    return true;
}

// Compares names byte for byte and returns -1 when there is no such row or no page.
int DictionaryColumnModel::rowOfColumn(const std::string& name) const
{
    if (!m_page)
        return -1;
    for (size_t row = 0; row < m_page->rows().size(); ++row)
        if (m_page->rows()[row].columnName == name)
            return int(row);
    return -1;
}

} // namespace vorn
