#include "VornTrevani/TransformSheetsViews/GroupByList.h"

#include "VornTrevani/ControlsViews/KeyboardHelp.h"
#include "SheetLayout.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/TransformSheetsViews/GroupBySheet.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace vorn {

namespace {

constexpr int entryIndexRole = Qt::UserRole + 1;
constexpr int typeTextRole = Qt::UserRole + 2;
// A column's row and its drag image: 220 × 25.
constexpr QSize rowSize(220, 25);

QFont headlineFont(QFont font)
{
    font.setBold(true);
    return font;
}

// The column's symbol, turned a quarter, then its name in the headline font,
// laid out in `rect` (the row or the drag image); answers where the name ends.
qreal drawColumnLabel(QPainter& painter, const QRectF& rect, const QString& name, const QFont& font, const QColor& color)
{
    const QRectF icon(rect.left() + 2, rect.center().y() - 8, 16, 16);
    painter.save();
    painter.translate(icon.center());
    painter.rotate(90);
    drawSymbol(painter, QStringLiteral("square.grid.4x3.fill"), QRectF(-8, -8, 16, 16), color);
    painter.restore();
    painter.setFont(headlineFont(font));
    painter.setPen(color);
    const QRectF text(icon.right() + 6, rect.top(), rect.right() - icon.right() - 6, rect.height());
    const QString shown = QFontMetrics(painter.font()).elidedText(name, Qt::ElideRight, int(text.width()));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
    return text.left() + QFontMetrics(painter.font()).horizontalAdvance(shown);
}

// A row of the column list: the symbol, the name, and at the trailing end the
// column's type in the secondary colour.
class ColumnRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const QRectF row = QRectF(option.rect).adjusted(4, 0, -6, 0);
        QFont small = option.font;
        small.setPointSizeF(option.font.pointSizeF() * 0.85);
        const QString type = index.data(typeTextRole).toString();
        const qreal typeWidth = QFontMetrics(small).horizontalAdvance(type);
        painter->save();
        drawColumnLabel(*painter, row.adjusted(0, 0, -typeWidth - 8, 0), index.data(Qt::DisplayRole).toString(),
            option.font, text);
        painter->setFont(small);
        QColor secondary = text;
        if (!selected)
            secondary.setAlphaF(0.55);
        painter->setPen(secondary);
        painter->drawText(row, Qt::AlignRight | Qt::AlignVCenter, type);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(std::max(rowSize.width(), QStyledItemDelegate::sizeHint(option, index).width()), rowSize.height());
    }
};

// What follows the pointer while a row is dragged: the symbol and the name
// (no type) on the text background, its corners rounded.
QPixmap dragImage(const QString& name, const QWidget& list)
{
    const QSize outer(232, 37);
    const qreal dpr = list.devicePixelRatioF();
    QPixmap pixmap(outer * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(list.palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(outer)), 6, 6);
    const QRectF inner(QPointF((outer.width() - rowSize.width()) / 2.0, (outer.height() - rowSize.height()) / 2.0),
        QSizeF(rowSize));
    drawColumnLabel(painter, inner, name, list.font(), list.palette().color(QPalette::Text));
    return pixmap;
}

} // namespace

GroupByList::GroupByList(GroupBySheet& sheet, GroupBySourceType source, std::optional<GroupByArea> area, QWidget* parent)
    : QListWidget(parent)
    , m_sheet(sheet)
    , m_source(source)
    , m_area(area)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are laid out again when the list changes width (see resizeEvent).
    setResizeMode(QListView::Adjust);
    setDragEnabled(true);
    setAcceptDrops(area.has_value());
    setDropIndicatorShown(area.has_value());
    setDragDropMode(area ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
    if (!area) {
        setItemDelegate(new ColumnRowDelegate(this));
        setUniformItemSizes(true);
    }
}

