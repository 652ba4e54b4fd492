/*
 * Presents an optional preview snapshot to Qt views as a flat table. setSnapshot() swaps the data
 * inside a model reset and copies out the column names and types, which then drive the column
 * count, titles and editability, while cell text is fetched from the snapshot on demand. data()
 * and multiData() both answer through cellRole(), so a single role and a batch agree. Two layers
 * sit on top of the snapshot without changing it: titles set through setHeaderData(), and a diff
 * annotation that colours cells and headers.
 */
#include "VornTrevani/FrameView/PreviewTableModel.h"

#include "VornTrevani/TableGrid/TableGridItemRoles.h"
#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <algorithm>
#include <limits>

namespace vorn {

namespace {

// transforms() returns a reference, so it needs an object that outlives the call when no snapshot
// is held.
const std::vector<AnyTransform> noTransforms;

// The in-place editor's date help for a column of `type`.
TableGridDateInputMode dateInputModeOf(const CastableType& type)
{
    switch (type.id) {
    case CastableTypeId::Date: return TableGridDateInputMode::date;
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ: return TableGridDateInputMode::timestamp;
    case CastableTypeId::Time: return TableGridDateInputMode::time;
    case CastableTypeId::TimeTZ: return TableGridDateInputMode::timeWithOffset;
    default: return TableGridDateInputMode::none;
    }
}

// No mark becomes an invalid QVariant, the usual Qt answer for a role without data.
QVariant markValue(const std::optional<TableGridColor>& mark)
{
    return mark ? QVariant::fromValue(*mark) : QVariant();
}

} // namespace

PreviewTableModel::PreviewTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

PreviewTableModel::~PreviewTableModel() = default;

// Pending titles survive only when the old and the new snapshot both exist and show the same data;
// nullopt empties the table and drops them. The comparison has to run before m_snapshot is
// overwritten, and names and types are refreshed before endResetModel(), because views query the
// model again from there.
void PreviewTableModel::setSnapshot(std::optional<PreviewTableSnapshot> snapshot)
{
    beginResetModel();
    if (!snapshot || !m_snapshot || !snapshot->showsSameData(*m_snapshot))
        m_pendingTitles.clear();
    m_snapshot = std::move(snapshot);
    m_names = m_snapshot ? m_snapshot->columnNames() : std::vector<std::string> {};
    m_types = m_snapshot ? m_snapshot->columnTypes() : std::vector<CastableType> {};
    endResetModel();
}

bool PreviewTableModel::showsSameData(const PreviewTableSnapshot& snapshot) const
{
    return m_snapshot && m_snapshot->showsSameData(snapshot);
}

Uuid PreviewTableModel::id() const
{
    return m_snapshot ? m_snapshot->id() : Uuid();
}

const std::vector<AnyTransform>& PreviewTableModel::transforms() const
{
    return m_snapshot ? m_snapshot->transforms() : noTransforms;
}

std::optional<CastableType> PreviewTableModel::columnType(int64_t column) const
{
    if (column < 0 || column >= int64_t(m_types.size()))
        return std::nullopt;
    return m_types[size_t(column)];
}

std::optional<QString> PreviewTableModel::text(int64_t column, int64_t row) const
{
    return m_snapshot ? m_snapshot->text(column, row) : std::nullopt;
}

// Editability shows up in flags(), which has no role of its own, so the whole cell range is
// announced without a role list. An empty table is skipped because rowCount() - 1 or columnCount()
// - 1 would be -1 and give an invalid index.
void PreviewTableModel::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Array and List columns stay read-only even while the model is editable, and so does a column
// outside the known types.
bool PreviewTableModel::isColumnEditable(int64_t column) const
{
    const std::optional<CastableType> type = columnType(column);
    return m_editable && type && type->id != CastableTypeId::Array && type->id != CastableTypeId::List;
}

// Compares pointers, not contents: setting the same object again is silent, while a distinct
// annotation with equal contents is announced. Null removes the marks.
void PreviewTableModel::setDiffAnnotation(std::shared_ptr<const TableDiffAnnotation> annotation)
{
    if (annotation == m_annotation)
        return;
    m_annotation = std::move(annotation);
    announceMarks();
}

// Headers are announced even with zero rows, since column marks and deleted column names are shown
// there. The cell signal names only diffMark because the cells' text is unchanged.
void PreviewTableModel::announceMarks()
{
    if (columnCount() == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {TableGridRole::diffMark});
}

std::optional<QString> PreviewTableModel::pendingTitle(int column) const
{
    const auto found = m_pendingTitles.find(column);
    return found == m_pendingTitles.end() ? std::nullopt : std::optional(found->second);
}

void PreviewTableModel::forgetPendingTitle(int column)
{
    if (m_pendingTitles.erase(column) > 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

// A pending title hides the snapshot's name. The column must lie within m_names; headerData() and
// the cell paths check that before they get here.
QString PreviewTableModel::title(int column) const
{
    if (const auto found = m_pendingTitles.find(column); found != m_pendingTitles.end())
        return found->second;
    return QString::fromStdString(m_names[size_t(column)]);
}

// ----- QAbstractTableModel -----

int PreviewTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    if (parent.isValid() || !m_snapshot)
        return 0;
    // Qt counts rows in int, so 3,000,000,000 rows are reported as 2,147,483,647, and a negative
    // count as 0.
    return int(std::clamp<int64_t>(m_snapshot->rowCount(), 0, std::numeric_limits<int>::max()));
}

int PreviewTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

// `text` is nullopt for a null cell, but also when readsText() does not list the role. A new role
// that uses the text must be added there too, or it will see each cell as null. An empty string
// still counts as a value, so isNull is false for it.
QVariant PreviewTableModel::cellRole(const QModelIndex& index, int role, const std::optional<QString>& text) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text ? QVariant(*text) : QVariant();
    case TableGridRole::isNull: return !text.has_value();
    case TableGridRole::columnType: {
        const std::optional<CastableType> type = columnType(index.column());
        return type ? QVariant(QString::fromStdString(type->description())) : QVariant();
    }
    case TableGridRole::diffMark:
        // The annotation is asked by the shown title, so a pending rename decides which column's
        // colour is found.
        return m_annotation ? markValue(m_annotation->cellColor(title(index.column()), text)) : QVariant();
    default: return {};
    }
}

