#pragma once
// The image of a frame's source location, shown by a frame's tab and header:
// a drive for local files, a database cylinder for PostgreSQL (and the
// services whose own logos this build does not ship), a snowflake for
// Snowflake, the joined-points symbols for mixed locations and mixed
// information.

#include <VornCore/Sources/FlowSource.h>

#include <QString>

namespace vorn {

[[nodiscard]] QString dataFrameIconSymbol(FlowSourceLocation location);

} // namespace vorn
