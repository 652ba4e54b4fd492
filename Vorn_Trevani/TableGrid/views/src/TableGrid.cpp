// The TableGrid control: construction, data, geometry, layout and events
// (selection, commands and scrolling are in TableGridSelection.cpp; drag and
// drop in TableGridDragAndDrop.cpp).

#include "VornTrevani/TableGridViews/TableGrid.h"

#include "VornTrevani/TableGrid/TableGridGeometry.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridDataSource.h"
#include "VornTrevani/TableGridViews/TableGridDelegate.h"
#include "VornTrevani/TableGridViews/TableGridFooterView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace geometry = tableGridGeometry;

TableGrid::TableGrid(QWidget* parent, NotificationCenter* notifications)
    : QAbstractScrollArea(parent)
    , m_notifications(notifications ? notifications : &NotificationCenter::shared())
{
    m_contentView = new TableGridContentView(*this);
    setViewport(m_contentView);
    m_columnHeaderView = new TableGridHeaderView(*this, TableGridHeaderOrientation::horizontal);
    m_rowHeaderView = new TableGridHeaderView(*this, TableGridHeaderOrientation::vertical);
    m_columnFooterView = new TableGridFooterView(*this, false);
    m_rowFooterView = new TableGridFooterView(*this, true);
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

    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setDuration(250);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setScrollPositionNow(value.toPointF()); });

    m_columnLayout.setWidthSource([this](int64_t column) -> std::optional<double> {
        return m_dataSource ? m_dataSource->width(*this, column) : std::nullopt;
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        m_isAppActive = state == Qt::ApplicationActive;
        setNeedsDisplayEverywhere();
    });
    updateLayout();
}

TableGrid::~TableGrid() = default;

// ----- data source, delegate, undo -----

void TableGrid::setDataSource(TableGridDataSource* dataSource)
{
    m_dataSource = dataSource;
    m_columnLayout.forgetPositions();
    // The column footer shows when the data source supplies its cells.
    setShowsColumnFooter(m_dataSource && m_dataSource->providesColumnFooters());
}

void TableGrid::setDelegate(TableGridDelegate* delegate)
{
    if (!delegate)
        return;
    m_delegate = delegate;
    setShowsColumnFooter(m_dataSource && m_dataSource->providesColumnFooters());
}

void TableGrid::setUndoManager(ObservableUndoManager* undoManager)
{
    m_undoManager = undoManager;
}

ObservableUndoManager* TableGrid::undoManager() const
{
    return m_undoManager.data();
}

void TableGrid::setDiffAnnotation(std::shared_ptr<const TableDiffAnnotation> annotation)
{
    m_diffAnnotation = std::move(annotation);
    setNeedsDisplayEverywhere();
}

// ----- counts and reload -----

int64_t TableGrid::liveColumnCount() const
{
    return m_dataSource ? std::max<int64_t>(0, m_dataSource->numberOfColumns(*this)) : 0;
}

int64_t TableGrid::liveRowCount() const
{
    return m_dataSource ? std::max<int64_t>(0, m_dataSource->numberOfRows(*this)) : 0;
}

void TableGrid::reloadData()
{
    m_numberOfColumns = liveColumnCount();
    m_numberOfRows = liveRowCount();
    m_columnLayout.setReloadedColumnCount(m_numberOfColumns);
    if (m_delegate) {
        const IndexSet columns = selectedColumnIndexes();
        if (const IndexSet kept = columns.clampedTo(m_numberOfColumns); kept != columns)
            selectColumns(kept, true);
        const IndexSet rows = selectedRowIndexes();
        if (const IndexSet kept = rows.clampedTo(m_numberOfRows); kept != rows)
            selectRows(kept, true);
    }
    const double width = m_numberOfColumns > 0 ? m_columnLayout.span(m_numberOfColumns - 1, m_numberOfColumns).maxX() : 0;
    m_contentSize = QSizeF(width, m_rowHeight * double(std::max<int64_t>(m_numberOfRows, 1)));
    // Row numbers are never cut: past 50 points' worth of digits the row
    // header widens to the widest number.
    TableGridHeaderCell rowHeader;
    rowHeader.orientation = TableGridHeaderOrientation::vertical;
    const double widest = QFontMetricsF(rowHeader.titleFont()).horizontalAdvance(rowHeaderString(m_numberOfRows - 1));
    const double rowHeaderWidth = std::max(geometry::defaultRowHeaderWidth, std::ceil(widest + 12));
    if (rowHeaderWidth != m_rowHeaderWidth) {
        m_rowHeaderWidth = rowHeaderWidth;
        updateLayout();
    }
    // A shorter table clamps the scroll position, so its last rows fill the
    // visible area instead of leaving it empty.
    updateScrollRanges();
    m_contentView->placeEditor();
    setNeedsDisplayEverywhere();
}

// ----- cells, values and titles -----

std::optional<TableGridCell> TableGrid::cell(int64_t column, int64_t row) const
{
    if (!m_dataSource)
        return std::nullopt;
    return m_dataSource->cell(*this, column, row);
}

QVariant TableGrid::objectValue(int64_t column, int64_t row) const
{
    if (!m_dataSource)
        return {};
    return m_dataSource->objectValue(*this, column, row);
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
    if (m_dataSource && m_dataSource->canSetObjectValue())
        m_dataSource->setObjectValue(*this, value, IndexSet{column}, IndexSet{row});
}

QString TableGrid::headerString(int64_t column) const
{
    if (m_dataSource) {
        if (std::optional<QString> title = m_dataSource->headerString(*this, column))
            return *title;
    }
    return geometry::defaultColumnTitle(column);
}