void GroupByList::setEntries(const std::vector<GroupByTransferableItem>& entries)
{
    m_entries = entries;
    clear();
    // Each row's picker follows the list in the Tab chain, in row order:
    // the list's entries are read before what comes after the list.
    QWidget* before = this;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const GroupByTransferableItem& entry = m_entries[i];
        const QString name = QString::fromStdString(entry.schemaItem.name);
        auto* row = new QListWidgetItem(this);
        row->setData(entryIndexRole, qulonglong(i));
        row->setData(Qt::AccessibleTextRole, name);
        if (m_area == GroupByArea::aggregations) {
            auto* widget = new QWidget(this);
            auto* line = new QHBoxLayout(widget);
            line->setContentsMargins(6, 1, 6, 1);
            // The list paints the name; the row's widget holds the picker at
            // its trailing end.
            row->setText(name);
            row->setFont(headlineFont(font()));
            line->addStretch(1);
            auto* picker = new QComboBox(widget);
            picker->setAccessibleName(tr("Aggregation of %1").arg(name));
            picker->setMaximumWidth(150);
            line->addWidget(picker);
            for (const AggregationType aggregation : GroupBySheetModel::allowedAggregations(entry.schemaItem.type)) {
                picker->addItem(GroupBySheetModel::aggregationIdentifier(aggregation), int(aggregation));
                if (aggregation == entry.aggregationType)
                    picker->setCurrentIndex(picker->count() - 1);
            }
            const std::string id = entry.id;
            connect(picker, &QComboBox::activated, this, [this, picker, id](int index) {
                m_sheet.setAggregation(id, AggregationType(picker->itemData(index).toInt()));
            });
            row->setSizeHint(QSize(viewport()->width(), std::max(rowSize.height(), widget->sizeHint().height())));
            setItemWidget(row, widget);
            setTabOrder(before, picker);
            before = picker;
        } else if (m_area == GroupByArea::groupBy) {
            row->setText(name);
            row->setFont(headlineFont(font()));
            row->setSizeHint(QSize(0, 28));
        } else {
            const QString type = QString::fromStdString(entry.schemaItem.type.description());
            row->setText(name);
            row->setToolTip(type);
            row->setData(typeTextRole, type);
            row->setData(Qt::AccessibleTextRole, tr("%1, %2").arg(name, type));
        }
    }
    viewport()->update();
}

void GroupByList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // Rows with a picker span the list, so the picker sits at its end.
    for (int i = 0; i < count(); ++i)
        if (itemWidget(item(i)))
            item(i)->setSizeHint(QSize(viewport()->width(), item(i)->sizeHint().height()));
}

void GroupByList::setEmptyText(const QString& text)
{
    m_emptyText = text;
    viewport()->update();
}

QMimeData* GroupByList::payload(const QList<QListWidgetItem*>& rows) const
{
    std::vector<GroupByTransferableItem> items;
    for (QListWidgetItem* row : rows) {
        const size_t index = row->data(entryIndexRole).toULongLong();
        if (index < m_entries.size())
            items.push_back(m_entries[index]);
    }
    return makeGroupByMimeData(items);
}

bool GroupByList::canTake(const QMimeData* data) const
{
    return m_area && data && m_sheet.acceptsDrop(*m_area) && readGroupByMimeData(*data);
}

void GroupByList::startDrag(Qt::DropActions)
{
    const QList<QListWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(payload(rows));
    const QPixmap image = dragImage(rows.front()->text(), *this);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(12, image.height() / int(image.devicePixelRatio()) / 2));
    m_sheet.dragStarted(m_source);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // Wherever the drag ended, it is over: a later drag from outside the
    // sheet finds no target.
    m_sheet.dragEnded();
}

