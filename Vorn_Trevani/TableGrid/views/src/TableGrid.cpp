// The TableGrid control: construction, data, geometry, layout and events
// (selection, commands and scrolling are in TableGridSelection.cpp; drag and
// drop in TableGridDragAndDrop.cpp).

#include "VornTrevani/TableGridViews/TableGrid.h"

#include "VornTrevani/TableGrid/TableGridGeometry.h"
#include "VornTrevani/TableGrid/TableGridItemRoles.h"
#include "VornTrevani/TableGridViews/TableGridAccessibility.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridFooterView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/TableGridViews/TableGridPolicy.h"

#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vorn {

namespace geometry = tableGridGeometry;

namespace {

// Model rows and columns are ints; the grid counts in 64 bits.
int modelIndexOf(int64_t value)
{
    // Values outside 0 to the largest int become -1, which Qt's models treat as no such row or
    // column. A plain cast would wrap: 4,294,967,297 would turn into 1 and read another row's
    // data.
    return value < 0 || value > std::numeric_limits<int>::max() ? -1 : int(value);
}

} // namespace

// A null notifications pointer falls back to the shared centre, so m_notifications can be used
// without a test. A null policy stays null and is tested where it is used.
TableGrid::TableGrid(QWidget* parent, NotificationCenter* notifications, TableGridPolicy* policy)
    : QAbstractScrollArea(parent)
    , m_policy(policy)
    , m_notifications(notifications ? notifications : &NotificationCenter::shared())
{
    installTableGridAccessibility();
    m_contentView = new TableGridContentView(*this);
    // The scroll area takes ownership of its viewport. This has to come before updateLayout, which
    // places every bar around viewport()->geometry().
    setViewport(m_contentView);
    m_columnHeaderView = new TableGridHeaderView(*this, TableGridHeaderOrientation::horizontal);
    m_rowHeaderView = new TableGridHeaderView(*this, TableGridHeaderOrientation::vertical);
    m_columnFooterView = new TableGridFooterView(*this, false);
    m_rowFooterView = new TableGridFooterView(*this, true);
    // The loop variable is a reference to the pointer, so each new widget is stored in m_corners
    // itself. The corners fill the rectangles where two bars meet; updateLayout places them as 0
    // top left, 1 bottom left, 2 top right and 3 bottom right.
    for (QWidget*& corner : m_corners) {
        corner = new QWidget(this);
        corner->setAutoFillBackground(true);
        corner->setBackgroundRole(QPalette::Window);
    }
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_contentView->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The animation holds no position of its own that the grid reads: every step goes through
    // setScrollPositionNow.
    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setDuration(250);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setScrollPositionNow(value.toPointF()); });

    // The policy is tested at each call, not once here. Without one the source returns nullopt,
    // meaning it has no width to offer for the column.
    m_columnLayout.setWidthSource([this](int64_t column) -> std::optional<double> {
        return m_policy ? m_policy->columnWidth(*this, column) : std::nullopt;
    });
    // m_isAppActive is one of the conditions in isActiveGrid, which picks the selection colour, so
    // a change of state needs a repaint. Having this as context drops the connection when the grid
    // goes.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        m_isAppActive = state == Qt::ApplicationActive;
        setNeedsDisplayEverywhere();
    });
    updateLayout();
}

// This body runs before the base class destructor deletes the child widgets, so setModel still has
// live views to reload and repaint.
TableGrid::~TableGrid()
{
    // The views read the model while they go; they must find none.
    setModel(nullptr);
}

// ----- model, identity, undo -----

