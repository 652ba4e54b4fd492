/*
 * Defines how an ExportItem takes its optional frame id, and its destructor.
 */
#include "VornTrevani/Export/ExportSheetRequests.h"

#include <utility>

namespace vorn {

ExportItem::ExportItem(std::optional<Uuid> frameId)
    : frameId(std::move(frameId))
{
}

ExportItem::~ExportItem() = default;

} // namespace vorn