namespace {

// Whether answering `role` needs the cell's text.
bool readsText(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole || role == TableGridRole::isNull
        || role == TableGridRole::diffMark;
}

} // namespace

QVariant PreviewTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::optional<QString> cellText = readsText(role) ? text(index.column(), index.row()) : std::nullopt;
    return cellRole(index, role, cellText);
}

void PreviewTableModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        // Clearing keeps values left in the span from being taken for answers.
        for (QModelRoleData& roleData : roleDataSpan)
            roleData.clearData();
        return;
    }
    // The cell's text is read once for every role that needs it.
    const bool needsText = std::any_of(roleDataSpan.begin(), roleDataSpan.end(),
        [](const QModelRoleData& roleData) { return readsText(roleData.role()); });
    const std::optional<QString> cellText = needsText ? text(index.column(), index.row()) : std::nullopt;
    for (QModelRoleData& roleData : roleDataSpan)
        roleData.setData(cellRole(index, roleData.role(), cellText));
}

QVariant PreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole || section < 0 || section >= rowCount())
            return {};
        return QString::number(int64_t(section) + 1);
    }
    if (section < 0 || section >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return title(section);
    case TableGridRole::columnType: {
        const std::optional<CastableType> type = columnType(section);
        return type ? QVariant(QString::fromStdString(type->description())) : QVariant();
    }
    case TableGridRole::diffMark: return m_annotation ? markValue(m_annotation->columnColor(title(section))) : QVariant();
    case TableGridRole::deletedColumnsBefore:
    case TableGridRole::deletedColumnsAfter: {
        // Deleted columns sit in the gaps between the remaining ones. With 3 columns, sections 0,
        // 1 and 2 report gaps 0, 1 and 2 as "before", and gap 3, past the end, is reported as
        // "after" by section 2 alone.
        const bool after = role == TableGridRole::deletedColumnsAfter;
        if (!m_annotation || (after && section != columnCount() - 1))
            return {};
        QStringList names;
        for (const std::string& name : m_annotation->deletedColumnsAt(after ? columnCount() : section, columnCount()))
            names.append(QString::fromStdString(name));
        return names.isEmpty() ? QVariant() : QVariant(names);
    }
    case TableGridRole::dateInputMode: {
        const std::optional<CastableType> type = columnType(section);
        return int(type ? dateInputModeOf(*type) : TableGridDateInputMode::none);
    }
    default: return {};
    }
}

// Records the title in m_pendingTitles only, where it stays until setSnapshot() brings other data
// or forgetPendingTitle() drops it. The value must already hold a QString; other types are refused
// rather than converted.
bool PreviewTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= columnCount()
        || value.typeId() != QMetaType::QString)
        return false;
    m_pendingTitles[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

Qt::ItemFlags PreviewTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isColumnEditable(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace vorn
