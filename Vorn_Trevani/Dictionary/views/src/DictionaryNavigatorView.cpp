/*
 * Keeps a list of data dictionaries and the document's selected tab in step, both ways. A row
 * chosen in the list goes to the model's openDictionary; a tab change or a model reset comes back
 * through followSelectedTab, which moves the selection with m_following set, so that the selection
 * handler opens nothing in return. bindTabs runs again when the document's managers are replaced,
 * as its connection belongs to one manager object.
 */
#include "VornTrevani/DictionaryViews/DictionaryNavigatorView.h"

#include "VornTrevani/Dictionary/DictionaryFramesModel.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/SystemQColors.h"

#include <QStyledItemDelegate>

namespace vorn {

namespace {

// A row: the dataset symbol in purple, 16 px, then the frame's name in 13 px.
class NavigatorRowDelegate final : public QStyledItemDelegate {
public:
    explicit NavigatorRowDelegate(QObject* parent)
        : QStyledItemDelegate(parent)
        , m_icon(symbolIcon(QStringLiteral("d.square.fill"), paintColor(systemColors::purple), QSize(16, 16)))
    {
        // Purple on a selected row too (the style would tint it otherwise).
        m_icon.addPixmap(m_icon.pixmap(QSize(16, 16)), QIcon::Selected);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the option from the model's roles, so it runs first; run last, it could
        // overwrite the font and icon set below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setPixelSize(13);
        option->icon = m_icon;
        option->decorationSize = QSize(16, 16);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->textElideMode = Qt::ElideRight;
    }

private:
    QIcon m_icon;
};

} // namespace

DictionaryNavigatorView::DictionaryNavigatorView(Document& document, QWidget* parent)
    : QListView(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("DictionaryNavigator"));
    setAccessibleName(tr("Data dictionaries"));
    m_model = new DictionaryFramesModel(document, this);
    // The view gets its selection model here, so this has to come before the connection to
    // selectionModel() below.
    setModel(m_model);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setSpacing(1);
    setItemDelegate(new NavigatorRowDelegate(this));
    setIconSize(QSize(16, 16));
    // The list starts 8 px below the section's top; its scroller floats.
    setViewportMargins(0, 8, 0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new OverlayScroller(*this);
    // A row chosen opens its dictionary; only the current row's moving, as
    // the list takes the focus, opens nothing.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList chosen = selectionModel()->selectedRows();
        if (!m_following && chosen.size() == 1)
            m_model->openDictionary(chosen.front().row());
    });
    // A click on the row already selected changes no selection, so this handler is what opens its
    // dictionary again.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            m_model->openDictionary(index.row());
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DictionaryNavigatorView::followSelectedTab);
    connect(&document, &Document::managersReplaced, this, &DictionaryNavigatorView::bindTabs);
    bindTabs();
}

void DictionaryNavigatorView::bindTabs()
{
    // The earlier connection goes first; left in place with the same manager, it would run
    // followSelectedTab twice for one change.
    disconnect(m_tabsConnection);
    if (DocumentTabBarManager* tabs = m_document ? tabBarManager(*m_document) : nullptr)
        m_tabsConnection = connect(tabs, &DocumentTabBarManager::selectedTabChanged, this,
            &DictionaryNavigatorView::followSelectedTab);
    followSelectedTab();
}

void DictionaryNavigatorView::followSelectedTab()
{
    // setCurrentIndex emits selectionChanged before it returns, so the flag has to be set around
    // it. The old value is put back rather than false, which keeps a nested call from clearing the
    // flag early.
    const bool was = std::exchange(m_following, true);
    if (const std::optional<int> row = m_model->rowOfSelectedTab())
        setCurrentIndex(m_model->index(*row));
    else
        clearSelection();
    m_following = was;
}

} // namespace vorn
