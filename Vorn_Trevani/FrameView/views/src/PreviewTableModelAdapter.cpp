/*
 * Puts a frame's preview on a TableGrid and answers what the grid asks back: widths, copy and
 * paste, drops, header buttons and column details. show() ties the adapter to one grid; reload()
 * later swaps in a newer snapshot and carries the selection and widths over to it. While a column
 * is being written the grid shows one column more than the frame has, so previewColumn() turns a
 * grid position into a frame position before names or widths are looked up. Selection and widths
 * are kept in m_state, which lets them outlast a change of model or snapshot.
 */
#include "VornTrevani/FrameViewViews/PreviewTableModelAdapter.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ControlsViews/ColumnDetailView.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Distributions/ColumnsPasteboard.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/FrameView/InsertedColumnModel.h"
#include "VornTrevani/FiltersViews/FilterPanelController.h"

#include <VornTrevani/Filters/DataFrameFilterRuleStore.h>
#include "VornTrevani/FrameViewViews/PreviewTableFilterAccessory.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/TableGrid/TableGridCopy.h"
#include "VornTrevani/TableGrid/TableGridItemRoles.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <utility>

#include <algorithm>

namespace vorn {

// The model and the filter panel are children of the adapter and are deleted with it. Whether
// cells can be edited is settled here, from the features passed in.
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

// The model is a child object, so it is deleted after this body has run; the grid has to let go of
// it before that.
PreviewTableModelAdapter::~PreviewTableModelAdapter()
{
    // A grid that outlives the adapter reads nothing of it any more.
    if (m_grid)
        m_grid->setModel(nullptr);
}

// The identity and the stored selection are handed over before the model, so the grid already has
// both when the model arrives. The stored selection comes from m_state, not from the grid.
void PreviewTableModelAdapter::show(TableGrid& grid)
{
    m_grid = &grid;
    // The monospaced system font, 12 points at 96 dpi, until the frame's
    // settings say otherwise.
    QFont cellFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // 12 * 0.75 gives 9 points, which is 12 pixels at 96 dpi.
    cellFont.setPointSizeF(12 * 0.75);
    grid.setCellFont(cellFont);
    grid.setDataIdentity(m_model->id(), m_frame->document());
    grid.restoreSelection(m_state.current.selectedColumns, m_state.current.selectedRows);
    grid.setModel(m_model);
    connect(&grid, &TableGrid::columnWidthChanged, this, [this](qint64 column, double width) { setWidth(column, width); });
    // Grid and adapter live in the same thread, so the slot runs inside the signal: the payload is
    // filled before the grid goes on with the drag.
    connect(&grid, &TableGrid::columnDragStarting, this,
        [this](const IndexSet& columns, QMimeData* payload) { writeColumnDragPayload(columns, *payload); });
}

// ----- columns between frames -----

std::vector<std::string> PreviewTableModelAdapter::previewColumnNames(const IndexSet& gridColumns) const
{
    // Grid positions become names in grid order. Positions past the live columns are cut off, and
    // the column being written is skipped because it maps to no frame column. With columns a, b, c
    // and the new column at grid position 1, the positions 0, 1, 2 give a and b. Without a grid
    // the count is 0 and the result is empty.
    std::vector<std::string> names;
    const auto& all = m_model->columnNames();
    for (const int64_t gridColumn : gridColumns.clampedTo(m_grid ? m_grid->liveColumnCount() : 0).positions())
        if (const std::optional<int64_t> column = previewColumn(gridColumn); column && *column >= 0 && *column < int64_t(all.size()))
            names.push_back(all[size_t(*column)]);
    return names;
}

// Fills in what dropExternalColumns() reads back at the other end: the frame's id as text and the
// column names as a JSON array. A drag that yields no names leaves the payload untouched.
void PreviewTableModelAdapter::writeColumnDragPayload(const IndexSet& columns, QMimeData& payload) const
{
    // Selected rows mean the selection is a block of cells, which is not a drag of whole columns.
    if (!m_features.contains(PreviewTableFeature::columnDragPayload) || !m_grid || !m_grid->selectedRowIndexes().isEmpty())
        return;
    const std::vector<std::string> names = previewColumnNames(columns);
    if (names.empty())
        return;
    payload.setData(PasteboardTypes::frameId(), QByteArray::fromStdString(m_model->id().toString()));
    // Two columns a and b are written as ["a","b"].
    payload.setData(PasteboardTypes::columns(), QByteArray::fromStdString(Json(names).dump()));
    // The document's own data goes along when there is one; a frame without a document still
    // offers its id and names.
    if (Document* document = m_frame->document())
        payload.setData(PasteboardTypes::document(), document->projectDataForTransfer());
}

// Checks the payload completely before asking for the insert sheet. A false result means nothing
// was requested; true means the sheet was asked for, not that columns have been inserted.
std::optional<bool> PreviewTableModelAdapter::dropExternalColumns(TableGrid&, int64_t dropColumn, const QMimeData& payload)
{
    Document* document = m_frame->document();
    if (!m_features.contains(PreviewTableFeature::acceptColumnDrops) || !document)
        return false;
    const auto source = Uuid::fromString(payload.data(PasteboardTypes::frameId()).toStdString());
    std::vector<std::string> names;
    // The payload is outside input: text that does not parse, something other than a list, or a
    // list holding a non-string refuses the whole drop rather than taking the part that could be
    // read.
    try {
        const Json list = Json::parse(payload.data(PasteboardTypes::columns()).toStdString());
        if (!list.is_array())
            return false;
        for (const Json& name : list) {
            if (!name.is_string())
                return false;
            names.push_back(name.get<std::string>());
        }
    } catch (const std::exception&) {
        return false;
    }
    // The dragged frame may be this one: its own columns go in again
    // through the same sheet, joined to itself.
    if (!source || names.empty() || !document->sheetsManager()->canPresent<InsertColumnsItem>())
        return false;
    InsertColumnsItem request;
    request.sourceFrameId = *source;
    request.sourceColumns = std::move(names);
    request.destinationFrameId = m_model->id();
    // Dropped after the last column: the end of the frame's columns.
    const int64_t count = int64_t(m_model->columnNames().size());
    // The comparison uses the grid's count because dropColumn is a grid position, while the result
    // is a frame position. With 4 columns and one being written the grid has 5, so a drop at 5
    // becomes position 4, the end.
    const std::optional<int64_t> column = dropColumn >= int64_t(m_grid ? m_grid->liveColumnCount() : count)
        ? std::optional<int64_t>(count)
        : previewColumn(dropColumn);
    // A drop on the column being written has no frame position and also goes to the end.
    request.atPosition = column.value_or(count);
    document->sheetsManager()->request(std::move(request));
    return true;
}

// Writes the text form for other programs and, for whole columns, the frame's own form beside it.
// The clipboard is left as it was unless the text could be made.
bool PreviewTableModelAdapter::copyCells(TableGrid& grid, const IndexSet& columns, const IndexSet& rows)
{
    Document* document = m_frame->document();
    // Whole columns travel with their frame; a null cell is written "NULL"
    // either way, so a copied value never reads as an empty text.
    const bool wholeColumns = !columns.isEmpty() && rows.isEmpty() && document;
    const std::optional<QByteArray> payload
        = wholeColumns ? columnsPayload(*document, m_model->id(), previewColumnNames(columns)) : std::nullopt;
    QAbstractItemModel* shown = grid.model();
    // The grid's own text comes first. A cell without text is asked for its null role, and one
    // that is not null either stays without a value.
    const TableGridCopy::Result copied = TableGridCopy::tabSeparatedText(columns, rows, grid.liveColumnCount(),
        grid.liveRowCount(), [&grid, shown](int64_t column, int64_t row) -> std::optional<QString> {
            if (std::optional<QString> text = grid.textValue(column, row))
                return text;
            const bool isNull = shown && shown->index(int(row), int(column)).data(TableGridRole::isNull).toBool();
            return isNull ? std::optional<QString>(QStringLiteral("NULL")) : std::nullopt;
        });
    if (!copied.text)
        return false; // the grid refuses and says why
    // The clipboard takes ownership of the data object, which is why it is not deleted here and is
    // created only after the refusal above.
    auto* data = new QMimeData;
    data->setText(*copied.text);
    data->setData(QStringLiteral("text/tab-separated-values"), copied.text->toUtf8());
    if (payload)
        data->setData(PasteboardTypes::columns(), *payload);
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

// Gives no view for the column being written or for a position outside the frame. The description
// is added when the frame's dictionary has one for this name; otherwise it stays empty.
QWidget* PreviewTableModelAdapter::quickLookView(TableGrid& grid, int64_t column)
{
    const std::optional<int64_t> shown = previewColumn(column);
    const auto& names = m_model->columnNames();
    if (column < 0 || !shown || *shown < 0 || *shown >= int64_t(names.size()))
        return nullptr;
    const std::string& name = names[size_t(*shown)];
    const std::optional<CastableType> type = m_model->columnType(*shown);
    ColumnDetails details {QString::fromStdString(name), type ? QString::fromStdString(typeDisplayName(*type)) : QString(),
        std::nullopt};
    if (const auto dictionary = readFrameDictionary(*m_frame))
        if (const DescriptionEntry* entry = dictionary->entry(name); entry && entry->description)
            details.description = QString::fromStdString(*entry->description);
    // The button may be pressed after the grid or the frame has gone, so both are held by guarded
    // pointers and the name is copied.
    QPointer<TableGrid> shownIn(&grid);
    QPointer<DataFrame> frame(m_frame);
    return new ColumnDetailView(details, [shownIn, frame, name] {
        if (shownIn)
            shownIn->columnHeaderView()->closeQuickLook();
        if (Document* document = frame ? frame->document() : nullptr)
            openFrameDictionary(*document, frame->id(), name);
    });
}

bool PreviewTableModelAdapter::canPaste(const TableGrid&) const
{
    // The clipboard may have no data object, so that is tested before its formats are.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    return m_features.contains(PreviewTableFeature::acceptColumnDrops) && clipboard
        && clipboard->hasFormat(PasteboardTypes::columns()) && m_frame->document();
}

bool PreviewTableModelAdapter::pasteCells(TableGrid&, const IndexSet& columns, const IndexSet& rows)
{
    Document* document = m_frame->document();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (!canPaste(*m_grid) || !document || !clipboard)
        return false;
    // One selected column: the pasted columns go before it.
    std::optional<long long> position;
    // If the selected column is the one being written, it has no frame position and the position
    // stays empty.
    if (columns.count() == 1 && rows.isEmpty())
        if (const auto column = previewColumn(columns.positions().front()))
            position = *column;
    return pasteColumnsIntoFrame(*document, m_model->id(), position, *clipboard);
}

// Brings in a newly computed preview, of the same frame or another. The order matters: the model
// keeps the old snapshot until setSnapshot(), and the steps before it compare old with new.
void PreviewTableModelAdapter::reload(DataFrame& frame)
{
    // A frame that yields no snapshot changes nothing here, m_frame included, so the previous
    // preview stays up.
    auto snapshot = PreviewTableSnapshot::make(frame);
    if (!snapshot || !m_grid)
        return;
    m_frame = &frame;
    m_state.current.selectedColumns = m_grid->selectedColumnIndexes();
    m_state.current.selectedRows = m_grid->selectedRowIndexes();
    // Under the same id the stored state is carried from the old steps and names to the new steps.
    // Another id means another frame, whose columns have nothing to do with the stored ones.
    if (snapshot->id() == m_model->id())
        m_state.carry(m_model->transforms().size(), m_model->columnNames(), snapshot->transforms());
    else
        m_state.reset();
    TableGridContentView& content = *m_grid->contentView();
    // A pending replacement is dropped once the data differs. If the data is the same, the edit
    // has not reached the preview yet and the replacement stays.
    if (!m_model->showsSameData(*snapshot) && content.pendingValueReplacement()) {
        content.setPendingValueReplacement(std::nullopt);
        content.update();
    }
    // The carried selection stands before the counts change; the reset
    // reloads the grid (through the inserted column's model too) and keeps
    // the selection within the new counts.
    m_grid->restoreSelection(m_state.current.selectedColumns, m_state.current.selectedRows);
    // The id is read here because the next line moves the snapshot away.
    m_grid->setDataIdentity(snapshot->id(), frame.document());
    m_model->setSnapshot(std::move(*snapshot));
    // The operation asked for shows now.
    m_columnOperation.reset();
}

void PreviewTableModelAdapter::beginColumnOperation(PointOfInterest operation)
{
    // An operation still open is ended before the next one begins; reload() ends this one when the
    // changed preview is in place.
    m_columnOperation.reset();
    m_columnOperation.emplace(operation);
}

void PreviewTableModelAdapter::setCellFont(const QFont& font, double columnWidth)
{
    // The new width is the default of columns still to come; a table that
    // already has a width for each of its columns keeps them all. Taken at
    // once: rows that arrive before the grid takes the font are laid out
    // at the frame's width, not the old default.
    m_state.columnWidth = columnWidth;
    auto& widths = m_state.current.columnWidths;
    // With 5 columns and 3 stored widths the list becomes 5 copies of the new width; with 5 stored
    // widths it is left alone.
    if (int64_t(widths.size()) != m_model->columnCount())
        widths.assign(size_t(m_model->columnCount()), columnWidth);
    // The font waits for the next turn of the event loop. With this as the context, the call is
    // dropped if the adapter is destroyed first.
    QTimer::singleShot(0, this, [this, font] {
        if (!m_grid)
            return;
        m_grid->setCellFont(font);
        m_grid->updateContentWidth();
        m_grid->setNeedsDisplayEverywhere();
    });
}

// Switches the grid between the frame's own model and one with the column being written in it;
// null switches back and forgets that column's width.
void PreviewTableModelAdapter::showInsertedColumn(InsertedColumnModel* inserted)
{
    if (!m_grid)
        return;
    // Set before the model is swapped, so that widths asked for during the reload are already
    // looked up through the new mapping.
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
    // Empty means the column being written. Without one, the position comes back unchanged and
    // unchecked, so callers test its range themselves.
    return m_inserted ? m_inserted->sourceColumn(gridColumn) : std::optional(gridColumn);
}

// ----- widths -----

std::optional<double> PreviewTableModelAdapter::columnWidth(const TableGrid&, int64_t gridColumn) const
{
    const std::optional<int64_t> column = previewColumn(gridColumn);
    const auto& widths = m_state.current.columnWidths;
    // The column being written has its width stored apart, so the frame's widths need no shifting
    // when it comes or goes.
    if (!column)
        return m_insertedWidth.value_or(m_state.columnWidth);
    if (*column >= 0 && *column < int64_t(widths.size()))
        return widths[size_t(*column)];
    // A column without a stored width yet gets the default.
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
        // The grid is held by a guarded pointer, with a default palette once it has gone.
        m_accessory.draw(painter, frame, headerSelected, m_grid ? m_grid->palette() : QPalette());
    }
    void click(const std::optional<QPointF>& point, const QRectF& screenFrame) override
    {
        // The point is relative to the button's frame and is moved to screen coordinates: a point
        // at 5, 4 in a frame at 200, 100 becomes 205, 104. A missing point is passed on as
        // missing.
        m_accessory.trackClick(point ? std::optional<QPointF>(screenFrame.topLeft() + *point) : std::nullopt, screenFrame);
    }

private:
    PreviewTableFilterAccessory m_accessory;
    QPointer<TableGrid> m_grid;
};

} // namespace

