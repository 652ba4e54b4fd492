/*
 * Stores a checkpoint for the one selected frame, and tells the menu whether there is a frame to
 * act on.
 */
#include "VornTrevani/DocumentActions/FrameCommands.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Pipeline/FramePipeline.h"

namespace vorn {

bool createCheckpointForSelection(Document& document)
{
    const std::set<Uuid> selected = document.selectionManager().selectedItemIds();
    if (selected.size() != 1)
        return false;
    // Null covers both an item that is not a frame and no item at all.
    const auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(*selected.begin()));
    if (!frame)
        return false;
    FramePipeline::createCheckpoint(*frame);
    return true;
}

bool canCreateCheckpoint(const Document& document)
{
    return !frameMenuTargets(document).empty();
}

} // namespace vorn
