/*
 * Shows a searchable list of columns whose state lives in GoToColumnSheetModel, not in the
 * widgets. Typing, the arrow keys and clicks all write to the model; its selectionChanged and
 * modelReset signals then bring the list view into line through showSelection(). Return takes the
 * selected value from the model and hands it to the callback chosen in the constructor. The
 * columns are collected once, when the sheet is built, so later changes to the document do not
 * reach the list.
 */
#include "VornTrevani/SidebarViews/GoToColumnSheet.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/DocumentActions/ItemTabs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The column's name at the leading edge, its frame's name, smaller and
// secondary, at the trailing edge; no separators between rows.
class ColumnRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Has the style draw the row without its text, for the background and the selection, and then
    // draws the two names itself. The frame's name is measured first, and the column's name gets
    // what is left.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // With the text left in, the style would draw the column's name a second time beneath the
        // one drawn below.
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

        const bool selected = option.state & QStyle::State_Selected;
        const QRect area = option.rect.adjusted(8, 0, -8, 0);
        QFont frameFont = option.font;
        frameFont.setPixelSize(11);
        const QString frameName = index.data(GoToColumnSheetModel::FrameNameRole).toString();
        const QFontMetrics frameMetrics(frameFont);
        const int natural = textWidth(frameFont, frameName);
        // The frame's name gets at most half the row. In a row 450 wide the area is 434: a frame
        // name of 80 leaves 434 - 80 - 12 = 342 for the column, while one of 300 is cut to 217 and
        // leaves 205.
        const int frameWidth = std::min(natural, area.width() / 2);
        painter->save();
        painter->setFont(frameFont);
        // The Normal group is named outright, so the text keeps its colour when the window is not
        // the active one.
        painter->setPen(option.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(QRect(area.right() - frameWidth, area.top(), frameWidth, area.height()),
            Qt::AlignVCenter | Qt::AlignRight, frameMetrics.elidedText(frameName, Qt::ElideMiddle, frameWidth));
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        const int nameWidth = std::max(0, area.width() - frameWidth - 12);
        painter->drawText(QRect(area.left(), area.top(), nameWidth, area.height()), Qt::AlignVCenter | Qt::AlignLeft,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, nameWidth));
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // At least 4 pixels above and below the line: a font 16 high gives a row of 24 or more.
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
        return size;
    }
};

// Lightness runs from 0 to 255, so the lower half counts as dark; the search row is then black,
// otherwise white.
bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

GoToColumnSheet::GoToColumnSheet(Document& document, QWidget* parent, std::function<void(const ColumnListItem&)> onOpenColumn)
    : QDialog(parent)
    , m_document(&document)
    , m_onOpenColumn(std::move(onOpenColumn))
{
    setObjectName(QStringLiteral("GoToColumnSheet"));
    setWindowTitle(tr("Go to Column"));
    setFixedSize(450, 180);
    if (!m_onOpenColumn) {
        // Captures the weak document pointer and not the sheet, so the callback can tell when the
        // document has gone.
        m_onOpenColumn = [document = m_document](const ColumnListItem& item) {
            if (!document)
                return;
            // The list may be older than the document's present state: a frame that can no longer
            // be found opens no tab.
            if (DocumentItemPtr frame = document->item(item.frameId))
                openItemsInTabs(*document, {frame}, false);
            // The tab's table takes the request once it shows.
            QTimer::singleShot(0, [frameId = item.frameId, name = item.name] { postGoToColumn(frameId, name); });
        };
    }
    m_model = new GoToColumnSheetModel(columnListItems(document), this);

    auto* searchRow = new QWidget(this);
    searchRow->setObjectName(QStringLiteral("GoToColumnSearchRow"));
    searchRow->setAutoFillBackground(true);
    QPalette rowPalette = searchRow->palette();
    rowPalette.setColor(QPalette::Window, isDark(palette()) ? Qt::black : Qt::white);
    searchRow->setPalette(rowPalette);
    m_field = new QLineEdit(searchRow);
    m_field->setObjectName(QStringLiteral("GoToColumnField"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(tr("Go to Column"));
    m_field->setAccessibleName(tr("Go to Column"));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    QFont titleFont = m_field->font();
    titleFont.setPixelSize(15);
    m_field->setFont(titleFont);
    // The filter sees the arrow keys before the field handles them, which lets them move the
    // list's selection while the field keeps the focus.
    m_field->installEventFilter(this);
    auto* rowLayout = new QHBoxLayout(searchRow);
    rowLayout->setContentsMargins(20, 15, 20, 7);
    rowLayout->addWidget(m_field);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("GoToColumnList"));
    m_list->setAccessibleName(tr("Columns"));
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate, so the list is made its parent.
    m_list->setItemDelegate(new ColumnRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->viewport()->setAutoFillBackground(false);
    // The field keeps the keyboard; the list follows its arrows.
    m_list->setFocusPolicy(Qt::ClickFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(searchRow);
    layout->addWidget(new HorizontalDivider(this));
    layout->addWidget(m_list, 1);

    connect(m_field, &QLineEdit::textChanged, m_model, &GoToColumnSheetModel::setSearchText);
    // The dialog has no push button that Return could press, so the key does no more than this and
    // the sheet stays open.
    connect(m_field, &QLineEdit::returnPressed, this, &GoToColumnSheet::openSelected);
    connect(m_model, &GoToColumnSheetModel::selectionChanged, this, &GoToColumnSheet::showSelection);
    // Carries a click over to the model. The comparison ends the circle: showSelection() sets the
    // current row, which arrives here, finds the model already on that row and stops. An invalid
    // index is passed over, so a view without a current row does not clear the model's choice.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && m_model->selectedRow() != current.row())
            m_model->setSelectedRow(current.row());
    });
    // A reset drops the view's selection: the model's selection is shown again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &GoToColumnSheet::showSelection);
    // The model was made before these connections, so the selection it starts with is shown by
    // hand.
    showSelection();
}

void GoToColumnSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The text is given to the model on each showing, so the list agrees with whatever the field
    // still holds.
    m_model->setSearchText(m_field->text());
    // Put off until the event loop runs again, after the showing is done. The field is the timer's
    // context, so the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

void GoToColumnSheet::showSelection()
{
    const std::optional<int> row = m_model->selectedRow();
    if (!row) {
        // Happens when no row is selected, for instance with an empty list; there is then nothing
        // to scroll to.
        m_list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(*row);
    if (m_list->currentIndex() != index)
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // Runs even when the row was current already, as it may have been scrolled out of view.
    m_list->scrollTo(index);
}

void GoToColumnSheet::openSelected()
{
    // With no selected row there is no value, and Return does nothing.
    if (const std::optional<ColumnListItem> item = m_model->selectedValue(); item && m_onOpenColumn)
        m_onOpenColumn(*item);
}

bool GoToColumnSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int count = m_model->rowCount();
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && count > 0) {
            const int current = m_model->selectedRow().value_or(-1);
            // Stops at both ends without wrapping: with 5 rows, Down on row 4 stays at 4. With no
            // selection the start is -1, so Down gives 0 and Up gives max(0, -2) = 0, the first
            // row either way. The count must be above zero, or Down would yield -1.
            const int next = key->key() == Qt::Key_Up ? std::max(0, current - 1) : std::min(count - 1, current + 1);
            m_model->setSelectedRow(next);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QDialog* makeGoToColumnSheet(const GoToColumnSheetItem&, Document& document, QWidget* window)
{
    // Passes no callback, so the sheet uses its default way of opening a column.
    return new GoToColumnSheet(document, window);
}

} // namespace vorn
