/*
 * Presents a table grid to assistive technology through Qt's accessibility interfaces: one object
 * for the grid as a table, and small positional objects for its cells, column titles and row
 * titles. The table object makes the small ones on demand, registers them with Qt and keeps their
 * ids, so repeated questions about a position normally reach the same object. No cell data is
 * copied; text, geometry and selection are read from the live grid at each question. Selection
 * rests on two index sets, and an empty set beside a non-empty one means that whole axis. The
 * factory has to be installed before Qt can create the table object, and selection changes are
 * then announced by a separate function.
 */
#include "VornTrevani/TableGridViews/TableGridAccessibility.h"

#include "VornTrevani/TableGrid/CellValueFormatter.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace vorn {

namespace {

// Whole columns of a million rows are a million selected cells: the list of
// selected cells stops here (their count stays exact).
constexpr int maximumListedCells = 10'000;
// Elements kept before the oldest are let go (a reader walking a long table).
constexpr qsizetype maximumKeptElements = 20'000;

// Grid counts are 64-bit while Qt's interfaces take int, so negative values become 0 and anything
// above the int maximum stays at that maximum instead of wrapping to a negative count.
int clampedInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// What one element of the table stands for.
enum class ElementKind { cell = 0, columnTitle = 1, rowTitle = 2 };

class TableGridAccessible;

// A cell, a column title or a row number of a grid, by position; it reads
// the grid each time it is asked.
class TableGridElementAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The position on the axis an element does not use is passed as -1: a column title has row -1,
    // a row title has column -1.
    TableGridElementAccessible(TableGrid& grid, ElementKind kind, int row, int column)
        : m_grid(&grid)
        , m_kind(kind)
        , m_row(row)
        , m_column(column)
    {
    }

    [[nodiscard]] ElementKind kind() const noexcept { return m_kind; }

