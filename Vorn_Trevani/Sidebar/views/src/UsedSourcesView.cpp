/*
 * Lists the used sources, each row with an information button that is painted by the delegate
 * rather than being a widget. Painting, the click test and the popover's place all rest on
 * infoButtonRect, so they agree on where the button is. Double-click, Return and the context menu
 * all lead to createFrame, while a click on the button or Space leads to showInfo.
 */
#include "VornTrevani/SidebarViews/UsedSourcesView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Sidebar/UsedSourcesModel.h"

#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

constexpr int infoSide = 16;
constexpr int infoMargin = 4;

// The row's symbol in the text colour, its title cut before the
// information button, the button at the end, and its description as tooltip.
class UsedSourceDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shortened = option;
        // Only the copy is narrowed, so the base class cuts the title there while the button is
        // placed from the full row. In a row spanning x 0 to 199 the button starts at 180 and the
        // title area ends at 176.
        shortened.rect.setRight(UsedSourcesView::infoButtonRect(option.rect).left() - infoMargin);
        // The row's selection spans the button too.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        QStyledItemDelegate::paint(painter, shortened, index);
        const bool selected = option.state & QStyle::State_Selected;
        drawSymbol(*painter, QStringLiteral("info.circle"), UsedSourcesView::infoButtonRect(option.rect),
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    }

protected:
    // The base paint calls this on its own copy of the option, which is how the symbol reaches the
    // row. A row without a symbol name keeps what the base class set.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString symbol = index.data(UsedSourcesModel::IconNameRole).toString();
        if (symbol.isEmpty())
            return;
        const bool selected = option->state & QStyle::State_Selected;
        option->icon = symbolIcon(symbol, option->palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The style draws an icon only when this flag is set, and the base class sets it only for
        // a model's own decoration.
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(16, 16);
    }
};

} // namespace

UsedSourcesView::UsedSourcesView(UsedSourcesModel& model, QWidget* parent)
    : QListView(parent)
    , m_model(&model)
{
    setObjectName(QStringLiteral("UsedSources"));
    setAccessibleName(tr("Used sources"));
    setModel(&model);
    setItemDelegate(new UsedSourceDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal is for double-clicks alone: Return and the menu create a frame without it.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (createFrame(index.row()))
            emit frameCreatedByDoubleClick();
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (QMenu* menu = makeContextMenu(position)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(viewport()->mapToGlobal(position));
        }
    });
}

// Takes and returns viewport coordinates. QRect's right() is the last pixel inside, hence the + 1:
// for a row 200 wide and 24 high at the origin, x is 199 - 4 - 16 + 1 = 180 and y is 11 - 8 = 3,
// leaving 4 pixels free at the right.
QRect UsedSourcesView::infoButtonRect(const QRect& row)
{
    return {row.right() - infoMargin - infoSide + 1, row.center().y() - infoSide / 2, infoSide, infoSide};
}

QFrame* UsedSourcesView::showInfo(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    // One popover at a time: the earlier one goes before the next is built.
    if (m_info)
        m_info->close();
    const QModelIndex index = m_model->index(row);
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setObjectName(QStringLiteral("UsedSourceInfo"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    popover->setAccessibleName(tr("About %1").arg(index.data().toString()));
    auto* kind = new QLabel(index.data(UsedSourcesModel::KindRole).toString(), popover);
    QFont headline = kind->font();
    headline.setPixelSize(13);
    headline.setWeight(QFont::DemiBold);
    kind->setFont(headline);
    auto* description = new QLabel(index.data(UsedSourcesModel::DescriptionRole).toString(), popover);
    description->setObjectName(QStringLiteral("UsedSourceDescription"));
    QFont code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    code.setPixelSize(11);
    description->setFont(code);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // One line as long as it fits; a longer description wraps within 360 px.
    description->setMinimumWidth(std::min(360, QFontMetrics(code).horizontalAdvance(description->text()) + 2));
    // Text 200 px wide gets a minimum of 202; text 500 px wide has both limits at 360 and so
    // wraps.
    description->setMaximumWidth(360);
    auto* column = new QVBoxLayout(popover);
    column->addWidget(kind);
    column->addWidget(description);
    // The size must be settled before the move, which uses the width to centre the popover under
    // the button. With the button at x 180 to 195 and a popover 200 wide, its left edge falls at
    // 187 - 100 = 87 in the viewport.
    popover->adjustSize();
    const QRect button = infoButtonRect(visualRect(index));
    popover->move(viewport()->mapToGlobal(QPoint(button.center().x() - popover->width() / 2, button.bottom() + 2)));
    popover->show();
    m_info = popover;
    return popover;
}

QMenu* UsedSourcesView::makeContextMenu(const QPoint& position)
{
    // Off the rows indexAt gives an invalid index, whose row is -1, so no menu is made there.
    const int row = indexAt(position).row();
    if (row < 0)
        return nullptr;
    auto* menu = new QMenu(this);
    connect(menu->addAction(tr("Create new Frame")), &QAction::triggered, this, [this, row] { createFrame(row); });
    connect(menu->addAction(tr("Remove from list")), &QAction::triggered, this, [this, row] {
        m_model->removeFromList(row);
    });
    return menu;
}

// The result tells whether the row was in range, not what the model did with it.
bool UsedSourcesView::createFrame(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    m_model->createFrame(row);
    return true;
}

void UsedSourcesView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only a left release on the button is taken here; every other release goes to the base class,
    // which needs it to finish its own click handling.
    if (event->button() == Qt::LeftButton && index.isValid()
        && infoButtonRect(visualRect(index)).contains(event->position().toPoint())) {
        showInfo(index.row());
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void UsedSourcesView::keyPressEvent(QKeyEvent* event)
{
    // Space counts only without modifiers, so combinations such as Ctrl+Space keep their list
    // behaviour. Return and Enter are not tested for modifiers, as the keypad's Enter carries one
    // of its own. With no current row all of them go to the base class.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        showInfo(currentIndex().row());
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        createFrame(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace vorn