void TableGrid::setModel(QAbstractItemModel* model)
{
    if (model == m_model)
        return;
    // Just the connections made here are undone, by their handles. Links that other code made
    // between the model and this grid stay in place.
    for (const QMetaObject::Connection& connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    // Cached column positions come from the old model's columns and must go before modelReloaded
    // asks for new spans.
    m_columnLayout.forgetPositions();
    if (m_model) {
        const auto reload = [this] { modelReloaded(); };
        // Changes of structure take the full reload, since counts, selection, scroll ranges and
        // header width can all shift. Changed data or titles leave the counts alone and need no
        // more than a repaint.
        m_modelConnections = {
            connect(m_model, &QAbstractItemModel::modelReset, this, reload),
            connect(m_model, &QAbstractItemModel::layoutChanged, this, reload),
            connect(m_model, &QAbstractItemModel::rowsInserted, this, reload),
            connect(m_model, &QAbstractItemModel::rowsRemoved, this, reload),
            connect(m_model, &QAbstractItemModel::rowsMoved, this, reload),
            connect(m_model, &QAbstractItemModel::columnsInserted, this, reload),
            connect(m_model, &QAbstractItemModel::columnsRemoved, this, reload),
            connect(m_model, &QAbstractItemModel::columnsMoved, this, reload),
            connect(m_model, &QAbstractItemModel::dataChanged, this, &TableGrid::modelDataChanged),
            connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] { setNeedsDisplayEverywhere(); }),
            // A model destroyed before the grid leaves nothing to read.
            connect(m_model, &QObject::destroyed, this, [this] { modelReloaded(); }),
        };
    }
    // This runs for a null model too: the counts become 0, the selection is clamped to them and
    // the views repaint empty.
    modelReloaded();
}

void TableGrid::modelReloaded()
{
    // The order matters. reloadData takes the new counts and height, updateContentWidth then
    // measures the columns afresh, and assistive technology is told last, when the grid already
    // answers with the new table.
    reloadData();
    updateContentWidth();
    announceModelChange();
}

void TableGrid::modelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // Without two valid corners the changed area is unknown, so the whole content view is
    // repainted.
    if (!topLeft.isValid() || !bottomRight.isValid()) {
        m_contentView->update();
        return;
    }
    // Only the changed cells that show are drawn again.
    const QRectF first = contentRectOfColumn(topLeft.column());
    const QRectF last = contentRectOfColumn(bottomRight.column());
    // bottomRight belongs to the change, hence the + 1. With rows 20 points high, a change to rows
    // 3 to 5 starts at 60 and is 20 * (5 - 3 + 1) = 60 points high.
    const QRectF changed(first.left(), m_rowHeight * double(topLeft.row()), last.right() - first.left(),
        m_rowHeight * double(bottomRight.row() - topLeft.row() + 1));
    // Both rectangles are in content coordinates. Subtracting the scroll position below turns the
    // result into the view's own, and toAlignedRect rounds outwards so that partly covered pixels
    // are repainted too.
    const QRectF shown = changed.intersected(visibleContentRect());
    if (!shown.isEmpty())
        m_contentView->update(shown.translated(-scrollPosition()).toAlignedRect());
}