    // ----- QAccessibleInterface -----
    bool isValid() const override
    {
        // The QPointer turns null when the grid is destroyed, and the live counts can shrink under
        // an element that still exists. Each kind checks just the axis it uses, since a title's
        // other index is -1 and would fail the range test.
        if (!m_grid)
            return false;
        const bool columnShown = m_column >= 0 && m_column < m_grid->liveColumnCount();
        const bool rowShown = m_row >= 0 && m_row < m_grid->liveRowCount();
        switch (m_kind) {
        case ElementKind::cell: return columnShown && rowShown;
        case ElementKind::columnTitle: return columnShown;
        case ElementKind::rowTitle: return rowShown;
        }
        return false;
    }
    // There is no QObject behind an element, so Qt can know it only by the id it gets when it is
    // registered in TableGridAccessible::element().
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_grid && m_grid->window() ? m_grid->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text type) const override
    {
        // Cells answer the same text for Name and Value, while titles have only a Name. The
        // validity test must come first because the switch dereferences the grid and indexes it by
        // position.
        if (!isValid() || (type != QAccessible::Name && type != QAccessible::Value))
            return {};
        switch (m_kind) {
        case ElementKind::columnTitle: return type == QAccessible::Name ? m_grid->headerString(m_column) : QString();
        case ElementKind::rowTitle: return type == QAccessible::Name ? m_grid->rowHeaderString(m_row) : QString();
        case ElementKind::cell: {
            // As the grid shows it: the placeholders for NULL and the empty text.
            const std::optional<QString> value = m_grid->textValue(m_column, m_row);
            if (!value)
                return CellValueFormatter::nullPlaceholder;
            return value->isEmpty() ? CellValueFormatter::emptyPlaceholder : *value;
        }
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Built in the grid widget's own coordinates, then moved to the screen at the end. A
        // column title takes its x and width from the column but sits at y 0 with the fixed header
        // height; a row title takes y and height from its row and starts at x 0.
        QRectF local;
        switch (m_kind) {
        case ElementKind::cell: local = m_grid->frameOfCell(m_column, m_row); break;
        case ElementKind::columnTitle: {
            const QRectF column = m_grid->rectOfColumn(m_column);
            local = QRectF(column.x(), 0, column.width(), TableGrid::columnHeaderHeight);
            break;
        }
        case ElementKind::rowTitle: {
            const QRectF row = m_grid->rectOfRow(m_row);
            local = QRectF(0, row.y(), m_grid->rowHeaderWidth(), row.height());
            break;
        }
        }
        return QRect(m_grid->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
    }

    QAccessible::Role role() const override
    {
        switch (m_kind) {
        case ElementKind::cell: return QAccessible::Cell;
        case ElementKind::columnTitle: return QAccessible::ColumnHeader;
        case ElementKind::rowTitle: return QAccessible::RowHeader;
        }
        return QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = isSelected();
        if (m_kind == ElementKind::cell) {
            state.focusable = true;
            // Having focus on the grid is not enough: the selection must be exactly one column
            // crossed with one row. A whole selected row leaves the column set empty, its count is
            // 0, and so no cell in it reports focus.
            state.focused = m_grid->hasFocus() && state.selected && m_grid->selectedColumnIndexes().count() == 1
                && m_grid->selectedRowIndexes().count() == 1;
            state.editable = m_grid->canEditCell(m_column, m_row);
        }
        // Compared in screen coordinates, because rect() already returns those. The area is the
        // whole grid widget, headers included, and an element scrolled outside it is reported as
        // both invisible and offscreen.
        const QRect shown(m_grid->mapToGlobal(QPoint(0, 0)), m_grid->size());
        state.invisible = !m_grid->isVisible() || !shown.intersects(rect());
        state.offscreen = state.invisible;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Titles do not offer the cell interface. The cast matters because the class has two
        // bases: the caller turns the void pointer straight back into
        // QAccessibleTableCellInterface, so it must point at that base and not at the start of the
        // object.
        if (type == QAccessible::TableCellInterface && m_kind == ElementKind::cell)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // ----- QAccessibleTableCellInterface -----
    bool isSelected() const override
    {
        if (!m_grid)
            return false;
        // Both sets filled means the block where they cross; one set alone means whole columns or
        // whole rows. With columns {2} and no rows, the cell at row 4, column 2 is selected; with
        // columns {2} and rows {3} it is not. A title counts as selected only when its own axis is
        // selected alone.
        const IndexSet& columns = m_grid->selectedColumnIndexes();
        const IndexSet& rows = m_grid->selectedRowIndexes();
        switch (m_kind) {
        case ElementKind::cell:
            return (columns.contains(m_column) && (rows.isEmpty() || rows.contains(m_row)))
                || (columns.isEmpty() && rows.contains(m_row));
        case ElementKind::columnTitle: return columns.contains(m_column) && rows.isEmpty();
        case ElementKind::rowTitle: return rows.contains(m_row) && columns.isEmpty();
        }
        return false;
    }
    // Both header lookups are defined after TableGridAccessible, since they call its element() and
    // need the complete class.
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<TableGrid> m_grid;
    ElementKind m_kind;
    int m_row;
    int m_column;
};

// The grid itself, as a table.
class TableGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableGridAccessible(TableGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Table)
    {
    }

    // The elements are registered in Qt's own cache and are not children of this object, so they
    // have to be deleted here or they would stay registered after the table interface is gone.
    ~TableGridAccessible() override { forgetElements(); }

    // The cast holds because the constructor accepts nothing but a TableGrid.
    [[nodiscard]] TableGrid* grid() const { return static_cast<TableGrid*>(widget()); }

    // The element of one position, made on first use.
    QAccessibleInterface* element(ElementKind kind, int row, int column) const
    {
        // The kind takes the top two bits, row + 1 the 31 bits from bit 31, and column + 1 the low
        // 31 bits. Adding 1 turns the unused index -1 into 0, so it cannot spill sign bits into
        // the other fields. The cell at row 2, column 3 gets (0 << 62) | (3 << 31) | 4.
        const quint64 key = (quint64(kind) << 62) | (quint64(quint32(row + 1)) << 31) | quint64(quint32(column + 1));
        if (const auto found = m_elements.constFind(key); found != m_elements.constEnd()) {
            // An id may outlive its interface in Qt's cache. The lookup then gives null, and a new
            // element is made whose id replaces the old one under the same key.
            if (QAccessibleInterface* existing = QAccessible::accessibleInterface(*found))
                return existing;
        }
        // At the limit the whole store is emptied at once, not just its oldest entries; positions
        // asked for later get new elements.
        if (m_elements.size() >= maximumKeptElements)
            forgetElements();
        auto* made = new TableGridElementAccessible(*grid(), kind, row, column);
        // Registering hands ownership to Qt's cache, so the element is released through
        // deleteAccessibleInterface() and never with a plain delete.
        m_elements.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    void forgetElements() const
    {
        for (const QAccessible::Id id : std::as_const(m_elements))
            QAccessible::deleteAccessibleInterface(id);
        m_elements.clear();
    }

    // ----- QAccessibleInterface -----
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override
    {
        // Children are numbered with the column titles first, then for each row its title followed
        // by its cells. With 3 columns and 2 rows that makes 3 + 2 * (3 + 1) = 11. The sum is done
        // in 64 bits and clamped, so in a huge table the children past the int maximum have no
        // index, though cellAt() can still reach their cells.
        const int64_t columns = grid()->liveColumnCount();
        return clampedInt(columns + grid()->liveRowCount() * (columns + 1));
    }

    QAccessibleInterface* child(int index) const override
    {
        const int64_t columns = grid()->liveColumnCount();
        if (index < 0 || index >= childCount())
            return nullptr;
        if (index < columns)
            return element(ElementKind::columnTitle, -1, index);
        // Undoes the numbering of childCount(). With 3 columns, index 8 leaves rest 5, so row 5 /
        // 4 = 1 and position 5 % 4 = 1, which is the cell in column 0; position 0 would be the
        // row's title.
        const int64_t rest = index - columns;
        const int row = int(rest / (columns + 1));
        const int position = int(rest % (columns + 1));
        return position == 0 ? element(ElementKind::rowTitle, row, -1) : element(ElementKind::cell, row, position - 1);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const TableGridElementAccessible*>(child);
        // A child must be one of this file's elements, still in range, and belong to this very
        // table; an element of another grid has a different parent and gets -1.
        if (!item || !item->isValid() || item->parent() != this)
            return -1;
        const int64_t columns = grid()->liveColumnCount();
        // Must stay the exact inverse of child(): with 3 columns, the cell at row 1, column 0
        // gives 3 + 1 * 4 + 1 + 0 = 8. The products use 64 bits because row times columns can
        // exceed an int.
        switch (item->kind()) {
        case ElementKind::columnTitle: return item->columnIndex();
        case ElementKind::rowTitle: return clampedInt(columns + int64_t(item->rowIndex()) * (columns + 1));
        case ElementKind::cell:
            return clampedInt(columns + int64_t(item->rowIndex()) * (columns + 1) + 1 + item->columnIndex());
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        TableGrid& table = *grid();
        const QPointF point = table.mapFromGlobal(QPoint(x, y));
        const QPointF content = table.gridToContent(point);
        // The viewport's geometry inside the grid separates the cells from the headers: above it
        // lie column titles, left of it row titles. The corner where both headers meet matches
        // none of the tests below and gives null, as does a point beyond the last column or row.
        const QRect cells = table.viewport()->geometry();
        const std::optional<int64_t> column = table.columnAtContentX(content.x());
        // The row is found from a rectangle of one by one at the point in grid coordinates, while
        // the column needs the x converted to content coordinates.
        const RowRange rows = table.rowsInRect(QRectF(point, QSizeF(1, 1)));
        const std::optional<int64_t> row = rows.length > 0 ? rows.location : std::nullopt;
        if (point.y() < cells.top() && point.x() >= cells.left() && column)
            return element(ElementKind::columnTitle, -1, int(*column));
        if (point.x() < cells.left() && point.y() >= cells.top() && row)
            return element(ElementKind::rowTitle, int(*row), -1);
        if (cells.contains(point.toPoint()) && column && row)
            return element(ElementKind::cell, int(*row), int(*column));
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const IndexSet& columns = grid()->selectedColumnIndexes();
        const IndexSet& rows = grid()->selectedRowIndexes();
        // Both sets must be filled, which also makes it valid to dereference the first index of
        // each. When whole rows or whole columns are selected there is no single cell to name, so
        // the result is null.
        if (!grid()->hasFocus() || columns.isEmpty() || rows.isEmpty())
            return nullptr;
        return cellAt(int(*gridIndexes::first(rows)), int(*gridIndexes::first(columns)));
    }

    // ----- QAccessibleTableInterface -----
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }

    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // The bounds are checked against the live counts, so a selection index left over from a
        // larger grid gives null and not an element outside the table.
        if (row < 0 || column < 0 || row >= grid()->liveRowCount() || column >= grid()->liveColumnCount())
            return nullptr;
        return element(ElementKind::cell, row, column);
    }

    int selectedCellCount() const override
    {
        // Indexes past the live counts are cut off before counting. An empty axis beside a filled
        // one counts in full: columns {0, 2} with no rows in a table of 1,000,000 rows make 2 *
        // 1,000,000 = 2,000,000 cells, found without visiting any of them.
        const IndexSet columns = grid()->selectedColumnIndexes().clampedTo(grid()->liveColumnCount());
        const IndexSet rows = grid()->selectedRowIndexes().clampedTo(grid()->liveRowCount());
        const int64_t columnCount = columns.isEmpty() ? (rows.isEmpty() ? 0 : grid()->liveColumnCount()) : columns.count();
        const int64_t rowCount = rows.isEmpty() ? (columns.isEmpty() ? 0 : grid()->liveRowCount()) : rows.count();
        return clampedInt(columnCount * rowCount);
    }

    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        // An empty set beside a filled one is expanded to the full axis, so the loops below treat
        // whole columns, whole rows and blocks alike. If both sets are empty, both stay empty and
        // the list is too.
        const IndexSet columns = grid()->selectedColumnIndexes().isEmpty() && !grid()->selectedRowIndexes().isEmpty()
            ? gridIndexes::all(grid()->liveColumnCount())
            : grid()->selectedColumnIndexes().clampedTo(grid()->liveColumnCount());
        const IndexSet rows = grid()->selectedRowIndexes().isEmpty() && !grid()->selectedColumnIndexes().isEmpty()
            ? gridIndexes::all(grid()->liveRowCount())
            : grid()->selectedRowIndexes().clampedTo(grid()->liveRowCount());
        // Row by row, as a reader reads; ranges, so a million rows cost nothing
        // beyond the cells listed.
        for (const IndexSet::Range& rowRange : rows.ranges()) {
            for (int64_t row = rowRange.location; row < rowRange.end(); ++row) {
                for (const IndexSet::Range& columnRange : columns.ranges()) {
                    for (int64_t column = columnRange.location; column < columnRange.end(); ++column) {
                        // The cap also bounds how many elements are made here. With two whole
                        // columns selected, the list ends after 5,000 rows.
                        if (cells.size() >= maximumListedCells)
                            return cells;
                        cells.append(element(ElementKind::cell, int(row), int(column)));
                    }
                }
            }
        }
        return cells;
    }

    QString columnDescription(int column) const override
    {
        return column >= 0 && column < grid()->liveColumnCount() ? grid()->headerString(column) : QString();
    }
    QString rowDescription(int row) const override
    {
        return row >= 0 && row < grid()->liveRowCount() ? grid()->rowHeaderString(row) : QString();
    }

    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return clampedInt(grid()->liveColumnCount()); }
    int rowCount() const override { return clampedInt(grid()->liveRowCount()); }

    QList<int> selectedColumns() const override
    {
        QList<int> out;
        // When only some rows are selected, the selection is a block and no column is selected as
        // a whole, so the list is empty. Rows that cover the entire axis count like no row
        // restriction.
        if (!grid()->selectedRowIndexes().isEmpty() && !isWholeAxis(grid()->selectedRowIndexes(), grid()->liveRowCount()))
            return out;
        const IndexSet columns = grid()->selectedColumnIndexes().clampedTo(grid()->liveColumnCount());
        for (const IndexSet::Range& range : columns.ranges())
            for (int64_t column = range.location; column < range.end(); ++column)
                out.append(int(column));
        return out;
    }
    QList<int> selectedRows() const override
    {
        QList<int> out;
        // Mirrors selectedColumns(): a selection limited to some of the columns contains no whole
        // row. The list also stops growing at maximumListedCells, since rows can number in the
        // millions.
        if (!grid()->selectedColumnIndexes().isEmpty()
            && !isWholeAxis(grid()->selectedColumnIndexes(), grid()->liveColumnCount()))
            return out;
        const IndexSet rows = grid()->selectedRowIndexes().clampedTo(grid()->liveRowCount());
        for (const IndexSet::Range& range : rows.ranges())
            for (int64_t row = range.location; row < range.end() && out.size() < maximumListedCells; ++row)
                out.append(int(row));
        return out;
    }
    bool isColumnSelected(int column) const override
    {
        const IndexSet& rows = grid()->selectedRowIndexes();
        return grid()->selectedColumnIndexes().contains(column) && (rows.isEmpty() || isWholeAxis(rows, grid()->liveRowCount()));
    }
    bool isRowSelected(int row) const override
    {
        const IndexSet& columns = grid()->selectedColumnIndexes();
        return grid()->selectedRowIndexes().contains(row)
            && (columns.isEmpty() || isWholeAxis(columns, grid()->liveColumnCount()));
    }

    bool selectRow(int row) override
    {
        if (row < 0 || row >= grid()->liveRowCount())
            return false;
        // Existing rows are kept only if the grid allows several and no columns are selected;
        // otherwise the new row replaces the selection. The set is copied and extended before the
        // grid is changed, so clearing the columns cannot disturb it. Columns left in place would
        // turn the row into a block.
        IndexSet rows = grid()->selectedColumnIndexes().isEmpty() && grid()->allowsMultipleSelection()
            ? grid()->selectedRowIndexes()
            : IndexSet();
        rows.insert(row);
        grid()->selectColumns({}, true);
        grid()->selectRows(rows, true);
        return true;
    }
    bool selectColumn(int column) override
    {
        if (column < 0 || column >= grid()->liveColumnCount())
            return false;
        // The same rule as selectRow() with the axes swapped: the column joins the others only
        // when no rows are selected and several are allowed.
        IndexSet columns = grid()->selectedRowIndexes().isEmpty() && grid()->allowsMultipleSelection()
            ? grid()->selectedColumnIndexes()
            : IndexSet();
        columns.insert(column);
        grid()->selectRows({}, true);
        grid()->selectColumns(columns, true);
        return true;
    }
    bool unselectRow(int row) override
    {
        if (!grid()->selectedRowIndexes().contains(row))
            return false;
        const IndexSet rows = without(grid()->selectedRowIndexes(), row);
        // The last row of a block of cells takes the block's columns with it.
        if (rows.isEmpty())
            grid()->selectColumns({}, true);
        grid()->selectRows(rows, true);
        return true;
    }
    bool unselectColumn(int column) override
    {
        if (!grid()->selectedColumnIndexes().contains(column))
            return false;
        const IndexSet columns = without(grid()->selectedColumnIndexes(), column);
        // Rows left alone would read as whole rows. Unselecting column 2 from the block of column
        // 2 and row 3 would otherwise end up selecting all of row 3.
        if (columns.isEmpty())
            grid()->selectRows({}, true);
        grid()->selectColumns(columns, true);
        return true;
    }

    // Elements know only positions, and after a model change a position may hold something else or
    // nothing, so all are dropped and made again when asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forgetElements(); }

