#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>

namespace vorn {

ChoiceDelegate::ChoiceDelegate(int choicesRole, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_choicesRole(choicesRole)
{
}

bool ChoiceDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Tab leaves a pop-up for the next control, as everywhere: the item
    // delegate's own handling would keep it in the table's cells.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* popUp = new QComboBox(parent);
    useSmallFont(*popUp);
    popUp->addItems(index.data(m_choicesRole).toStringList());
    popUp->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString() + QStringLiteral(": ")
        + index.siblingAtColumn(0).data().toString());
    // A choice is written the moment it is made.
    connect(popUp, &QComboBox::activated, this, [this, popUp] {
        auto* self = const_cast<ChoiceDelegate*>(this);
        emit self->commitData(popUp);
    });
    return popUp;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* popUp = static_cast<QComboBox*>(editor);
    const QString current = index.data(Qt::EditRole).toString();
    const QStringList choices = index.data(m_choicesRole).toStringList();
    if (popUp->count() != choices.size()) {
        popUp->clear();
        popUp->addItems(choices);
    }
    popUp->setCurrentIndex(current.isEmpty() ? -1 : popUp->findText(current));
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* popUp = static_cast<QComboBox*>(editor);
    if (popUp->currentIndex() >= 0)
        model->setData(index, popUp->currentText(), Qt::EditRole);
}

void ChoiceDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The first column names the row; past it, a cell without a pop-up is a note.
    if (index.column() == 0 || index.flags().testFlag(Qt::ItemIsEditable))
        return;
    option->font = smallFont(option->font);
    option->fontMetrics = QFontMetrics(option->font);
    option->palette.setColor(QPalette::Text, secondaryText(option->palette));
}

void ChoiceDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect.adjusted(2, 2, -2, -2));
}

ChoiceTableView::ChoiceTableView(QAbstractItemModel& model, int choicesRole, const QList<int>& columnWidths, QWidget* parent)
    : QTableView(parent)
{
    setModel(&model);
    setItemDelegate(new ChoiceDelegate(choicesRole, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The pop-ups take the keyboard, one after the other in reading order;
    // the table around them chooses nothing, and Tab leaves it after the last.
    setFocusPolicy(Qt::NoFocus);
    setTabKeyNavigation(false);
    setAlternatingRowColors(false);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(28);
    horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < columnWidths.size(); ++column)
        setColumnWidth(column, columnWidths[column]);
    horizontalHeader()->setStretchLastSection(true);
    connect(&model, &QAbstractItemModel::modelReset, this, &ChoiceTableView::openEditors);
    openEditors();
}

void ChoiceTableView::openEditors()
{
    for (int row = 0; row < model()->rowCount(); ++row)
        for (int column = 0; column < model()->columnCount(); ++column) {
            const QModelIndex index = model()->index(row, column);
            if (model()->flags(index).testFlag(Qt::ItemIsEditable))
                openPersistentEditor(index);
        }
    // Made after the controls that follow the table: put back in its place.
    QWidget* previous = this;
    for (int row = 0; row < model()->rowCount(); ++row)
        for (int column = 0; column < model()->columnCount(); ++column)
            if (QWidget* editor = indexWidget(model()->index(row, column))) {
                QWidget::setTabOrder(previous, editor);
                previous = editor;
            }
}

QComboBox* ChoiceTableView::popUp(int row, int column) const
{
    return qobject_cast<QComboBox*>(indexWidget(model()->index(row, column)));
}

} // namespace vorn
