/*
 * Reads a schema item's original type name from its stored type.
 */
#include "CVornCore/Preview/CSchema.h"

namespace cvorn {

std::string CSchemaItem::originalTypeName() const { return original_type.text(); }

} // namespace cvorn