QString TableGrid::rowHeaderString(int64_t row) const
{
    if (m_dataSource) {
        if (std::optional<QString> title = m_dataSource->rowHeaderString(*this, row))
            return *title;
    }
    return geometry::defaultRowTitle(row);
}

bool TableGrid::canEditCell(int64_t column, int64_t row) const
{
    return m_contentView->allowEditCellValue() && m_dataSource && m_dataSource->canSetObjectValue()
        && (!m_delegate || m_delegate->shouldEditCell(*this, column, row));
}

// ----- geometry -----

double TableGrid::widthForColumn(int64_t column)
{
    return m_columnLayout.width(column);
}

void TableGrid::setWidth(double width, int64_t column)
{
    m_columnLayout.setWidth(column, width);
    if (m_dataSource)
        m_dataSource->setWidth(*this, width, column);
}

void TableGrid::updateContentWidth()
{
    m_columnLayout.forgetPositions();
    const double total = m_columnLayout.totalWidth(liveColumnCount());
    m_contentSize.setWidth(total);
    updateScrollRanges();
    m_contentView->placeEditor();
    setNeedsDisplayEverywhere();
}

QRectF TableGrid::contentRectOfColumn(int64_t column)
{
    const TableGridColumnLayout::Span span = m_columnLayout.span(column, liveColumnCount());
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
    double height = m_contentSize.height() + barMargins().top();
    const double available = viewport()->geometry().bottom() + 1;
    height = std::min(height, available);
    return {origin.x(), 0, span.width, height};
}

QRectF TableGrid::rectOfRow(int64_t row) const
{
    const QPointF origin = contentToGrid(QPointF(0, m_rowHeight * double(row)));
    const QMargins margins = barMargins();
    return {0, origin.y(), m_contentSize.width() + margins.left() + margins.right(), m_rowHeight};
}

RowRange TableGrid::rowsInRect(const QRectF& gridRect) const
{
    if (gridRect.isNull())
        return {};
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
    return {double(horizontalScrollBar()->value()), double(verticalScrollBar()->value())};
}

QPointF TableGrid::contentToGrid(const QPointF& point) const
{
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
    if (isActiveGrid())
        return palette().color(QPalette::Active, QPalette::Highlight);
    return QColor::fromRgbF(0.78f, 0.78f, 0.78f);
}

bool TableGrid::isActiveGrid() const
{
    const QWidget* focus = QApplication::focusWidget();
    return m_isAppActive && isActiveWindow() && focus && (focus == this || isAncestorOf(focus));
}

void TableGrid::setNeedsDisplayEverywhere()
{
    update();
    m_contentView->update();
    m_columnHeaderView->update();
    m_rowHeaderView->update();
    m_columnFooterView->update();
    m_rowFooterView->update();
}

void TableGrid::setShowsColumnHeader(bool shows)
{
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
    return {m_showsRowHeader ? int(m_rowHeaderWidth) : 0, m_showsColumnHeader ? int(columnHeaderHeight) : 0,
        m_showsRowFooter ? int(m_rowFooterWidth) : 0, m_showsColumnFooter ? int(m_columnFooterHeight) : 0};
}

void TableGrid::updateLayout()
{
    const QMargins margins = barMargins();
    setViewportMargins(margins);
    const QRect content = viewport()->geometry();
    const auto place = [](QWidget* widget, bool shown, const QRect& area) {
        widget->setVisible(shown && !area.isEmpty());
        widget->setGeometry(area);
    };
    place(m_columnHeaderView, m_showsColumnHeader,
        QRect(content.left(), content.top() - margins.top(), content.width(), margins.top()));
    place(m_rowHeaderView, m_showsRowHeader,
        QRect(content.left() - margins.left(), content.top(), margins.left(), content.height()));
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
    if (!visible.location || *visible.location == m_lastReportedFirstVisibleRow)
        return;
    m_lastReportedFirstVisibleRow = *visible.location;
    if (m_delegate) {
        m_delegate->didScrollToVisibleRange(*this, *visible.location, visible.length);
        m_delegate->firstVisibleRowDidChange(*this, *visible.location);
    }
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
    return false;
}

void TableGrid::scrollContentsBy(int dx, int /*dy*/)
{
    m_contentView->update();
    m_contentView->placeEditor();
    m_columnHeaderView->update();
    m_rowHeaderView->update();
    m_columnFooterView->update();
    m_rowFooterView->update();
    reportFirstVisibleRow();
    if (dx != 0 && m_delegate)
        m_delegate->columnsLayoutDidChange(*this);
}

void TableGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateLayout();
}

void TableGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && selectedRowIndexes().isEmpty()
        && selectedColumnIndexes().count() == 1) {
        toggleQuickLookFromKeyboard();
        return;
    }
    const std::optional<TableGridAction> action = tableGridAction(event->key(), event->modifiers());
    if (!action) {
        event->ignore();
        return;
    }
    m_keyModifiers = event->modifiers();
    performAction(*action);
    m_keyModifiers.reset();
}

bool TableGrid::focusNextPrevChild(bool /*next*/)
{
    // Tab and Shift+Tab move the selection; they never leave the grid.
    return false;
}

void TableGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (m_dataSource) {
        if (QObject* document = m_dataSource->document()) {
            const QString id = QString::fromStdString(m_dataSource->dataSourceId(*this).toString());
            m_notifications->post(NotificationNames::selectedFramesChanged(), document,
                QVariantMap{{NotificationKeys::selectedFrameIds(), QStringList{id}}});
        }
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
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TableGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        setNeedsDisplayEverywhere();
}

} // namespace vorn