void TableGrid::announceModelChange()
{
    // Without assistive technology there is no one to tell, and the table's
    // interface is not made for nothing.
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

void TableGrid::setDataIdentity(const Uuid& id, QObject* document)
{
    // Both values are used in focusInEvent, which posts the id on behalf of the document and posts
    // nothing when there is no document.
    m_dataId = id;
    m_document = document;
}

void TableGrid::setUndoManager(ObservableUndoManager* undoManager)
{
    m_undoManager = undoManager;
}

ObservableUndoManager* TableGrid::undoManager() const
{
    return m_undoManager.data();
}

QFont TableGrid::cellFont() const
{
    // Until a cell font is set, cells follow the widget's font, including later changes to it.
    // cell() uses the same fallback when the model gives no font.
    return m_cellFont.value_or(font());
}

void TableGrid::setCellFont(const QFont& font)
{
    m_cellFont = font;
    setNeedsDisplayEverywhere();
}

// ----- counts and reload -----

int64_t TableGrid::liveColumnCount() const
{
    // The model is asked at each call, whereas m_numberOfColumns keeps the count taken by the last
    // reloadData. A negative answer counts as 0.
    return m_model ? std::max(0, m_model->columnCount()) : 0;
}

int64_t TableGrid::liveRowCount() const
{
    return m_model ? std::max(0, m_model->rowCount()) : 0;
}

void TableGrid::reloadData()
{
    m_numberOfColumns = liveColumnCount();
    m_numberOfRows = liveRowCount();
    // The layout must learn the new count before span is asked for the last column below.
    m_columnLayout.setReloadedColumnCount(m_numberOfColumns);
    // Selections are set again only if clamping to the new count changed them, so a reload that
    // keeps all selected indexes does not touch the selection.
    if (const IndexSet kept = m_selectedColumns.clampedTo(m_numberOfColumns); kept != m_selectedColumns)
        selectColumns(kept, true);
    if (const IndexSet kept = m_selectedRows.clampedTo(m_numberOfRows); kept != m_selectedRows)
        selectRows(kept, true);
    // The right edge of the last column is the width of all columns. With no columns the last
    // index would be -1, so the width is 0 without asking.
    const double width = m_numberOfColumns > 0 ? m_columnLayout.span(m_numberOfColumns - 1, m_numberOfColumns).maxX() : 0;
    // An empty table keeps the height of one row: with rows 20 points high, 0 rows give 20 and 500
    // rows give 10,000.
    m_contentSize = QSizeF(width, m_rowHeight * double(std::max<int64_t>(m_numberOfRows, 1)));
    // Row numbers are never cut: past 50 points' worth of digits the row
    // header widens to the widest number.
    TableGridHeaderCell rowHeader;
    rowHeader.orientation = TableGridHeaderOrientation::vertical;
    // One title is measured, that of the last row, as row numbers grow longer down the table. In
    // an empty table this asks for row -1, which headerData answers with nothing, so the default
    // title is used.
    const double widest = QFontMetricsF(rowHeader.titleFont()).horizontalAdvance(rowHeaderString(m_numberOfRows - 1));
    // Rounding up matters because barMargins cuts the width to an int. A title 61.3 wide needs
    // 73.3 and gets 74; without ceil the bar would be 73 and too narrow.
    const double rowHeaderWidth = std::max(geometry::defaultRowHeaderWidth, std::ceil(widest + 12));
    // Layout moves every bar, so it runs only for a new width. The exact comparison works because
    // equal titles in the same font give the same result.
    if (rowHeaderWidth != m_rowHeaderWidth) {
        m_rowHeaderWidth = rowHeaderWidth;
        updateLayout();
    }
    // A shorter table clamps the scroll position, so its last rows fill the
    // visible area instead of leaving it empty.
    updateScrollRanges();
    // The editor is placed after the scroll ranges are set, since a clamped scroll position moves
    // the cell under it.
    m_contentView->placeEditor();
    setNeedsDisplayEverywhere();
}

// ----- cells, values and titles -----

QVariant TableGrid::cellData(int64_t column, int64_t row, int role) const
{
    if (!m_model)
        return {};
    // A row or column the model does not have gives an invalid index, and the caller gets an empty
    // QVariant without data being asked.
    const QModelIndex index = m_model->index(modelIndexOf(row), modelIndexOf(column));
    return index.isValid() ? m_model->data(index, role) : QVariant();
}

QVariant TableGrid::headerData(int64_t section, Qt::Orientation orientation, int role) const
{
    // Headers have no QModelIndex that could be tested for validity, so a section that does not
    // fit an int is stopped here.
    if (!m_model || modelIndexOf(section) < 0)
        return {};
    return m_model->headerData(modelIndexOf(section), orientation, role);
}

std::optional<TableGridCell> TableGrid::cell(int64_t column, int64_t row) const
{
    if (!m_model)
        return std::nullopt;
    const QModelIndex index = m_model->index(modelIndexOf(row), modelIndexOf(column));
    if (!index.isValid())
        return std::nullopt;
    // One request for everything a cell draws with (a click asks the rest).
    std::array<QModelRoleData, 4> roles {QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::TextAlignmentRole),
        QModelRoleData(Qt::FontRole), QModelRoleData(TableGridRole::diffMark)};
    // multiData fills the array in place, and the results are read by position below: 0 text, 1
    // alignment, 2 font, 3 mark. A new role must be added without shifting these.
    m_model->multiData(index, roles);
    // Read in place: a cell is made for every cell drawn.
    const QVariant& text = roles[0].data();
    const QVariant& font = roles[2].data();
    // The types must match exactly, because the static_casts read the variant's storage directly.
    // A number in the display role is therefore not converted; the cell is made with no text.
    TableGridCell made(text.metaType() == QMetaType::fromType<QString>()
            ? std::optional(*static_cast<const QString*>(text.constData()))
            : std::nullopt,
        font.metaType() == QMetaType::fromType<QFont>() ? *static_cast<const QFont*>(font.constData())
                                                        : m_cellFont.value_or(this->font()));
    // Without an alignment from the model the cell keeps the one it was made with.
    if (const QVariant& alignment = roles[1].data(); alignment.isValid())
        made.alignment = Qt::Alignment(alignment.toInt());
    if (const QVariant& mark = roles[3].data(); mark.metaType() == QMetaType::fromType<TableGridColor>())
        made.diffMark = mark.value<TableGridColor>();
    return made;
}

