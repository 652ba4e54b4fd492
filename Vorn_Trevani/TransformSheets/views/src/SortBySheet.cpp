/*
 * Builds the sheet that edits a frame's sort levels and applies them. The constructor loads a
 * model and lays out the list; after that the model is the one source of truth. Adding, removing,
 * dragging or pressing a key changes the model first, then rebuild() makes the rows anew from it,
 * while the two combo boxes of a row write straight into the model. Without a model the sheet
 * shows only its unavailable face, and neither the list nor its connections are made.
 */
#include "VornTrevani/TransformSheetsViews/SortBySheet.h"

#include "SheetLayout.h"

#include "VornTrevani/Document/Document.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {
constexpr int levelIdRole = Qt::UserRole + 1;
} // namespace

// loadSortBySheet reads m_item because the parameter has been moved from by then. Members are
// initialised in the order the class declares them, so m_item has to be declared before m_model.
SortBySheet::SortBySheet(Document& document, SortByItem item, QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
    , m_item(std::move(item))
    , m_model(loadSortBySheet(document, m_item))
{
    setWindowTitle(tr("Sort By"));
    setObjectName(QStringLiteral("SortBySheet"));
    if (!m_model) {
        showSheetUnavailable(*this, tr("Add levels to sort By"));
        return;
    }
    // As wide as the levels need, from 800 to 1500; 320 high.
    setMinimumWidth(800);
    setMaximumWidth(1500);
    setFixedHeight(320);
    resize(800, 320);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(sheetHeading(tr("Add levels to sort By"), this));
    m_list = new QListWidget(this);
    m_list->setAccessibleName(tr("Sort levels"));
    m_list->setAccessibleDescription(
        tr("Drag a level to reorder it, or press Alt+Up and Alt+Down to move it; Delete removes the selected levels."));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    // The filter sees a key before the list does, so eventFilter() can take Delete and Alt+arrows
    // from the list's own key handling.
    m_list->installEventFilter(this);
    QWidget* box = roundedListBox(*m_list, this);
    box->setFixedHeight(200);
    layout->addWidget(box);
    auto* levelButtons = new QHBoxLayout;
    m_add = new SquareButton(QStringLiteral("+"), this);
    m_add->setAccessibleName(tr("Add level"));
    m_remove = new SquareButton(QStringLiteral("-"), this);
    m_remove->setAccessibleName(tr("Remove selected levels"));
    levelButtons->addWidget(m_add);
    levelButtons->addWidget(m_remove);
    levelButtons->addStretch();
    layout->addLayout(levelButtons);
    m_sort = addSheetButtons(*layout, *this, tr("Sort"));
    // The content sits in the middle of the sheet's height.
    layout->addStretch(1);

    connect(m_add, &QPushButton::clicked, this, [this] {
        m_model->addLevel();
        rebuild();
    });
    connect(m_remove, &QPushButton::clicked, this, &SortBySheet::removeSelected);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SortBySheet::updateButtons);
    // A row dragged to a new place: read the new order once the move is done.
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
        [this] { QTimer::singleShot(0, this, &SortBySheet::readMovedRows); });
    connect(m_sort, &QPushButton::clicked, this, [this] {
        // The sheet closes in either case, but the frame is touched only while the document is
        // there and the levels can be sorted.
        if (m_document && m_model->canSort())
            applySortBySheet(*m_document, m_item, *m_model);
        accept();
    });
    // Comes last because rebuild() ends in updateButtons(), which needs both m_remove and m_sort.
    rebuild();
}

