/*
 * Presents a document's used sources as a flat, read-only list and offers two actions on a row:
 * making a frame from its source and removing it from the list. The rows are not cached: counts
 * and values are read from the document's sources manager at each call, so the model's own part is
 * to announce resets. rebind follows the current manager and runs again whenever the document
 * replaces its managers. The row actions check their row against rowCount, which is 0 without a
 * document or a manager.
 */
#include "VornTrevani/Sidebar/UsedSourcesModel.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

namespace vorn {

namespace {

QString kindOf(const AnyFlowSource& source)
{
    // The view need not end in a null character, so its size is passed along with the pointer.
    const std::string_view kind = rawValue(source.flowSourceType());
    return QString::fromUtf8(kind.data(), qsizetype(kind.size()));
}

} // namespace

UsedSourcesModel::UsedSourcesModel(Document& document, QObject* parent)
    : QAbstractListModel(parent)
    , m_document(&document)
{
    connect(&document, &Document::managersReplaced, this, &UsedSourcesModel::rebind);
    rebind();
}

void UsedSourcesModel::rebind()
{
    // Without this, a second rebind to the same manager would leave two connections and reset the
    // model twice for each change.
    QObject::disconnect(m_sourcesConnection);
    beginResetModel();
    if (DocumentSourcesManager* sources = m_document ? m_document->sourcesManager() : nullptr)
        m_sourcesConnection = connect(sources, &DocumentSourcesManager::usedSourcesChanged, this, [this] {
            beginResetModel();
            endResetModel();
        });
    endResetModel();
}

int UsedSourcesModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_document || !m_document->sourcesManager())
        return 0;
    return int(m_document->sourcesManager()->usedSources().size());
}

QVariant UsedSourcesModel::data(const QModelIndex& index, int role) const
{
    // rowCount is 0 when the document is gone, so this check also guards the pointers used below.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const AnyFlowSource& source = m_document->sourcesManager()->usedSources()[size_t(index.row())]->anyFlowSource();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(source.title());
    case Qt::ToolTipRole:
    case DescriptionRole:
        return QString::fromStdString(source.description());
    case Qt::AccessibleTextRole:
        return tr("%1, %2").arg(QString::fromStdString(source.title()), kindOf(source));
    case IconNameRole:
        return frameIconSymbol(source.flowSourceLocation());
    case KindRole:
        return kindOf(source);
    default:
        return {};
    }
}

void UsedSourcesModel::createFrame(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Document* document = m_document.data();
    // Held by value, so it does not depend on the used sources list while the calls below change
    // the document.
    const AnyFlowSource source = document->sourcesManager()->usedSources()[size_t(row)]->anyFlowSource();
    const std::shared_ptr<DataFrame> frame = document->itemsManager()->createFrame(source);
    if (!frame)
        return;
    document->itemsManager()->addItem({frame}, true);
    DocumentTabBarManager* tabs = tabBarManager(*document);
    if (!tabs || !tabs->selectedTab())
        return;
    // The tab opens in a later turn of the main thread. The document may be gone by then, hence
    // the guard, while the captured shared pointer keeps the frame alive.
    QPointer<Document> guard(document);
    postToMain(document, [guard, frame] {
        if (DocumentTabBarManager* later = guard ? tabBarManager(*guard) : nullptr)
            later->openTab(DocumentTabBarItem::frame(*frame), false);
    });
}

void UsedSourcesModel::removeFromList(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_document->sourcesManager()->removeUsedSources(std::set<Uuid>{m_document->sourcesManager()->usedSources()[size_t(row)]->id()});
}

} // namespace vorn
