#pragma once
// A generated frame for the grid's tests, benchmark and preview tool: the
// grid's model (GeneratedTableModel), its policy, and the owner that hears
// its requests, as the preview table is. Cells are computed from their
// position (no table is held), so a million rows cost nothing; every request
// is counted by row so that callers can check which rows the grid asked for.
//
// Column kinds repeat every eight columns: id (the row number), name, city,
// amount (NULL every 17th row), date, flag, code (an empty text every 23rd
// row, a trailing space every 29th), note. Titles are the kind's name and
// the column index. Widths, edits, renames, moves and deletions are recorded.
//
// The model reads the table's fields live: a test that changes rowCount or
// order calls the grid's reloadData() (or the model's reload()).

#include "VornTrevani/TableGrid/TableDiffAnnotation.h"
#include "VornTrevani/TableGrid/TableGridItemRoles.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridPolicy.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

namespace vorn::test {

class GeneratedTable;

// The generated table as the grid's item model.
class GeneratedTableModel : public QAbstractTableModel {
public:
    explicit GeneratedTableModel(GeneratedTable& table)
        : m_table(table)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The table's fields changed: a reset, as a new preview would be.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    void announceLayoutChange()
    {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    void announceTitlesChange(int first, int last) { emit headerDataChanged(Qt::Horizontal, first, last); }
    void announceCellChange(int row, int column) { emit dataChanged(index(row, column), index(row, column)); }
    void announceAllCellsChange()
    {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    GeneratedTable& m_table;
};

class GeneratedTable : public TableGridPolicy {
public:
    GeneratedTable(int64_t rows, int64_t columns)
        : id(Uuid::random())
        , rowCount(rows)
        , order(size_t(columns))
    {
        std::iota(order.begin(), order.end(), 0);
    }
    virtual ~GeneratedTable() = default;

    // ----- what the table is -----
    Uuid id;
    int64_t rowCount;
    // Column i shows generated column order[i] (moves permute it).
    std::vector<int64_t> order;
    std::map<int64_t, QString> renamedTitles;
    // Texts that stand in for generated cells, by (column, row).
    std::map<std::pair<int64_t, int64_t>, std::optional<QString>> replacedCells;
    bool editable = true;
    std::map<int64_t, TableGridDateInputMode> dateModes;
    bool movesAllowed = true;
    std::shared_ptr<const TableDiffAnnotation> annotation;
    GeneratedTableModel model {*this};

    // ----- what the grid did -----
    std::map<int64_t, double> widths;
    struct Edit {
        QVariant value;
        int64_t column;
        int64_t row;
    };
    std::vector<Edit> edits;
    std::vector<std::pair<int64_t, QString>> renames;
    std::vector<IndexSet> deletions;
    std::vector<std::pair<IndexSet, int64_t>> columnMoves;
    std::vector<HorizontalEdge> horizontalLeaves;
    std::vector<VerticalEdge> verticalLeaves;
    std::vector<QString> failures;
    int selectionChanges = 0;
    int quickLooks = 0;
    // Rows the grid asked cells or values of, and how often.
    mutable std::map<int64_t, int64_t> rowRequests;
    mutable int64_t cellRequests = 0;
    bool listensToLeaves = true;

    static QString kind(int64_t generatedColumn)
    {
        static const QStringList kinds{"id", "name", "city", "amount", "date", "flag", "code", "note"};
        return kinds[int(generatedColumn % kinds.size())];
    }

    // The text of a cell of generated column `generated`; nothing for NULL.
    std::optional<QString> text(int64_t generated, int64_t row) const
    {
        static const QStringList names{"Ada", "Grace", "Linus", "Barbara", "Edsger", "Margaret", "Ken", "Frances"};
        static const QStringList cities{"Lisbon", "Madrid", "Oslo", "Quito", "Nairobi", "Hanoi", "Lima"};
        switch (generated % 8) {
        case 0: return QString::number(row + 1);
        case 1: return names[int((row * 7 + generated) % names.size())];
        case 2: return cities[int((row * 3 + generated) % cities.size())];
        case 3:
            if (row % 17 == 5)
                return std::nullopt;
            return QString::number(double((row * 37 + generated * 11) % 100000) / 100.0, 'f', 2);
        case 4: return QDate(2024, 1, 1).addDays(row % 366 + generated).toString(Qt::ISODate);
        case 5: return row % 3 == 0 ? QStringLiteral("true") : QStringLiteral("false");
        case 6:
            if (row % 23 == 7)
                return QString();
            if (row % 29 == 11)
                return QStringLiteral("K-%1 ").arg(row % 1000);
            return QStringLiteral("K-%1").arg(row % 1000);
        default: return QStringLiteral("note %1 of column %2").arg(row).arg(generated);
        }
    }

    // The text grid column `column` shows at `row`; nothing for NULL.
    std::optional<QString> shownText(int64_t column, int64_t row) const
    {
        if (const auto replaced = replacedCells.find({column, row}); replaced != replacedCells.end())
            return replaced->second;
        return text(order[size_t(column)], row);
    }

    QString title(int64_t column) const
    {
        const int64_t generated = order[size_t(column)];
        if (const auto it = renamedTitles.find(generated); it != renamedTitles.end())
            return it->second;
        return QStringLiteral("%1_%2").arg(kind(generated)).arg(generated);
    }

    virtual bool cellEditable(int64_t /*column*/, int64_t /*row*/) const { return editable; }

    // A committed edit (no value: clear the cell).
    virtual void edited(TableGrid&, const QVariant& value, int64_t column, int64_t row)
    {
        edits.push_back({value, column, row});
    }

    // ----- TableGridPolicy -----
    std::optional<double> columnWidth(const TableGrid&, int64_t column) const override
    {
        const auto it = widths.find(column);
        return it == widths.end() ? std::nullopt : std::optional(it->second);
    }
    QWidget* quickLookView(TableGrid&, int64_t column) override
    {
        ++quickLooks;
        return new QLabel(QStringLiteral("Quick look of column %1").arg(column));
    }

    void moveColumns(const IndexSet& moved, int64_t to)
    {
        columnMoves.emplace_back(moved, to);
        std::vector<int64_t> taken;
        std::vector<int64_t> rest;
        int64_t before = 0;
        for (int64_t index = 0; index < int64_t(order.size()); ++index) {
            if (moved.contains(index)) {
                taken.push_back(order[size_t(index)]);
            } else {
                if (index < to)
                    ++before;
                rest.push_back(order[size_t(index)]);
            }
        }
        rest.insert(rest.begin() + before, taken.begin(), taken.end());
        order = rest;
        model.announceLayoutChange();
    }

    // Shows this table in `grid` (made with this table as its policy, or
    // another), hears its requests as the preview table's owner does, and
    // loads it.
    void attach(TableGrid& grid)
    {
        grid.setModel(&model);
        grid.setDataIdentity(id, nullptr);
        grid.setColumnRenameEnabled(true);
        grid.setColumnDeletionEnabled(true);
        grid.setColumnMovesEnabled(movesAllowed);
        QObject::connect(&grid, &TableGrid::cellEditRequested, &model,
            [this, &grid](qint64 column, qint64 row, const QVariant& value) { edited(grid, value, column, row); });
        QObject::connect(&grid, &TableGrid::columnWidthChanged, &model,
            [this](qint64 column, double width) { widths[column] = width; });
        QObject::connect(&grid, &TableGrid::columnRenameRequested, &model, [this](qint64 column, const QString& name) {
            renames.emplace_back(column, name);
            renamedTitles[order[size_t(column)]] = name;
            model.announceTitlesChange(int(column), int(column));
        });
        QObject::connect(&grid, &TableGrid::columnsDeleteRequested, &model,
            [this](const IndexSet& deleted) { deletions.push_back(deleted); });
        QObject::connect(&grid, &TableGrid::columnsMoveRequested, &model,
            [this](const IndexSet& moved, qint64 to) { moveColumns(moved, to); });
        QObject::connect(&grid, &TableGrid::failed, &model, [this](const QString& message) { failures.push_back(message); });
        QObject::connect(&grid, &TableGrid::didChangeSelection, &model, [this] { ++selectionChanges; });
        if (listensToLeaves) {
            QObject::connect(&grid, &TableGrid::leftHorizontally, &model,
                [this](HorizontalEdge edge) { horizontalLeaves.push_back(edge); });
            QObject::connect(&grid, &TableGrid::leftVertically, &model,
                [this](VerticalEdge edge) { verticalLeaves.push_back(edge); });
        }
        grid.reloadData();
        grid.updateContentWidth();
    }

    // The marks of a change-history step, as a model announces new marks.
    void mark(std::shared_ptr<const TableDiffAnnotation> step)
    {
        annotation = std::move(step);
        model.announceTitlesChange(0, int(order.size()) - 1);
        model.announceAllCellsChange();
    }

    // Rows asked for that do not meet `visible` (a range of rows).
    [[nodiscard]] int64_t requestsOutside(int64_t firstVisible, int64_t lastVisible) const
    {
        int64_t outside = 0;
        for (const auto& [row, count] : rowRequests)
            if (row < firstVisible || row > lastVisible)
                outside += count;
        return outside;
    }
};

inline int GeneratedTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.rowCount);
}

inline int GeneratedTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.order.size());
}

