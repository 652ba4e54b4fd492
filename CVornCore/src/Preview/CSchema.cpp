#include "CVornCore/Preview/CSchema.h"

#include "CVornCore/Duck/DuckTypeText.h"

namespace cvorn {

std::string CSchemaItem::originalTypeName() const { return duckTypeText(original_type.handle()); }

} // namespace cvorn