bool TableGrid::editsOnFirstClick(int64_t column, int64_t row) const
{
    // A bool from the model decides for this cell, true or false. Any other answer, or none,
    // leaves it to the grid-wide setting.
    const QVariant firstClick = cellData(column, row, TableGridRole::editOnFirstClick);
    return firstClick.typeId() == QMetaType::Bool ? firstClick.toBool() : m_singleClickCellEdit;
}

QVariant TableGrid::objectValue(int64_t column, int64_t row) const
{
    // Text is the one kind of value passed on. A display value of the number 5 yields an empty
    // QVariant here and nullopt from textValue, while an empty string still counts as text.
    const QVariant value = cellData(column, row, Qt::DisplayRole);
    return value.typeId() == QMetaType::QString ? value : QVariant();
}

std::optional<QString> TableGrid::textValue(int64_t column, int64_t row) const
{
    const QVariant value = objectValue(column, row);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void TableGrid::setObjectValue(const QVariant& value, int64_t column, int64_t row)
{
    // The grid does not write to the model. It emits a request for the receiver to carry out, and
    // a value for a cell the model does not mark editable is dropped without a signal.
    if (isEditableInModel(column, row))
        emit cellEditRequested(column, row, value);
}

QString TableGrid::headerString(int64_t column) const
{
    // The title must be a string. QAbstractItemModel's own headerData answers with a section
    // number as an int, which is passed over here in favour of the default title.
    if (const QVariant title = headerData(column, Qt::Horizontal, Qt::DisplayRole); title.typeId() == QMetaType::QString)
        return title.toString();
    return geometry::defaultColumnTitle(column);
}

QString TableGrid::rowHeaderString(int64_t row) const
{
    if (const QVariant title = headerData(row, Qt::Vertical, Qt::DisplayRole); title.typeId() == QMetaType::QString)
        return title.toString();
    return geometry::defaultRowTitle(row);
}

std::optional<TableGridColor> TableGrid::headerMark(int64_t column) const
{
    const QVariant mark = headerData(column, Qt::Horizontal, TableGridRole::diffMark);
    return mark.metaType() == QMetaType::fromType<TableGridColor>() ? std::optional(mark.value<TableGridColor>()) : std::nullopt;
}

QStringList TableGrid::deletedColumnsBefore(int64_t column) const
{
    // The column may equal the count, meaning the place after the last column. With 3 columns, 0
    // to 2 read their own "before" list and 3 reads the "after" list of column 2. A table without
    // columns has none.
    const int64_t count = liveColumnCount();
    if (column < count)
        return headerData(column, Qt::Horizontal, TableGridRole::deletedColumnsBefore).toStringList();
    return count > 0 ? headerData(count - 1, Qt::Horizontal, TableGridRole::deletedColumnsAfter).toStringList()
                     : QStringList();
}

TableGridDateInputMode TableGrid::dateInputMode(int64_t column) const
{
    // The mode travels as a raw int. Both another type and an int that matches no mode end up as
    // none.
    const QVariant mode = headerData(column, Qt::Horizontal, TableGridRole::dateInputMode);
    if (mode.typeId() != QMetaType::Int)
        return TableGridDateInputMode::none;
    return tableGridDateInputModeFromRaw(mode.toInt()).value_or(TableGridDateInputMode::none);
}

std::optional<QString> TableGrid::footerText(Qt::Orientation orientation, int64_t index) const
{
    const QVariant text = headerData(index, orientation, TableGridRole::footerText);
    return text.typeId() == QMetaType::QString ? std::optional(text.toString()) : std::nullopt;
}

bool TableGrid::isEditableInModel(int64_t column, int64_t row) const
{
    if (!m_model)
        return false;
    const QModelIndex index = m_model->index(modelIndexOf(row), modelIndexOf(column));
    return index.isValid() && (m_model->flags(index) & Qt::ItemIsEditable);
}

bool TableGrid::canEditCell(int64_t column, int64_t row) const
{
    // Two switches must agree: the content view's general one and the model's flag for this cell.
    return m_contentView->allowEditCellValue() && isEditableInModel(column, row);
}

// ----- geometry -----

double TableGrid::widthForColumn(int64_t column)
{
    return m_columnLayout.width(column);
}

void TableGrid::setWidth(double width, int64_t column)
{
    // This function leaves the content size and scroll ranges alone; updateContentWidth brings
    // them up to date.
    m_columnLayout.setWidth(column, width);
    emit columnWidthChanged(column, width);
}

void TableGrid::updateContentWidth()
{
    // Positions are dropped first so that the total is not taken from old widths. The ranges
    // follow from the new total, and the editor is placed once the scroll position has settled.
    m_columnLayout.forgetPositions();
    const double total = m_columnLayout.totalWidth(liveColumnCount());
    m_contentSize.setWidth(total);
    updateScrollRanges();
    m_contentView->placeEditor();
    setNeedsDisplayEverywhere();
    // New widths or new columns move the columns as a scroll does.
    emit columnsLayoutChanged();
}

QRectF TableGrid::contentRectOfColumn(int64_t column)
{
    const TableGridColumnLayout::Span span = m_columnLayout.span(column, liveColumnCount());
    // A span with no width at position 0 is treated as no column and gives a null rectangle. A
    // column of no width further right keeps its position.
    if (span.width <= 0 && span.minX == 0)
        return {};
    return {span.minX, 0, span.width, m_contentSize.height()};
}

std::optional<int64_t> TableGrid::columnAtContentX(double x)
{
    return m_columnLayout.columnAt(x, liveColumnCount());
}

std::optional<std::pair<int64_t, int64_t>> TableGrid::columnsMeetingContent(double minX, double maxX)
{
    return m_columnLayout.columnsMeeting(minX, maxX, liveColumnCount());
}

QRectF TableGrid::rectOfColumn(int64_t column)
{
    const TableGridColumnLayout::Span span = m_columnLayout.span(column, liveColumnCount());
    const QPointF origin = contentToGrid(QPointF(span.minX, 0));
    // The strip starts at the top of the grid, so it takes in the column header, and it ends at
    // the last row or at the viewport's bottom, whichever comes first. QRect::bottom() is the last
    // pixel inside, hence the + 1: a viewport at 24 and 300 high has bottom() 323 and ends at 324.
    double height = m_contentSize.height() + barMargins().top();
    const double available = viewport()->geometry().bottom() + 1;
    height = std::min(height, available);
    return {origin.x(), 0, span.width, height};
}

QRectF TableGrid::rectOfRow(int64_t row) const
{
    const QPointF origin = contentToGrid(QPointF(0, m_rowHeight * double(row)));
    const QMargins margins = barMargins();
    // The strip starts at 0 and adds both side margins, so it covers the row header and row footer
    // as well as the cells.
    return {0, origin.y(), m_contentSize.width() + margins.left() + margins.right(), m_rowHeight};
}

RowRange TableGrid::rowsInRect(const QRectF& gridRect) const
{
    if (gridRect.isNull())
        return {};
    // Scrolling moves the rectangle but does not change its height, so converting the top edge is
    // enough.
    const QPointF top = gridToContent(gridRect.topLeft());
    return geometry::rowsInExtent(top.y(), top.y() + gridRect.height(), m_rowHeight, liveRowCount());
}

QRectF TableGrid::selectionRect()
{
    return geometry::selectionBounds(selectedColumnIndexes(), selectedRowIndexes(),
        [this](int64_t column) { return m_columnLayout.span(column, liveColumnCount()); }, m_rowHeight,
        m_contentSize.width(), m_contentSize.height());
}

QRectF TableGrid::frameOfCell(int64_t column, int64_t row)
{
    const TableGridColumnLayout::Span span = m_columnLayout.span(column, liveColumnCount());
    return contentToGrid(QRectF(span.minX, m_rowHeight * double(row), span.width, m_rowHeight));
}

double TableGrid::fittingWidth(int64_t column)
{
    TableGridHeaderCell header;
    header.title = headerString(column);
    const double headerWidth = QFontMetricsF(QApplication::font()).horizontalAdvance(header.title);
    // The viewport's geometry is already in grid coordinates, as rowsInRect expects.
    const RowRange visible = rowsInRect(viewport()->geometry());
    const int64_t rowCount = liveRowCount();
    return fittingColumnWidth(headerWidth, visible, rowCount, [&](int64_t row) -> std::optional<double> {
        std::optional<TableGridCell> measured = cell(column, row);
        if (!measured)
            return std::nullopt;
        if (std::optional<QString> text = textValue(column, row))
            measured->value = *text;
        return measured->textWidth();
    });
}

QRectF TableGrid::visibleContentRect() const
{
    const QPointF position = scrollPosition();
    return {position, QSizeF(viewport()->size())};
}

QPointF TableGrid::scrollPosition() const
{
    // The position lives in the scroll bars, so it is in whole points and stays within the ranges
    // set by updateScrollRanges.
    return {double(horizontalScrollBar()->value()), double(verticalScrollBar()->value())};
}

QPointF TableGrid::contentToGrid(const QPointF& point) const
{
    // Three coordinate systems meet here: content, viewport and grid. With a scroll position of
    // (30, 40) and the viewport at (50, 24), content point (100, 100) lies at 100 - 30 + 50 = 120
    // and 100 - 40 + 24 = 84 in the grid. gridToContent is the exact inverse.
    return point - scrollPosition() + QPointF(viewport()->geometry().topLeft());
}

QPointF TableGrid::gridToContent(const QPointF& point) const
{
    return point + scrollPosition() - QPointF(viewport()->geometry().topLeft());
}

QRectF TableGrid::contentToGrid(const QRectF& rect) const
{
    return {contentToGrid(rect.topLeft()), rect.size()};
}

// ----- drawing -----

QColor TableGrid::selectionColor() const
{
    // The active colour group is named outright, so the highlight depends on isActiveGrid and not
    // on the group the palette is currently in.
    if (isActiveGrid())
        return palette().color(QPalette::Active, QPalette::Highlight);
    return QColor::fromRgbF(0.78f, 0.78f, 0.78f);
}

bool TableGrid::isActiveGrid() const
{
    // Focus in a child, such as a cell's editor, counts as focus in the grid. isAncestorOf does
    // not include the widget itself, hence the separate comparison.
    const QWidget* focus = QApplication::focusWidget();
    return m_isAppActive && isActiveWindow() && focus && (focus == this || isAncestorOf(focus));
}

void TableGrid::setNeedsDisplayEverywhere()
{
    // update() only schedules painting, and Qt merges repeated requests, so calling this several
    // times in one reload is cheap.
    update();
    m_contentView->update();
    m_columnHeaderView->update();
    m_rowHeaderView->update();
    m_columnFooterView->update();
    m_rowFooterView->update();
}

void TableGrid::setShowsColumnHeader(bool shows)
{
    // The flag must be set first, because updateLayout reads it through barMargins. The three
    // setters below work the same way.
    m_showsColumnHeader = shows;
    updateLayout();
}

void TableGrid::setShowsRowHeader(bool shows)
{
    m_showsRowHeader = shows;
    updateLayout();
}

void TableGrid::setShowsColumnFooter(bool shows)
{
    m_showsColumnFooter = shows;
    updateLayout();
}

void TableGrid::setShowsRowFooter(bool shows)
{
    m_showsRowFooter = shows;
    updateLayout();
}

QMargins TableGrid::barMargins() const
{
    // The order is left, top, right, bottom. A bar that is not shown takes 0, which also empties
    // the corners beside it.
    return {m_showsRowHeader ? int(m_rowHeaderWidth) : 0, m_showsColumnHeader ? int(columnHeaderHeight) : 0,
        m_showsRowFooter ? int(m_rowFooterWidth) : 0, m_showsColumnFooter ? int(m_columnFooterHeight) : 0};
}

void TableGrid::updateLayout()
{
    const QMargins margins = barMargins();
    // The margins must be set before the viewport's geometry is read, as they resize it. That
    // resize can call updateLayout again through viewportEvent; the inner call sets the same
    // margins, so nothing resizes further and it ends.
    setViewportMargins(margins);
    const QRect content = viewport()->geometry();
    // An empty area hides the widget even if it is meant to show. The corners rely on this: they
    // pass true, and with the row header off the left margin is 0, so corners 0 and 1 disappear.
    const auto place = [](QWidget* widget, bool shown, const QRect& area) {
        widget->setVisible(shown && !area.isEmpty());
        widget->setGeometry(area);
    };
    place(m_columnHeaderView, m_showsColumnHeader,
        QRect(content.left(), content.top() - margins.top(), content.width(), margins.top()));
    place(m_rowHeaderView, m_showsRowHeader,
        QRect(content.left() - margins.left(), content.top(), margins.left(), content.height()));
    // QRect's bottom() and right() are the last pixels inside, so the footers and the corners
    // beside them begin one further on.
    place(m_columnFooterView, m_showsColumnFooter,
        QRect(content.left(), content.bottom() + 1, content.width(), margins.bottom()));
    place(m_rowFooterView, m_showsRowFooter,
        QRect(content.right() + 1, content.top(), margins.right(), content.height()));
    place(m_corners[0], true, QRect(content.left() - margins.left(), content.top() - margins.top(), margins.left(), margins.top()));
    place(m_corners[1], true, QRect(content.left() - margins.left(), content.bottom() + 1, margins.left(), margins.bottom()));
    place(m_corners[2], true, QRect(content.right() + 1, content.top() - margins.top(), margins.right(), margins.top()));
    place(m_corners[3], true, QRect(content.right() + 1, content.bottom() + 1, margins.right(), margins.bottom()));
    updateScrollRanges();
}

void TableGrid::updateScrollRanges()
{
    const QSize visible = viewport()->size();
    // Four points of room after the last column keep its trailing edge (and
    // the resize zone on it) clear of the window's edge.
    const double width = m_contentSize.width() + 4;
    // The maximum is the part that does not fit. Columns 1000 wide in a viewport of 300 give 1004
    // - 300 = 704; columns 250 wide give a negative number, held at 0, and the bar is not needed.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(width - visible.width()))));
    horizontalScrollBar()->setPageStep(std::max(1, visible.width()));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_contentSize.height() - visible.height()))));
    verticalScrollBar()->setPageStep(std::max(1, visible.height()));
    verticalScrollBar()->setSingleStep(int(m_rowHeight));
}

