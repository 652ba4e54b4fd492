/*
 * Lists a document's visible frames so that their dictionaries can be opened from a view. The
 * model keeps only frame ids, in the document's order, and asks the document for names when a view
 * wants them. An itemChange signal rebuilds the list, while itemsChanged only makes views read the
 * names again.
 */
#include "VornTrevani/Dictionary/DictionaryFramesModel.h"

#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

namespace vorn {

DictionaryFramesModel::DictionaryFramesModel(Document& document, QObject* parent)
    : QAbstractListModel(parent)
    , m_document(&document)
{
    connect(&document, &Document::itemChange, this, &DictionaryFramesModel::rebuild);
    connect(&document, &Document::itemsChanged, this, [this] {
        // A rename through the model (not the items manager) is seen here.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
    });
    rebuild();
}

void DictionaryFramesModel::rebuild()
{
    // The reset invalidates the indexes views hold, so a row number kept from before may now mean
    // another frame.
    beginResetModel();
    m_frames.clear();
    // The frames the outline shows: not those a join or union put away, nor
    // the internal ones of the change history.
    if (m_document)
        for (const auto& frame : m_document->frames())
            if (!frame->isHidden() && !frame->isInternal)
                m_frames.push_back(frame->id());
    endResetModel();
}

int DictionaryFramesModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is one of the rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_frames.size());
}

QVariant DictionaryFramesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || !m_document)
        return {};
    const DocumentItemPtr item = m_document->item(m_frames[size_t(index.row())]);
    // An id can outlive its item until the next rebuild; such a row shows nothing.
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(item->name());
    case Qt::AccessibleTextRole:
        return tr("Dictionary of %1").arg(QString::fromStdString(item->name()));
    default:
        return {};
    }
}

// Any row outside the list, such as -1 for no selection, gives nullopt.
std::optional<Uuid> DictionaryFramesModel::frameId(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    return m_frames[size_t(row)];
}

std::optional<int> DictionaryFramesModel::rowOfSelectedTab() const
{
    const DocumentTabBarManager* tabs = m_document ? tabBarManager(*m_document) : nullptr;
    if (!tabs || !tabs->selectedTab() || tabs->selectedTab()->itemType() != framePageKinds::dictionary)
        return std::nullopt;
    // A dictionary tab's id is derived from the frame's id and the kind's name, so the row is
    // found by deriving the id for each frame and comparing. A tab of a frame not listed here
    // matches no row.
    for (size_t row = 0; row < m_frames.size(); ++row)
        if (derivedUuid(m_frames[row], framePageKinds::dictionary.name()) == tabs->selectedTab()->id())
            return int(row);
    return std::nullopt;
}

// Passes no column, so the call opens the dictionary without naming one to reveal. A row outside
// the list does nothing.
void DictionaryFramesModel::openDictionary(int row) const
{
    if (const std::optional<Uuid> id = frameId(row); id && m_document)
        openFrameDictionary(*m_document, *id);
}

} // namespace vorn