void GroupByList::dragEnterEvent(QDragEnterEvent* event)
{
    if (canTake(event->mimeData()) || (event->source() == this && m_area)) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void GroupByList::dragMoveEvent(QDragMoveEvent* event)
{
    if (canTake(event->mimeData()) || (event->source() == this && m_area)) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void GroupByList::dropEvent(QDropEvent* event)
{
    if (!m_area) {
        event->ignore();
        return;
    }
    if (event->source() == this) {
        // A row of this area moved within it.
        const QList<QListWidgetItem*> rows = selectedItems();
        QListWidgetItem* over = itemAt(event->position().toPoint());
        if (rows.size() == 1 && rows.front() != over) {
            const size_t from = rows.front()->data(entryIndexRole).toULongLong();
            const size_t to = over ? over->data(entryIndexRole).toULongLong() : m_entries.size();
            const GroupByArea area = *m_area;
            QPointer<GroupBySheet> sheet(&m_sheet);
            QTimer::singleShot(0, &m_sheet, [sheet, area, from, to] {
                if (sheet)
                    sheet->movedWithin(area, from, to);
            });
        }
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        return;
    }
    std::optional<std::vector<GroupByTransferableItem>> items;
    if (m_sheet.acceptsDrop(*m_area))
        items = readGroupByMimeData(*event->mimeData());
    if (!items) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The areas change once the drop has been accepted.
    QPointer<GroupBySheet> sheet(&m_sheet);
    QTimer::singleShot(0, &m_sheet, [sheet, area = *m_area, dropped = std::move(*items)] {
        if (sheet)
            sheet->dropped(area, dropped);
    });
}

std::vector<GroupByTransferableItem> GroupByList::chosenEntries() const
{
    QList<QListWidgetItem*> rows = selectedItems();
    if (rows.isEmpty() && currentItem())
        rows.append(currentItem());
    std::vector<GroupByTransferableItem> chosen;
    for (QListWidgetItem* row : rows) {
        const size_t index = row->data(entryIndexRole).toULongLong();
        if (index < m_entries.size())
            chosen.push_back(m_entries[index]);
    }
    return chosen;
}

void GroupByList::keyPressEvent(QKeyEvent* event)
{
    // Every drag of the sheet has its key: Return takes the chosen rows
    // where a drop would (columns: Group By, with Shift the aggregations;
    // an area's entries: the other area), Delete removes them from their
    // area and Alt+Up or Alt+Down moves one within it. Return never
    // reaches the sheet's default button from here.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (modifiers == Qt::NoModifier || (!m_area && modifiers == Qt::ShiftModifier))) {
        const GroupByArea target = m_area ? (*m_area == GroupByArea::groupBy ? GroupByArea::aggregations : GroupByArea::groupBy)
                                          : (modifiers == Qt::ShiftModifier ? GroupByArea::aggregations : GroupByArea::groupBy);
        const int row = currentRow();
        if (const std::vector<GroupByTransferableItem> chosen = chosenEntries(); !chosen.empty())
            m_sheet.transfer(m_source, target, chosen);
        keepCurrentRow(row);
        event->accept();
        return;
    }
    if (m_area && (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace)) {
        const int row = currentRow();
        std::set<std::string> ids;
        for (const GroupByTransferableItem& entry : chosenEntries())
            ids.insert(entry.id);
        if (!ids.empty())
            m_sheet.deleteSelected(*m_area, ids);
        keepCurrentRow(row);
        event->accept();
        return;
    }
    if (m_area && modifiers == Qt::AltModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        if (QListWidgetItem* current = currentItem()) {
            const size_t from = current->data(entryIndexRole).toULongLong();
            const bool up = event->key() == Qt::Key_Up;
            if ((up && from > 0) || (!up && from + 1 < m_entries.size())) {
                const size_t to = up ? from - 1 : from + 1;
                m_sheet.movedWithin(*m_area, from, to);
                keepCurrentRow(int(to));
            }
        }
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void GroupByList::keepCurrentRow(int row)
{
    // The rows were made again: the keyboard stays where it was (or on the
    // last row), so the next key acts on the row the person sees.
    if (count() == 0)
        return;
    setCurrentRow(std::clamp(row, 0, count() - 1));
}

void GroupByList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    // An empty list with the keyboard has no row to show it on.
    paintFocusOfEmptyView(*this);
    if (count() > 0 || m_emptyText.isEmpty())
        return;
    QPainter painter(viewport());
    if (m_area) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
    } else {
        // The column list's own message: the headline font, grey.
        painter.setFont(headlineFont(font()));
        painter.setPen(sheetGray());
    }
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
}

} // namespace vorn