void TableGrid::reportFirstVisibleRow()
{
    const RowRange visible =
        geometry::rowsInExtent(visibleContentRect().top(), visibleContentRect().bottom(), m_rowHeight, liveRowCount());
    // With no visible row there is nothing to report, and scrolling within the same first row
    // emits nothing.
    if (!visible.location || *visible.location == m_lastReportedFirstVisibleRow)
        return;
    // The row is stored before the signals go out, so a slot that scrolls and leads back here
    // compares with the new row and does not report it twice.
    m_lastReportedFirstVisibleRow = *visible.location;
    emit visibleRowsChanged(*visible.location, visible.length);
    emit firstVisibleRowChanged(*visible.location);
}

bool TableGrid::reportColumnDoubleClick(int64_t column)
{
    // The result tells the caller whether anyone listens, so it can do something else with the
    // double click when nobody does.
    if (!isSignalConnected(QMetaMethod::fromSignal(&TableGrid::columnDoubleClicked)))
        return false;
    emit columnDoubleClicked(column);
    return true;
}

void TableGrid::beep() const
{
    QApplication::beep();
}

// ----- events -----

bool TableGrid::viewportEvent(QEvent* event)
{
    // The content view handles its own events; the scroll area only learns of
    // its size. Wheel events it leaves alone reach this widget's wheelEvent.
    if (event->type() == QEvent::Resize)
        updateLayout();
    // False lets the event go on to the content view. True would swallow it, and the view would
    // get neither paint nor mouse events.
    return false;
}

