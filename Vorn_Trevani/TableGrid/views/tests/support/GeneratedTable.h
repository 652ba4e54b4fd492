#pragma once
// A generated frame for the grid's tests, benchmark and preview tool: both
// the data source and the delegate of a grid, as the preview table
// controller is. Cells are computed from their position (no table is held),
// so a million rows cost nothing; every request is counted by row so that
// callers can check which rows the grid asked for.
//
// Column kinds repeat every eight columns: id (the row number), name, city,
// amount (NULL every 17th row), date, flag, code (an empty text every 23rd
// row, a trailing space every 29th), note. Titles are the kind's name and
// the column index. Widths, edits, renames, moves and deletions are recorded.

#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridDataSource.h"
#include "VornTrevani/TableGridViews/TableGridDelegate.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <vector>

namespace vorn::test {

class GeneratedTable : public TableGridDataSource, public TableGridDelegate {
public:
    GeneratedTable(int64_t rows, int64_t columns)
        : id(Uuid::random())
        , rowCount(rows)
        , order(size_t(columns))
    {
        std::iota(order.begin(), order.end(), 0);
    }

    // ----- what the table is -----
    Uuid id;
    int64_t rowCount;
    // Column i shows generated column order[i] (moves permute it).
    std::vector<int64_t> order;
    std::map<int64_t, QString> renamedTitles;
    QObject* owningDocument = nullptr;
    bool editable = true;
    std::map<int64_t, TableGridDateInputMode> dateModes;
    bool movesAllowed = true;

    // ----- what the grid did -----
    IndexSet columns;
    IndexSet rows;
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
    bool handlesDoubleClickOnColumn = false;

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

    // ----- TableGridDataSource -----
    Uuid dataSourceId(const TableGrid&) const override { return id; }
    QObject* document() const override { return owningDocument; }
    int64_t numberOfRows(const TableGrid&) const override { return rowCount; }
    int64_t numberOfColumns(const TableGrid&) const override { return int64_t(order.size()); }
    QVariant objectValue(const TableGrid&, int64_t column, int64_t row) const override
    {
        ++rowRequests[row];
        if (column < 0 || column >= int64_t(order.size()) || row < 0 || row >= rowCount)
            return {};
        const std::optional<QString> value = text(order[size_t(column)], row);
        return value ? QVariant(*value) : QVariant();
    }
    std::optional<TableGridCell> cell(const TableGrid& grid, int64_t column, int64_t row) const override
    {
        ++cellRequests;
        ++rowRequests[row];
        if (column < 0 || column >= int64_t(order.size()) || row < 0 || row >= rowCount)
            return std::nullopt;
        TableGridCell made(text(order[size_t(column)], row), grid.font());
        if (const QString k = kind(order[size_t(column)]); k == "id" || k == "amount")
            made.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return made;
    }
    bool canSetObjectValue() const override { return editable; }
    void setObjectValue(TableGrid&, const QVariant& value, const IndexSet& editedColumns, const IndexSet& editedRows) override
    {
        edits.push_back({value, *gridIndexes::first(editedColumns), *gridIndexes::first(editedRows)});
    }
    TableGridDateInputMode dateInputMode(const TableGrid&, int64_t column) const override
    {
        const auto it = dateModes.find(column);
        return it == dateModes.end() ? TableGridDateInputMode::none : it->second;
    }
    void setWidth(TableGrid&, double width, int64_t column) override { widths[column] = width; }
    std::optional<double> width(const TableGrid&, int64_t column) const override
    {
        const auto it = widths.find(column);
        return it == widths.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<QString> headerString(const TableGrid&, int64_t column) const override
    {
        if (column < 0 || column >= int64_t(order.size()))
            return std::nullopt;
        const int64_t generated = order[size_t(column)];
        if (const auto it = renamedTitles.find(generated); it != renamedTitles.end())
            return it->second;
        return QStringLiteral("%1_%2").arg(kind(generated)).arg(generated);
    }
    std::optional<bool> canMoveColumns(const TableGrid&, const IndexSet&, int64_t) const override { return movesAllowed; }
    std::optional<bool> moveColumns(TableGrid&, const IndexSet& moved, int64_t to) override
    {
        if (!movesAllowed)
            return false;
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
        return true;
    }

    // ----- TableGridDelegate -----
    IndexSet selectedColumns(const TableGrid&) const override { return columns; }
    void setSelectedColumns(TableGrid&, const IndexSet& selected) override { columns = selected; }
    IndexSet selectedRows(const TableGrid&) const override { return rows; }
    void setSelectedRows(TableGrid&, const IndexSet& selected) override { rows = selected; }
    void selectionDidChange(TableGrid&) override { ++selectionChanges; }
    void gridDidFail(TableGrid&, const QString& message) override { failures.push_back(message); }
    bool didDoubleClickColumn(TableGrid&, int64_t) override { return handlesDoubleClickOnColumn; }
    bool deleteColumns(TableGrid&, const IndexSet& deleted) override
    {
        deletions.push_back(deleted);
        return true;
    }
    bool supportsColumnRename() const override { return true; }
    void renameColumn(TableGrid&, int64_t column, const QString& name) override
    {
        renames.emplace_back(column, name);
        renamedTitles[order[size_t(column)]] = name;
    }
    QWidget* quickLookView(TableGrid&, int64_t column) override
    {
        ++quickLooks;
        return new QLabel(QStringLiteral("Quick look of column %1").arg(column));
    }
    bool leaveHorizontally(TableGrid&, HorizontalEdge edge) override
    {
        horizontalLeaves.push_back(edge);
        return listensToLeaves;
    }
    bool leaveVertically(TableGrid&, VerticalEdge edge) override
    {
        verticalLeaves.push_back(edge);
        return listensToLeaves;
    }

    // Attaches this table to `grid` as both data source and delegate, as the
    // preview table controller does, and loads it.
    void attach(TableGrid& grid)
    {
        grid.setDelegate(this);
        grid.setDataSource(this);
        grid.reloadData();
        grid.updateContentWidth();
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

} // namespace vorn::test
