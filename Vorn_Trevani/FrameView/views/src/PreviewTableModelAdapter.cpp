#include "VornTrevani/FrameViewViews/PreviewTableModelAdapter.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FrameView/InsertedColumnModel.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/FrameViewViews/PreviewTableFilterAccessory.h"
#include "VornTrevani/FiltersViews/FilterPanelController.h"
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"

#include <QCursor>
#include <QFontDatabase>
#include <QTimer>

#include <utility>

#include <algorithm>

namespace vorn {

PreviewTableModelAdapter::PreviewTableModelAdapter(DataFrame& frame, PreviewTableSnapshot snapshot,
    PreviewTableFeature features, QObject* parent)
    : QObject(parent)
    , m_frame(&frame)
    , m_features(features)
    , m_model(new PreviewTableModel(this))
    , m_filterPanel(new FilterPanelController(this))
{
    // Closing the panel redraws the titles: the open state leaves its button.
    m_filterPanel->onClose = [this] {
        if (m_grid && m_grid->columnHeaderView())
            m_grid->columnHeaderView()->update();
    };
    m_model->setSnapshot(std::move(snapshot));
    m_model->setEditable(m_features.contains(PreviewTableFeature::editCellValues));
}

PreviewTableModelAdapter::~PreviewTableModelAdapter()
{
    // A grid that outlives the adapter reads nothing of it any more.
    if (m_grid)
        m_grid->setModel(nullptr);
}

void PreviewTableModelAdapter::show(TableGrid& grid)
{
    m_grid = &grid;
    // The monospaced system font, 12 points at 96 dpi, until the frame's
    // settings say otherwise.
    QFont cellFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    cellFont.setPointSizeF(12 * 0.75);
    grid.setCellFont(cellFont);
    grid.setDataIdentity(m_model->id(), m_frame->document());
    grid.restoreSelection(m_state.current.selectedColumns, m_state.current.selectedRows);
    grid.setModel(m_model);
    connect(&grid, &TableGrid::columnWidthChanged, this, [this](qint64 column, double width) { setWidth(column, width); });
}

void PreviewTableModelAdapter::reload(DataFrame& frame)
{
    auto snapshot = PreviewTableSnapshot::make(frame);
    if (!snapshot || !m_grid)
        return;
    m_frame = &frame;
    m_state.current.selectedColumns = m_grid->selectedColumnIndexes();
    m_state.current.selectedRows = m_grid->selectedRowIndexes();
    if (snapshot->id() == m_model->id())
        m_state.carry(m_model->transforms().size(), m_model->columnNames(), snapshot->transforms());
    else
        m_state.reset();
    TableGridContentView& content = *m_grid->contentView();
    if (!m_model->showsSameData(*snapshot) && content.pendingValueReplacement()) {
        content.setPendingValueReplacement(std::nullopt);
        content.update();
    }
    // The carried selection stands before the counts change; the reset
    // reloads the grid (through the inserted column's model too) and keeps
    // the selection within the new counts.
    m_grid->restoreSelection(m_state.current.selectedColumns, m_state.current.selectedRows);
    m_grid->setDataIdentity(snapshot->id(), frame.document());
    m_model->setSnapshot(std::move(*snapshot));
}

void PreviewTableModelAdapter::setCellFont(const QFont& font, double columnWidth)
{
    QTimer::singleShot(0, this, [this, font, columnWidth] {
        if (!m_grid)
            return;
        m_grid->setCellFont(font);
        const double previousDefault = std::exchange(m_state.columnWidth, columnWidth);
        auto& widths = m_state.current.columnWidths;
        if (int64_t(widths.size()) != m_model->columnCount()) {
            widths.assign(size_t(m_model->columnCount()), columnWidth);
        } else {
            // The columns still at the old default follow the new one (the
            // frame's "Columns Width"); a column sized by hand keeps its width.
            for (double& width : widths)
                if (width == previousDefault)
                    width = columnWidth;
        }
        m_grid->updateContentWidth();
        m_grid->setNeedsDisplayEverywhere();
    });
}

void PreviewTableModelAdapter::showInsertedColumn(InsertedColumnModel* inserted)
{
    if (!m_grid)
        return;
    m_inserted = inserted;
    if (!inserted)
        m_insertedWidth.reset();
    // The positions are borrowed while a column is written: nothing moves.
    m_grid->setColumnMovesEnabled(!inserted && m_features.contains(PreviewTableFeature::moveColumns));
    m_grid->setModel(inserted ? static_cast<QAbstractItemModel*>(inserted) : m_model);
    m_grid->reloadData();
    m_grid->updateContentWidth();
}

std::optional<int64_t> PreviewTableModelAdapter::previewColumn(int64_t gridColumn) const
{
    return m_inserted ? m_inserted->sourceColumn(gridColumn) : std::optional(gridColumn);
}

// ----- widths -----

std::optional<double> PreviewTableModelAdapter::columnWidth(const TableGrid&, int64_t gridColumn) const
{
    const std::optional<int64_t> column = previewColumn(gridColumn);
    const auto& widths = m_state.current.columnWidths;
    if (!column)
        return m_insertedWidth.value_or(m_state.columnWidth);
    if (*column >= 0 && *column < int64_t(widths.size()))
        return widths[size_t(*column)];
    return m_state.columnWidth;
}

void PreviewTableModelAdapter::setWidth(int64_t gridColumn, double width)
{
    const std::optional<int64_t> column = previewColumn(gridColumn);
    auto& widths = m_state.current.columnWidths;
    if (!column)
        m_insertedWidth = width;
    else if (*column >= 0 && *column < int64_t(widths.size()))
        widths[size_t(*column)] = width;
}

// ----- column filter button -----

namespace {

// The title's filter button as the grid's header draws and clicks it.
class FilterButtonAccessory final : public TableGridHeaderAccessory {
public:
    FilterButtonAccessory(FilterAccessoryDelegate* delegate, int64_t column, TableGrid& grid)
        : m_accessory(delegate)
        , m_grid(&grid)
    {
        m_accessory.column = column;
    }
    [[nodiscard]] QSizeF size() const override { return PreviewTableFilterAccessory::cellSize(); }
    void draw(QPainter& painter, const QRectF& frame, bool headerSelected) const override
    {
        m_accessory.draw(painter, frame, headerSelected, m_grid ? m_grid->palette() : QPalette());
    }
    void click(const QPointF&) override
    {
        if (m_grid && m_grid->window())
            m_accessory.trackClick(m_grid->window()->mapFromGlobal(QCursor::pos()), m_grid);
    }

private:
    PreviewTableFilterAccessory m_accessory;
    QPointer<TableGrid> m_grid;
};

} // namespace

std::shared_ptr<TableGridHeaderAccessory> PreviewTableModelAdapter::headerAccessory(TableGrid& grid, int64_t gridColumn)
{
    const std::optional<int64_t> column = previewColumn(gridColumn);
    if (!m_features.contains(PreviewTableFeature::columnFilters) || !column)
        return nullptr;
    return std::make_shared<FilterButtonAccessory>(this, *column, grid);
}

bool PreviewTableModelAdapter::showFilterPanel(const PreviewTableFilterAccessory*, int64_t column, const QPointF& screenPoint)
{
    const std::shared_ptr<const Schema> schema = m_frame->state()->schema;
    if (!schema || column < 0 || column >= int64_t(schema->columns.size()))
        return false;
    QPointer<DataFrame> frame = m_frame;
    // A rule the user applies shows at once: the frame's filters are turned on.
    m_filterPanel->show(*m_frame, column, schema->columns[size_t(column)].name, screenPoint.toPoint(), m_grid, [frame] {
        if (!frame || frame->showFilters || frame->filters().empty() || !frame->document())
            return;
        if (const auto controller = DataFrameController::existing(*frame->document(), frame->id()))
            controller->setShowFilters(true);
    });
    if (m_grid && m_grid->columnHeaderView())
        m_grid->columnHeaderView()->update();
    return true;
}

bool PreviewTableModelAdapter::isColumnFiltered(int64_t column) const
{
    const std::shared_ptr<const Schema> schema = m_frame->state()->schema;
    if (!schema || column < 0 || column >= m_model->columnCount())
        return false;
    const auto& columns = schema->columns;
    if (column >= int64_t(columns.size()))
        return false;
    const std::string& name = columns[size_t(column)].name;
    const auto& rules = m_frame->filters();
    return std::any_of(rules.begin(), rules.end(), [&](const FilterRule& rule) { return rule.column == name; });
}

std::optional<int64_t> PreviewTableModelAdapter::filterPanelColumn() const
{
    return m_filterPanel->columnIndex();
}

} // namespace vorn
