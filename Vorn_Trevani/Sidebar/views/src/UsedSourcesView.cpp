#include "VornTrevani/SidebarViews/UsedSourcesView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Sidebar/UsedSourcesModel.h"

#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

namespace vorn {

namespace {

// The row's symbol in the text colour, and its description as tooltip.
class UsedSourceDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString symbol = index.data(UsedSourcesModel::IconNameRole).toString();
        if (symbol.isEmpty())
            return;
        const bool selected = option->state & QStyle::State_Selected;
        option->icon = symbolIcon(symbol, option->palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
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
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { createFrame(index.row()); });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (QMenu* menu = makeContextMenu(position)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(viewport()->mapToGlobal(position));
        }
    });
}

QMenu* UsedSourcesView::makeContextMenu(const QPoint& position)
{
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

void UsedSourcesView::createFrame(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_model->createFrame(row);
    emit frameCreated();
}

void UsedSourcesView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        createFrame(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace vorn
