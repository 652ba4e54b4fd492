/*
 * Tracks what is selected in a document as one variant value, so choosing canvas items, preview
 * values, columns or distribution values replaces whatever was selected before. Column and
 * distribution choices are also remembered per frame, or per frame and column, and outlive that
 * replacement. Only the canvas selection posts a notification from here. The JSON form carries the
 * current selection but neither of the remembered maps.
 */
#include "VornTrevani/Document/DocumentSelectionManager.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <QStringList>

namespace vorn {

Document* DocumentSelectionManager::document() const
{
    return static_cast<Document*>(m_document.data());
}

void DocumentSelectionManager::setDocument(Document* document)
{
    m_document = document;
}

// A selection inside a frame counts as that frame being selected, so callers get its id as a set
// of one. Without canvas items or a frame the set is empty.
std::set<Uuid> DocumentSelectionManager::selectedItemIds() const
{
    if (const auto* items = std::get_if<CanvasItemsSelection>(&selection))
        return items->ids;
    if (const Uuid* frameId = selectionFrameId(selection))
        return {*frameId};
    return {};
}

// The selection is stored before the post, so an observer that reads it back sees the new one.
// Selecting the same ids again posts again.
void DocumentSelectionManager::select(const std::set<Uuid>& ids)
{
    selection = CanvasItemsSelection{ids};
    QStringList strings;
    for (const Uuid& id : ids)
        strings.append(QString::fromStdString(id.toString()));
    NotificationCenter::shared().post(NotificationNames::selectedFramesChanged(), document(),
        QVariantMap{{NotificationKeys::selectedFrameIds(), strings}});
}

// A nullopt keeps the current indexes, while an empty IndexSet clears them. With rows {2}
// selected, passing columns {1} and no rows gives columns {1}, rows {2}.
void DocumentSelectionManager::selectPreviewValues(const Uuid& frameId, const std::optional<IndexSet>& columnIndexes,
    const std::optional<IndexSet>& rowIndexes)
{
    const auto* current = std::get_if<PreviewValuesSelection>(&selection);
    // Built apart from the variant because current points into it; assigning first would destroy
    // the indexes still to be copied.
    PreviewValuesSelection next;
    next.frameId = frameId;
    next.columnIndexes = columnIndexes ? *columnIndexes : current ? current->columnIndexes : IndexSet();
    next.rowIndexes = rowIndexes ? *rowIndexes : current ? current->rowIndexes : IndexSet();
    selection = std::move(next);
}

void DocumentSelectionManager::selectColumns(const Uuid& frameId, std::set<std::string> columns)
{
    // The remembered copy must be made first, since the next line moves the set away.
    lastColumnsSelectionByFrame[frameId] = columns;
    selection = ColumnsSelection{frameId, std::move(columns)};
}

void DocumentSelectionManager::selectDistributionValues(const Uuid& frameId, const std::string& column, IndexSet indexes)
{
    lastDistributionValuesSelection[distributionKey(frameId, column)] = indexes;
    selection = DistributionValuesSelection{frameId, column, std::move(indexes)};
}

// Selected means the frame itself is picked on the canvas; SomeDataSelected means the selection
// lies inside it.
DataFrameSelectionType DocumentSelectionManager::selectionType(const Uuid& frameId) const
{
    if (const auto* items = std::get_if<CanvasItemsSelection>(&selection))
        return items->ids.count(frameId) ? DataFrameSelectionType::Selected : DataFrameSelectionType::NoSelected;
    if (const Uuid* selected = selectionFrameId(selection))
        return *selected == frameId ? DataFrameSelectionType::SomeDataSelected : DataFrameSelectionType::NoSelected;
    return DataFrameSelectionType::NoSelected;
}

bool operator==(const DocumentSelectionManager& a, const DocumentSelectionManager& b)
{
    return a.m_document.data() == b.m_document.data() && a.selection == b.selection
        && a.lastColumnsSelectionByFrame == b.lastColumnsSelectionByFrame
        && a.lastDistributionValuesSelection == b.lastDistributionValuesSelection;
}

Json DocumentSelectionManager::toJson() const
{
    Json out = Json::object();
    out["selection"] = selectionToJson(selection);
    return out;
}

// Reading is lenient: a non-object, a missing key or a selection that does not decode leaves
// nothing selected, so a bad selection does not stop a project from loading.
DocumentSelectionManager DocumentSelectionManager::fromJson(const Json& value)
{
    DocumentSelectionManager manager;
    if (!value.is_object())
        return manager;
    const auto it = value.find("selection");
    if (it == value.end())
        return manager;
    try {
        manager.selection = selectionFromJson(*it);
    } catch (const DecodingError&) {
        manager.selection = UnsetSelection{};
    } catch (const Json::exception&) {
        manager.selection = UnsetSelection{};
    }
    return manager;
}

// No separator is needed, because UUID text has a fixed length and the column name starts at a
// known offset.
std::string DocumentSelectionManager::distributionKey(const Uuid& frameId, const std::string& column)
{
    return frameId.toString() + column;
}

} // namespace vorn