private:
    static bool isWholeAxis(const IndexSet& set, int64_t count)
    {
        // The test for count > 0 keeps an empty set from passing as the whole of an empty axis,
        // where 0 would equal 0. Clamping first leaves out indexes beyond the end, which would
        // otherwise distort the count.
        return count > 0 && set.clampedTo(count).count() == count;
    }
    static IndexSet without(const IndexSet& set, int64_t position)
    {
        IndexSet out;
        for (const IndexSet::Range& range : set.ranges()) {
            if (position < range.location || position >= range.end()) {
                out.insertRange(range.location, range.length);
                continue;
            }
            // Splits the range around the removed position; end() is one past the last index.
            // Taking 3 out of the range at 2 with length 4 inserts (2, 1) and (4, 2), leaving 2, 4
            // and 5. At either edge of the range one of the two pieces has length 0.
            out.insertRange(range.location, position - range.location);
            out.insertRange(position + 1, range.end() - position - 1);
        }
        return out;
    }

    // Keyed by kind, row and column; the ids of the registered elements.
    mutable QHash<quint64, QAccessible::Id> m_elements;
};

QList<QAccessibleInterface*> TableGridElementAccessible::columnHeaderCells() const
{
    // Qt may hold an interface of another type for the grid, hence the checked cast. Going through
    // the table's element() returns the same registered title that child() and childAt() give.
    auto* table = m_grid ? dynamic_cast<TableGridAccessible*>(parent()) : nullptr;
    if (!table || !isValid())
        return {};
    return {table->element(ElementKind::columnTitle, -1, m_column)};
}

