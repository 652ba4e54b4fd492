/*
 * Builds the menus for column titles, row headers and cells when the grid asks for them, and gives
 * them back to the grid to show. Each menu acts on the whole selection if the click fell inside
 * it, otherwise on the clicked item alone. Column choices go to the relay, copying goes to the
 * grid, and the cell entries carry their cell in the action's data. Columns here are grid
 * positions and must pass through the adapter's previewColumn before the model is asked about
 * them.
 */
#include "VornTrevani/FrameViewViews/PreviewTableMenuBuilder.h"

#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/FrameViewViews/PreviewTableModelAdapter.h"
#include "VornTrevani/FrameViewViews/PreviewTableRequestRelay.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"

#include <algorithm>

namespace vorn {

PreviewTableMenuBuilder::PreviewTableMenuBuilder(PreviewTableModelAdapter& adapter, PreviewTableRequestRelay& relay,
    TableGrid& grid, PreviewTableFeature features, QObject* parent)
    : QObject(parent)
    , m_adapter(adapter)
    , m_relay(relay)
    , m_grid(grid)
    , m_features(features)
{
    // Each menu shows with its accelerator letters: a person who opened it
    // from the keyboard chooses an entry with one key.
    const auto lettered = [](auto menu) {
        keepAcceleratorLetters(*menu);
        return menu;
    };
    connect(&grid, &TableGrid::columnMenuRequested, this, [this, lettered](qint64 column, const QPoint& at) {
        // The column being written is no column of the frame yet: its
        // title has no menu.
        if (m_adapter.previewColumn(column))
            m_grid.showMenu(lettered(columnMenu(column)), at, column, std::nullopt);
    });
    connect(&grid, &TableGrid::rowMenuRequested, this,
        [this, lettered](qint64 row, const QPoint& at) { m_grid.showMenu(lettered(rowMenu(row)), at, std::nullopt, row); });
    connect(&grid, &TableGrid::cellMenuRequested, this, [this, lettered](qint64 column, qint64 row, const QPoint& at) {
        m_grid.showMenu(lettered(cellMenu(column, row)), at, column, row);
    });
}

std::unique_ptr<PreviewTableColumnMenu> PreviewTableMenuBuilder::columnMenu(int64_t column)
{
    const IndexSet& selected = m_grid.selectedColumnIndexes();
    // Only a pure column selection counts. With columns 1 and 3 selected, a click on 3 targets
    // both and a click on 2 targets 2 alone; if rows are selected as well, the clicked column
    // stands alone.
    const IndexSet target = selected.contains(column) && m_grid.selectedRowIndexes().isEmpty() ? selected : IndexSet {column};
    const PreviewTableModel& model = m_adapter.model();
    std::vector<CastableType> distinct;
    // Clamped so that a selection reaching past the live columns does not look up positions that
    // are not there.
    for (int64_t position : target.clampedTo(m_grid.liveColumnCount()).positions()) {
        const std::optional<int64_t> previewColumn = m_adapter.previewColumn(position);
        const std::optional<CastableType> type = previewColumn ? model.columnType(*previewColumn) : std::nullopt;
        // Keeps each type once, in the order first met. The column being written and columns
        // without a known type add nothing.
        if (type && std::find(distinct.begin(), distinct.end(), *type) == distinct.end())
            distinct.push_back(*type);
    }
    // A frame outside a document gives the menu a null sheets manager.
    const Document* owner = m_adapter.frame().document();
    auto menu = std::make_unique<PreviewTableColumnMenu>(
        column, target, distinct, m_features.rawValue, owner ? owner->sheetsManager() : nullptr);
    // Done here, so that whoever calls columnMenu gets a menu already known to the relay.
    m_relay.hear(*menu);
    return menu;
}

std::unique_ptr<QMenu> PreviewTableMenuBuilder::rowMenu(int64_t row)
{
    const IndexSet& selectedRows = m_grid.selectedRowIndexes();
    // The same rule as for columns, the other way round: any selected column reduces the target to
    // the clicked row.
    const IndexSet rows = selectedRows.contains(row) && m_grid.selectedColumnIndexes().isEmpty() ? selectedRows : IndexSet {row};
    auto menu = std::make_unique<QMenu>(tr("Row Menu"));
    const QString title = rows.count() > 1 ? tr("Copy rows values") : tr("Copy row values");
    // Copies what the grid has selected, as its Copy command does.
    connect(menu->addAction(title), &QAction::triggered, &m_grid, [grid = &m_grid] { grid->performAction(TableGridAction::copy); });
    return menu;
}

std::unique_ptr<QMenu> PreviewTableMenuBuilder::cellMenu(int64_t column, int64_t row)
{
    const IndexSet& selectedColumns = m_grid.selectedColumnIndexes();
    const IndexSet& selectedRows = m_grid.selectedRowIndexes();
    // An empty side of the selection sets no limit: with column 2 selected and no rows, every cell
    // of column 2 is inside.
    const bool inSelection = (selectedColumns.isEmpty() || selectedColumns.contains(column))
        && (selectedRows.isEmpty() || selectedRows.contains(row));
    const IndexSet columns = inSelection ? selectedColumns : IndexSet {column};
    const IndexSet rows = inSelection ? selectedRows : IndexSet {row};

    auto menu = std::make_unique<QMenu>(tr("Preview Table Menu"));
    // A whole selected column has an empty row set, so its count is 0 and the title takes the
    // plural.
    const bool one = columns.count() == 1 && rows.count() == 1;
    connect(menu->addAction(one ? tr("Copy value") : tr("Copy values")), &QAction::triggered, &m_grid,
        [grid = &m_grid] { grid->performAction(TableGridAction::copy); });

    // Copying is offered in any case; the entries below change data and need both the feature and
    // an editable cell.
    if (!m_features.contains(PreviewTableFeature::editCellValues) || !m_grid.isEditableInModel(column, row))
        return menu;
    // Two qint64 values, column then row: the form representedCell insists on when the entry is
    // chosen.
    const QVariant cell = QVariantList {QVariant::fromValue<qint64>(column), QVariant::fromValue<qint64>(row)};
    menu->addSeparator();
    QAction* change = menu->addAction(tr("Change value"));
    change->setData(cell);
    connect(change, &QAction::triggered, this, [this, change] { changeCellValueMenuAction(change); });
    const std::optional<int64_t> previewColumn = m_adapter.previewColumn(column);
    // A cell for which the model has no text does not get the entry. Only the column is mapped;
    // the row is the same in grid and model.
    if (previewColumn && m_adapter.model().text(*previewColumn, row)) {
        QAction* toNull = menu->addAction(tr("Convert to NULL"));
        toNull->setData(cell);
        toNull->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));
        connect(toNull, &QAction::triggered, this, [this, toNull] { convertCellToNullMenuAction(toNull); });
    }
    return menu;
}

