#include "VornTrevani/FrameViewViews/DataFrameIcon.h"

namespace vorn {

QString dataFrameIconSymbol(FlowSourceLocation location)
{
    switch (location) {
    case FlowSourceLocation::local:
        return QStringLiteral("internaldrive");
    case FlowSourceLocation::snowflake:
        return QStringLiteral("snowflake");
    case FlowSourceLocation::mixedLocation:
        return QStringLiteral("point.3.filled.connected.trianglepath.dotted");
    case FlowSourceLocation::mixedInformation:
        return QStringLiteral("point.3.connected.trianglepath.dotted");
    case FlowSourceLocation::athena:
    case FlowSourceLocation::bigQuery:
    case FlowSourceLocation::clickhouse:
    case FlowSourceLocation::motherduck:
    case FlowSourceLocation::postgres:
        return QStringLiteral("cylinder.split.1x2");
    }
    return QStringLiteral("cylinder.split.1x2");
}

} // namespace vorn
