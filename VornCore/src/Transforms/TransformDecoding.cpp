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

// `Kind` is the kind of `type`, whose row in transformTypeTable (its raw
// value) the build requires: a case added to the enum and here but not to
// the table fails to compile.
template <class Kind, TransformType type>
std::unique_ptr<Transform> decode(const Json& base)
{
    static_assert(static_cast<size_t>(type) < transformTypeTable.size(), "a kind without its row in transformTypeTable");
    return std::make_unique<Kind>(Kind::fromJson(base));
}

} // namespace

std::unique_ptr<Transform> decodeTransform(TransformType type, const Json& base)
{
    // One case per kind, in the order of TransformType; no default, so a new
    // kind that is not wired here fails to compile (-Wswitch).
    switch (type) {
    case TransformType::capitalize:
        return decode<CapitalizeTransform, TransformType::capitalize>(base);
    case TransformType::lowercase:
        return decode<LowercaseTransform, TransformType::lowercase>(base);
    case TransformType::uppercase:
        return decode<UppercaseTransform, TransformType::uppercase>(base);
    case TransformType::trim:
        return decode<TrimTransform, TransformType::trim>(base);
    case TransformType::nullify:
        return decode<NullifyTransform, TransformType::nullify>(base);
    case TransformType::renameColumn:
        return decode<RenameColumnTransform, TransformType::renameColumn>(base);
    case TransformType::columnCast:
        return decode<ColumnCastTransform, TransformType::columnCast>(base);
    case TransformType::columnOrder:
        return decode<ColumnOrderTransform, TransformType::columnOrder>(base);
    case TransformType::deleteColumns:
        return decode<DeleteColumnsTransform, TransformType::deleteColumns>(base);
    case TransformType::reorderColumns:
        return decode<ReorderColumnsTransform, TransformType::reorderColumns>(base);
    case TransformType::keepColumns:
        return decode<KeepColumnsTransform, TransformType::keepColumns>(base);
    case TransformType::mergeValues:
        return decode<MergeValuesTransform, TransformType::mergeValues>(base);
    case TransformType::replaceValues:
        return decode<ReplaceValuesTransform, TransformType::replaceValues>(base);
    case TransformType::groupBy:
        return decode<GroupByTransform, TransformType::groupBy>(base);
    case TransformType::sort:
        return decode<SortTransform, TransformType::sort>(base);
    case TransformType::filter:
        return decode<FilterTransform, TransformType::filter>(base);
    case TransformType::customColumn:
        return decode<CustomColumnTransform, TransformType::customColumn>(base);
    case TransformType::dropDuplicates:
        return decode<DropDuplicatesTransform, TransformType::dropDuplicates>(base);
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown step kind.");
}

} // namespace vorn
