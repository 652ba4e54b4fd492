#include "VornTrevani/TransformSheetsViews/GroupByList.h"

#include "VornTrevani/TransformSheetsViews/GroupBySheet.h"

#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace vorn {

namespace {
constexpr int entryIndexRole = Qt::UserRole + 1;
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
            line->addStretch(1);
            auto* picker = new QComboBox(widget);
            picker->setAccessibleName(tr("Aggregation of %1").arg(name));
            picker->setMaximumWidth(150);
            line->addWidget(picker);
            for (const AggregationType aggregation : GroupBySheetModel::allowedAggregations(entry.schemaItem.type)) {
                picker->addItem(QString::fromUtf8(rawValue(aggregation).data(), qsizetype(rawValue(aggregation).size())),
                    int(aggregation));
                if (aggregation == entry.aggregationType)
                    picker->setCurrentIndex(picker->count() - 1);
            }
            const std::string id = entry.id;
            connect(picker, &QComboBox::activated, this, [this, picker, id](int index) {
                m_sheet.setAggregation(id, AggregationType(picker->itemData(index).toInt()));
            });
            row->setSizeHint(QSize(viewport()->width(), std::max(28, widget->sizeHint().height())));
            setItemWidget(row, widget);
            setTabOrder(before, picker);
            before = picker;
        } else if (m_area == GroupByArea::groupBy) {
            row->setText(name);
            row->setSizeHint(QSize(0, 28));
        } else {
            row->setText(name);
            row->setToolTip(QString::fromStdString(entry.schemaItem.type.description()));
            row->setData(Qt::UserRole + 2, QString::fromStdString(entry.schemaItem.type.description()));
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
    return makeGroupByMimeData(items, m_sheet.dragToken());
}

bool GroupByList::canTake(const QMimeData* data) const
{
    return m_area && data && m_sheet.acceptsDrop(*m_area) && readGroupByMimeData(*data, m_sheet.dragToken());
}

void GroupByList::startDrag(Qt::DropActions)
{
    const QList<QListWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(payload(rows));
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
        items = readGroupByMimeData(*event->mimeData(), m_sheet.dragToken());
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
    if (count() > 0 || m_emptyText.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
}

} // namespace vorn