std::optional<std::pair<int64_t, int64_t>> PreviewTableMenuBuilder::representedCell(const QAction* item)
{
    // Anything but a list of exactly two whole numbers is refused. Converted without this test, a
    // text would read as 0 and the action would hit the first column or row.
    if (!item || item->data().typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList cell = item->data().toList();
    if (cell.size() != 2)
        return std::nullopt;
    const auto integer = [](const QVariant& value) {
        const int type = value.typeId();
        return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong;
    };
    if (!integer(cell[0]) || !integer(cell[1]))
        return std::nullopt;
    return std::pair {cell[0].toLongLong(), cell[1].toLongLong()};
}

void PreviewTableMenuBuilder::changeCellValueMenuAction(const QAction* item)
{
    const auto cell = representedCell(item);
    if (!cell)
        return;
    // Selecting one column and one row leaves a single cell where they cross, and this must come
    // before editSelectedCell, which works on the selection.
    m_grid.selectColumns(IndexSet {cell->first}, true);
    m_grid.selectRows(IndexSet {cell->second}, true);
    m_grid.contentView()->editSelectedCell();
}

void PreviewTableMenuBuilder::convertCellToNullMenuAction(const QAction* item)
{
    // The stored grid position is passed on unmapped, and an action without a valid cell does
    // nothing.
    if (const auto cell = representedCell(item))
        m_relay.convertCellToNull(cell->first, cell->second);
}

} // namespace vorn
