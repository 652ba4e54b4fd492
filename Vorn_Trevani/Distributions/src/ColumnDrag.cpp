/*
 * Turns a column drag into a new column order. A pointer position becomes a gap index between the
 * cards, the moved names are lifted out of the order and put back at that gap, and the frame is
 * then reordered and the moved columns selected. Gap indexes count positions in the order before
 * the move, so taking columns out must not shift the target.
 */
#include "VornTrevani/Distributions/ColumnDrag.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Preview/Schema.h>

#include <algorithm>

namespace vorn {

int columnDropIndex(const std::vector<CardSpan>& cards, int x)
{
    for (size_t i = 0; i < cards.size(); ++i)
        if (x < cards[i].left + cards[i].width / 2)
            return int(i);
    return int(cards.size());
}

std::vector<std::string> movedColumnOrder(const std::vector<std::string>& names, const std::set<std::string>& moved,
    int to)
{
    std::vector<std::string> kept;
    std::vector<std::string> carried;
    int insertAt = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // The gap is translated into an index among the columns that stay put. With a, b, c, d,
        // moved {a, c} and gap 3, kept holds just b on reaching d, so the result is b, a, c, d.
        if (int(i) == to)
            insertAt = int(kept.size());
        (moved.contains(names[i]) ? carried : kept).push_back(names[i]);
    }
    if (to >= int(names.size()) || to < 0)
        insertAt = to < 0 ? 0 : int(kept.size());
    kept.insert(kept.begin() + insertAt, carried.begin(), carried.end());
    return kept;
}

std::set<std::string> draggedColumns(const std::set<std::string>& selected, const std::string& dragged)
{
    if (selected.contains(dragged))
        return selected;
    return {dragged};
}

bool dropColumns(DataFrame& frame, const std::set<std::string>& moved, int to, UndoManager* undoManager)
{
    const FrameStatePtr state = frame.state();
    if (!state->schema || moved.empty())
        return false;
    std::vector<std::string> names;
    for (const SchemaItem& item : state->schema->columns)
        names.push_back(item.name);
    // Names the schema does not have are dropped here, so they are neither counted as moved nor
    // selected afterwards.
    std::set<std::string> present;
    for (const std::string& name : moved)
        if (std::find(names.begin(), names.end(), name) != names.end())
            present.insert(name);
    if (present.empty())
        return false;
    const std::vector<std::string> reordered = movedColumnOrder(names, present, to);
    // Dropping columns back where they were ends here, before the undo manager or the selection is
    // touched.
    if (reordered == names)
        return false;
    reorderColumns(frame, reordered, undoManager);
    if (Document* document = frame.document())
        document->updateSelectionManager(
            [&](DocumentSelectionManager& manager) { manager.selectColumns(frame.id(), present); });
    return true;
}

} // namespace vorn
