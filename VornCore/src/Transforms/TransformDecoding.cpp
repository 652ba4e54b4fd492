#include "VornCore/Transforms/AnyTransform.h"

#include "VornCore/Transforms/CapitalizeTransform.h"
#include "VornCore/Transforms/ColumnCastTransform.h"
#include "VornCore/Transforms/ColumnOrderTransform.h"
#include "VornCore/Transforms/CustomColumnTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/DropDuplicatesTransform.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/KeepColumnsTransform.h"
#include "VornCore/Transforms/LowercaseTransform.h"
#include "VornCore/Transforms/MergeValuesTransform.h"
#include "VornCore/Transforms/NullifyTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/ReorderColumnsTransform.h"
#include "VornCore/Transforms/ReplaceValuesTransform.h"
#include "VornCore/Transforms/SortTransform.h"
#include "VornCore/Transforms/TrimTransform.h"
#include "VornCore/Transforms/UppercaseTransform.h"

namespace vorn {

namespace {

template <class Kind>
std::unique_ptr<Transform> decode(const Json& base)
{
    return std::make_unique<Kind>(Kind::fromJson(base));
}

} // namespace

std::unique_ptr<Transform> decodeTransform(TransformType type, const Json& base)
{
    // One case per kind, in the order of TransformType; no default, so a new
    // kind that is not wired here fails to compile (-Wswitch).
    switch (type) {
    case TransformType::capitalize:
        return decode<CapitalizeTransform>(base);
    case TransformType::lowercase:
        return decode<LowercaseTransform>(base);
    case TransformType::uppercase:
        return decode<UppercaseTransform>(base);
    case TransformType::trim:
        return decode<TrimTransform>(base);
    case TransformType::nullify:
        return decode<NullifyTransform>(base);
    case TransformType::renameColumn:
        return decode<RenameColumnTransform>(base);
    case TransformType::columnCast:
        return decode<ColumnCastTransform>(base);
    case TransformType::columnOrder:
        return decode<ColumnOrderTransform>(base);
    case TransformType::deleteColumns:
        return decode<DeleteColumnsTransform>(base);
    case TransformType::reorderColumns:
        return decode<ReorderColumnsTransform>(base);
    case TransformType::keepColumns:
        return decode<KeepColumnsTransform>(base);
    case TransformType::mergeValues:
        return decode<MergeValuesTransform>(base);
    case TransformType::replaceValues:
        return decode<ReplaceValuesTransform>(base);
    case TransformType::groupBy:
        return decode<GroupByTransform>(base);
    case TransformType::sort:
        return decode<SortTransform>(base);
    case TransformType::filter:
        return decode<FilterTransform>(base);
    case TransformType::customColumn:
        return decode<CustomColumnTransform>(base);
    case TransformType::dropDuplicates:
        return decode<DropDuplicatesTransform>(base);
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown step kind.");
}

} // namespace vorn
