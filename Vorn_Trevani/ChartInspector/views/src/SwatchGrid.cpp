/*
 * Shows a list of swatches as a table with a fixed number of columns and reports the one chosen by
 * mouse or keyboard. The model keeps the items in one vector and turns cells into item numbers row
 * by row; the delegate asks it for a cell's stops and paints them with border, selection outline
 * and focus ring. Setting new items resets the model, and that reset, like a resize, makes the
 * view work out its column widths and row heights again. A click and the Return, Enter and Space
 * keys end in the same itemChosen signal.
 */
#include "VornTrevani/ChartInspectorViews/SwatchGrid.h"

#include "VornTrevani/ChartInspectorViews/ColorPainting.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vorn::inspector {

// A count below 1 becomes 1, because rowCount() and indexOfItem() divide by it.
SwatchGridModel::SwatchGridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::max(1, columns))
{
}

void SwatchGridModel::setItems(std::vector<SwatchItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

// Items fill the table row by row: with 6 columns, row 1 column 2 is item 8. Cells after the last
// item of an incomplete row give -1, which data(), flags() and the view take as "no swatch here".
int SwatchGridModel::itemIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    const int item = index.row() * m_columns + index.column();
    return item < int(m_items.size()) ? item : -1;
}

QModelIndex SwatchGridModel::indexOfItem(int item) const
{
    if (item < 0 || item >= int(m_items.size()))
        return {};
    // The reverse of itemIndex(): with 6 columns, item 8 is at 8 / 6 = row 1 and 8 % 6 = column 2.
    return index(item / m_columns, item % m_columns);
}

int SwatchGridModel::rowCount(const QModelIndex& parent) const
{
    // Rounds up so that an incomplete last row counts: 40 items in 6 columns give 45 / 6 = 7 rows.
    // A valid parent has no rows, as a table model has no children.
    return parent.isValid() ? 0 : int((m_items.size() + size_t(m_columns) - 1) / size_t(m_columns));
}

int SwatchGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant SwatchGridModel::data(const QModelIndex& index, int role) const
{
    const int item = itemIndex(index);
    if (item < 0)
        return {};
    const SwatchItem& swatch = m_items[size_t(item)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return swatch.title;
    case stopsRole:
        return QVariant::fromValue(swatch.stops);
    default:
        return {};
    }
}

Qt::ItemFlags SwatchGridModel::flags(const QModelIndex& index) const
{
    return itemIndex(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

SwatchDelegate::SwatchDelegate(const GridMetrics& metrics, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_metrics(metrics)
{
}

void SwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant stopsValue = index.data(SwatchGridModel::stopsRole);
    // Cells past the last item have no stops and stay unpainted.
    if (!stopsValue.isValid())
        return;
    const ColorStops stops = stopsValue.value<ColorStops>();
    // The cell holds the swatch at its top left and the spacing after it.
    const auto* model = static_cast<const SwatchGridModel*>(index.model());
    // layOutCells() adds no spacing to the last column, so the swatch there takes the full width
    // of its cell.
    const bool lastColumn = index.column() == model->columnCount() - 1;
    QRectF swatch = QRectF(option.rect).adjusted(0, 0, lastColumn ? 0 : -m_metrics.cellSpacing, 0);
    swatch.setHeight(m_metrics.cellHeight);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // This inner save confines the rounded clip to the fill. Without its restore the border and
    // rings below would be clipped as well.
    painter->save();
    clipToRoundedRect(*painter, swatch.adjusted(0.5, 0.5, -0.5, -0.5), 3);
    drawStops(*painter, swatch, stops, false);
    painter->restore();
    QColor border = option.palette.color(QPalette::Mid);
    if (stops.size() == 1) {
        // A plain swatch's border is its colour 15 % towards black.
        const QColor own = toQColor(stops.front().color);
        border = QColor::fromRgbF(own.redF() * 0.85f, own.greenF() * 0.85f, own.blueF() * 0.85f, 1);
    }
    painter->setPen(QPen(border, 1));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-wide pen on the outermost pixels, which keeps the
    // border within the swatch.
    painter->drawRoundedRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->drawRoundedRect(swatch.adjusted(1, 1, -1, -1), 3, 3);
    }
    // The current swatch of the grid with the keyboard, where the arrows
    // are and Space chooses: a dotted ring inside its edge.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        // A selected swatch already has an outline in the Highlight colour, so its focus ring
        // takes another colour to stand out.
        painter->setPen(QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight), 1.5, Qt::DotLine));
        painter->drawRoundedRect(swatch.adjusted(3, 3, -3, -3), 2, 2);
    }
    painter->restore();
}

SwatchGridView::SwatchGridView(const GridMetrics& metrics, QWidget* parent)
    : QTableView(parent)
    , m_metrics(metrics)
    , m_model(new SwatchGridModel(metrics.numberOfColumns, this))
{
    setModel(m_model);
    setItemDelegate(new SwatchDelegate(metrics, this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    // The arrows go along the swatches; Tab goes on to the next control
    // (a table view would keep it for its cells).
    setTabKeyNavigation(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
    // Empty cells at the end of the last row can be clicked too; their item number is -1 and they
    // choose nothing.
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const int item = m_model->itemIndex(index);
        if (item >= 0)
            Q_EMIT itemChosen(item);
    });
    // A reset can change the number of rows, and new rows need their height set.
    connect(m_model, &QAbstractItemModel::modelReset, this, &SwatchGridView::layOutCells);
}

void SwatchGridView::setItems(std::vector<SwatchItem> items) { m_model->setItems(std::move(items)); }

void SwatchGridView::layOutCells()
{
    const double width = viewport()->width();
    double previous = 0;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QRectF frame = gridItemFrame(column, width, m_metrics);
        const double next = column + 1 < m_model->columnCount() ? frame.right() + m_metrics.cellSpacing : frame.right();
        // Each width is the difference of two rounded edges, so rounding errors do not add up
        // across the row. Edges at 37.5, 75 and 112.5 give widths of 38, 37 and 38, which together
        // make the rounded total of 113.
        setColumnWidth(column, int(std::lround(next) - std::lround(previous)));
        previous = next;
    }
    for (int row = 0; row < m_model->rowCount(); ++row)
        setRowHeight(row, int(std::lround(m_metrics.cellHeight + m_metrics.cellSpacing)));
}

void SwatchGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The column widths derive from the viewport's width and have to follow it.
    layOutCells();
}

void SwatchGridView::keyPressEvent(QKeyEvent* event)
{
    // The arrows move the current cell; these keys choose it. They do not reach the table view,
    // even when no swatch is current.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        const int item = m_model->itemIndex(currentIndex());
        if (item >= 0) {
            // Moves the selection outline to the chosen swatch, as a mouse click does, before
            // receivers hear of the choice.
            selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
            Q_EMIT itemChosen(item);
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace vorn::inspector
