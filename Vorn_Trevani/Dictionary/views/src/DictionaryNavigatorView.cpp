#include "VornTrevani/DictionaryViews/DictionaryNavigatorView.h"

#include "VornTrevani/Dictionary/DictionaryFramesModel.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"


namespace vorn {

DictionaryNavigatorView::DictionaryNavigatorView(Document& document, QWidget* parent)
    : QListView(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("DictionaryNavigator"));
    setAccessibleName(tr("Data dictionaries"));
    m_model = new DictionaryFramesModel(document, this);
    setModel(m_model);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setSpacing(1);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!m_following && current.isValid())
            m_model->openDictionary(current.row());
    });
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
    disconnect(m_tabsConnection);
    if (DocumentTabBarManager* tabs = m_document ? tabBarManager(*m_document) : nullptr)
        m_tabsConnection = connect(tabs, &DocumentTabBarManager::selectedTabChanged, this,
            &DictionaryNavigatorView::followSelectedTab);
    followSelectedTab();
}

void DictionaryNavigatorView::followSelectedTab()
{
    const bool was = std::exchange(m_following, true);
    if (const std::optional<int> row = m_model->rowOfSelectedTab())
        setCurrentIndex(m_model->index(*row));
    else
        clearSelection();
    m_following = was;
}

} // namespace vorn