QList<QAccessibleInterface*> TableGridElementAccessible::rowHeaderCells() const
{
    auto* table = m_grid ? dynamic_cast<TableGridAccessible*>(parent()) : nullptr;
    if (!table || !isValid())
        return {};
    return {table->element(ElementKind::rowTitle, m_row, -1)};
}

QAccessibleInterface* tableGridAccessibleFactory(const QString& className, QObject* object)
{
    // Qt asks the installed factories by class name, so any other name must give null to let the
    // rest have their turn. The name and widget checks are what make the static_cast valid.
    if (className == QLatin1String(TableGrid::staticMetaObject.className()) && object && object->isWidgetType())
        return new TableGridAccessible(static_cast<TableGrid*>(object));
    return nullptr;
}

} // namespace

void installTableGridAccessibility()
{
    // A function-local static is initialised once, so calling this again does not install the
    // factory a second time.
    static const bool installed = [] {
        QAccessible::installFactory(&tableGridAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void announceSelectionToAccessibility(TableGrid& grid)
{
    // Runs on selection changes, so it stops early when no assistive technology is listening and
    // no accessibility objects are created for nothing.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent selection(&grid, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&selection);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    if (!table || !grid.hasFocus())
        return;
    // The selection event goes out first, then focus moves to the first selected cell, and only
    // while the grid itself has keyboard focus. Whole rows or columns have no focus child and send
    // just the selection event.
    if (QAccessibleInterface* cell = table->focusChild()) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace vorn