inline void GeneratedTableModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    ++m_table.cellRequests;
    ++m_table.rowRequests[index.row()];
    const std::optional<QString> text = m_table.shownText(index.column(), index.row());
    for (QModelRoleData& roleData : roleDataSpan) {
        switch (roleData.role()) {
        case Qt::DisplayRole: roleData.setData(text ? QVariant(*text) : QVariant()); break;
        case Qt::TextAlignmentRole: {
            const QString k = GeneratedTable::kind(m_table.order[size_t(index.column())]);
            roleData.setData(k == "id" || k == "amount" ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant());
            break;
        }
        case TableGridRole::isNull: roleData.setData(!text.has_value()); break;
        case TableGridRole::diffMark: {
            const auto mark = m_table.annotation ? m_table.annotation->cellColor(m_table.title(index.column()), text)
                                                 : std::nullopt;
            roleData.setData(mark ? QVariant::fromValue(*mark) : QVariant());
            break;
        }
        default: roleData.clearData(); break;
        }
    }
}

inline QVariant GeneratedTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == TableGridRole::isNull) {
        ++m_table.rowRequests[index.row()];
        const std::optional<QString> text = m_table.shownText(index.column(), index.row());
        if (role == TableGridRole::isNull)
            return !text.has_value();
        return text ? QVariant(*text) : QVariant();
    }
    QModelRoleData one(role);
    multiData(index, QModelRoleDataSpan(one));
    --m_table.cellRequests;
    return one.data();
}

inline QVariant GeneratedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_table.title(section);
    case TableGridRole::diffMark: {
        const auto mark = m_table.annotation ? m_table.annotation->columnColor(m_table.title(section)) : std::nullopt;
        return mark ? QVariant::fromValue(*mark) : QVariant();
    }
    case TableGridRole::deletedColumnsBefore:
    case TableGridRole::deletedColumnsAfter: {
        if (!m_table.annotation || (role == TableGridRole::deletedColumnsAfter && section != columnCount() - 1))
            return {};
        QStringList names;
        const int64_t at = role == TableGridRole::deletedColumnsAfter ? columnCount() : section;
        for (const std::string& name : m_table.annotation->deletedColumnsAt(at, columnCount()))
            names.append(QString::fromStdString(name));
        return names.isEmpty() ? QVariant() : QVariant(names);
    }
    case TableGridRole::dateInputMode: {
        const auto it = m_table.dateModes.find(section);
        return it == m_table.dateModes.end() ? QVariant() : QVariant(int(it->second));
    }
    default: return {};
    }
}

inline Qt::ItemFlags GeneratedTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_table.cellEditable(index.column(), index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace vorn::test