void TableGrid::scrollContentsBy(int dx, int /*dy*/)
{
    // Every bar draws or measures against the scroll position, so each is repainted along with the
    // cells, and an open editor moves with its cell. Column listeners are told only of sideways
    // movement, since a vertical scroll leaves columns where they are.
    m_contentView->update();
    m_contentView->placeEditor();
    m_columnHeaderView->update();
    m_rowHeaderView->update();
    m_columnFooterView->update();
    m_rowFooterView->update();
    reportFirstVisibleRow();
    if (dx != 0)
        emit columnsLayoutChanged();
}

void TableGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateLayout();
}

void TableGrid::keyPressEvent(QKeyEvent* event)
{
    // On macOS arrow keys carry the keypad modifier, so Alt+Down would fail the exact comparison
    // below if it were not removed.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The Menu key (when the platform sends it as a key) and Shift+F10 open
    // the selection's context menu; Alt+Down its column's filter.
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        // An ignored key event goes on to the parent widget, so the key is not lost when there is
        // no menu to open.
        if (!requestMenuFromKeyboard())
            event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier) {
        if (!openSelectedColumnAccessory())
            event->ignore();
        return;
    }
    // Space opens the quick look for exactly one selected column and no selected rows. In any
    // other case it falls through to the action lookup below.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && selectedRowIndexes().isEmpty()
        && selectedColumnIndexes().count() == 1) {
        toggleQuickLookFromKeyboard();
        return;
    }
    // The quick look is a popover the grid keeps the keyboard under: Escape
    // closes it, as it closes any popover.
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && m_columnHeaderView->quickLookColumn()) {
        m_columnHeaderView->closeQuickLook();
        return;
    }
    const std::optional<TableGridAction> action = tableGridAction(event->key(), event->modifiers());
    if (!action) {
        event->ignore();
        return;
    }
    // The modifiers are set just for the duration of performAction and cleared afterwards, so an
    // action run later from elsewhere does not see those of an old key press.
    m_keyModifiers = event->modifiers();
    performAction(*action);
    m_keyModifiers.reset();
}

void TableGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // The Menu key as the window system reports it; menus the mouse opens
    // come from the header and content views.
    if (event->reason() == QContextMenuEvent::Keyboard && requestMenuFromKeyboard())
        event->accept();
    else
        event->ignore();
}

// The false result also matters to QWidget: it then passes Tab to keyPressEvent, where it can be
// looked up as an action.
bool TableGrid::focusNextPrevChild(bool /*next*/)
{
    // Tab and Shift+Tab move the selection; they never leave the grid.
    return false;
}

void TableGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The document may be gone or not set, in which case no selection is announced, but the
    // repaint below still happens.
    if (QObject* document = m_document.data()) {
        const QString id = QString::fromStdString(m_dataId.toString());
        m_notifications->post(NotificationNames::selectedFramesChanged(), document,
            QVariantMap{{NotificationKeys::selectedFrameIds(), QStringList{id}}});
    }
    setNeedsDisplayEverywhere();
}

void TableGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    setNeedsDisplayEverywhere();
}

void TableGrid::mousePressEvent(QMouseEvent* event)
{
    // hasFocus() is false while a child holds the focus, so a press that reaches the grid also
    // takes the keyboard back from that child. Accepting the event keeps it from the parent.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TableGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // isActiveGrid also depends on the window being active, so the selection colour must be drawn
    // again when that changes.
    if (event->type() == QEvent::ActivationChange)
        setNeedsDisplayEverywhere();
}

} // namespace vorn