std::shared_ptr<TableGridHeaderAccessory> PreviewTableModelAdapter::headerAccessory(TableGrid& grid, int64_t gridColumn)
{
    const std::optional<int64_t> column = previewColumn(gridColumn);
    // The titles carry their filter buttons while the frame shows its filters
    // (Frame › Show Filters, the header's filter switch).
    if (!m_features.contains(PreviewTableFeature::columnFilters) || !column || !m_frame->showFilters)
        return nullptr;
    // The button is given the frame's column position, which is what showFilterPanel() and
    // isColumnFiltered() expect back.
    return std::make_shared<FilterButtonAccessory>(this, *column, grid);
}

bool PreviewTableModelAdapter::showFilterPanel(const PreviewTableFilterAccessory*, int64_t column, const QPointF& screenPoint)
{
    // The column is looked up in the frame's current schema rather than in the snapshot. Holding
    // the shared pointer keeps the name alive while the panel opens.
    const std::shared_ptr<const Schema> schema = m_frame->state()->schema;
    if (!schema || column < 0 || column >= int64_t(schema->columns.size()))
        return false;
    QPointer<DataFrame> frame = m_frame;
    // A rule the user applies shows at once: the frame's filters are turned on.
    m_filterPanel->show(*m_frame, column, schema->columns[size_t(column)].name, screenPoint.toPoint(), m_grid, [frame] {
        // Runs later, when the frame may have gone. It acts only if filters are still hidden and
        // there is at least one rule, so applying an empty set does not switch them on.
        if (!frame || frame->showFilters || frame->filters().empty() || !frame->document())
            return;
        if (const auto controller = DataFrameController::existing(*frame->document(), frame->id()))
            controller->setShowFilters(true);
    });
    // Redraws the titles so that the button of the open panel shows its state; onClose does the
    // same when it shuts.
    if (m_grid && m_grid->columnHeaderView())
        m_grid->columnHeaderView()->update();
    return true;
}

bool PreviewTableModelAdapter::isColumnFiltered(int64_t column) const
{
    const std::shared_ptr<const Schema> schema = m_frame->state()->schema;
    // The column must exist both in the snapshot on show and in the frame's schema, whose column
    // counts can differ until the next reload().
    if (!schema || column < 0 || column >= m_model->columnCount())
        return false;
    const auto& columns = schema->columns;
    if (column >= int64_t(columns.size()))
        return false;
    const std::string& name = columns[size_t(column)].name;
    const auto& rules = m_frame->filters();
    std::vector<std::string> names;
    for (const SchemaItem& item : columns)
        names.push_back(item.name);
    // A rule on a part of the column's dates ("day.year") is the column's too.
    return std::any_of(rules.begin(), rules.end(), [&](const FilterRule& rule) { return isRuleOfColumn(rule, name, names); });
}

std::optional<int64_t> PreviewTableModelAdapter::filterPanelColumn() const
{
    return m_filterPanel->columnIndex();
}

} // namespace vorn