void SortBySheet::rebuild()
{
    // Read before clear() sets it to 0. The glide below needs a changed count that is now above 3:
    // going from 3 to 4 levels glides, from 4 to 3 or a mere reorder does not.
    const int countBefore = m_list->count();
    m_list->clear();
    const auto& levels = m_model->levels();
    for (size_t i = 0; i < levels.size(); ++i) {
        auto* row = new QListWidgetItem(m_list);
        // The id travels with the row through a drag, so readMovedRows() can tell which level sits
        // where.
        row->setData(levelIdRole, QString::fromStdString(levels[i].id.toString()));
        row->setData(Qt::AccessibleTextRole, SortBySheetModel::levelLabel(i));
        auto* widget = new QWidget(m_list);
        auto* line = new QHBoxLayout(widget);
        line->setContentsMargins(6, 2, 6, 2);
        auto* label = new QLabel(SortBySheetModel::levelLabel(i), widget);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        line->addWidget(label);
        line->addStretch();
        auto* column = new QComboBox(widget);
        column->setAccessibleName(tr("Column of level %1").arg(i + 1));
        column->setMaximumWidth(250);
        for (const std::string& name : m_model->columns())
            column->addItem(QString::fromStdString(name));
        column->setCurrentText(QString::fromStdString(levels[i].column));
        auto* order = new QComboBox(widget);
        order->setAccessibleName(tr("Order of level %1").arg(i + 1));
        order->setMaximumWidth(250);
        order->addItem(tr("Ascending"));
        order->addItem(tr("Descending"));
        order->setCurrentIndex(levels[i].order == SortOrder::forward ? 0 : 1);
        line->addWidget(column);
        line->addWidget(order);
        // Connected only after both boxes are filled: the first addItem() makes its entry current,
        // and would otherwise overwrite the level's column with the first one. The captured i
        // stays right because each change to the number or order of levels is followed by
        // rebuild().
        connect(column, &QComboBox::currentTextChanged, this,
            [this, i](const QString& text) { m_model->setColumn(i, text.toStdString()); });
        connect(order, &QComboBox::currentIndexChanged, this,
            [this, i](int index) { m_model->setOrder(i, index == 0 ? SortOrder::forward : SortOrder::reverse); });
        // The list does not size a row from its item widget. A widget 28 high gets a row of 32,
        // one 40 high a row of 40.
        row->setSizeHint(QSize(widget->sizeHint().width(), std::max(32, widget->sizeHint().height())));
        m_list->setItemWidget(row, widget);
    }
    // A longer list than shows at once follows the level that came or went.
    if (m_list->count() != countBefore && m_list->count() > 3)
        scrollToEndAnimated(*m_list);
    updateButtons();
}

void SortBySheet::removeSelected()
{
    std::set<Uuid> ids;
    for (QListWidgetItem* row : m_list->selectedItems())
        if (const auto id = Uuid::fromString(row->data(levelIdRole).toString().toStdString()))
            ids.insert(*id);
    if (ids.empty())
        return;
    m_model->removeLevels(ids);
    rebuild();
}

// Places before `to` are already final, so each search starts at `to`. With levels A, B, C and
// rows C, A, B, C is found at 2 and moved to 0, and A is then sought from 1. The scan stops right
// after a move, as the levels have changed under it.
void SortBySheet::readMovedRows()
{
    // The list holds the levels in their new order; the model follows it.
    std::vector<Uuid> order;
    for (int i = 0; i < m_list->count(); ++i)
        if (const auto id = Uuid::fromString(m_list->item(i)->data(levelIdRole).toString().toStdString()))
            order.push_back(*id);
    for (size_t to = 0; to < order.size(); ++to) {
        const auto& levels = m_model->levels();
        for (size_t from = to; from < levels.size(); ++from)
            if (levels[from].id == order[to]) {
                m_model->moveLevel(from, to);
                break;
            }
    }
    rebuild();
}

void SortBySheet::moveCurrentLevel(int by)
{
    const int from = m_list->currentRow();
    const int to = from + by;
    // With no current row `from` is -1, and one step down would give the valid target 0, so `from`
    // needs its own test.
    if (from < 0 || to < 0 || to >= m_list->count())
        return;
    m_model->moveLevel(size_t(from), size_t(to));
    rebuild();
    // rebuild() dropped the current row; setting it again lets a repeated Alt+Up carry the same
    // level further.
    m_list->setCurrentRow(to);
}

void SortBySheet::updateButtons()
{
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
    m_sort->setEnabled(m_model->canSort());
}

bool SortBySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Delete) || key->key() == Qt::Key_Backspace) {
            removeSelected();
            return true;
        }
        // The drag's key: the current level moves one place, and the
        // keyboard goes with it.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // The keypad flag is masked out above because arrow keys carry it on macOS. The comparison
        // is exact, so Alt+Shift+Up still goes to the list.
        if (modifiers == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            moveCurrentLevel(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vorn
