#include "VornCore/Transforms/AnyTransform.h"

#include "VornCore/Transforms/ColumnCastTransform.h"
#include "VornCore/Transforms/ColumnOrderTransform.h"
#include "VornCore/Transforms/CustomColumnTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/DropDuplicatesTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/KeepColumnsTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/ReorderColumnsTransform.h"
#include "VornCore/Transforms/SortTransform.h"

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
    switch (type) {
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
    case TransformType::groupBy:
        return decode<GroupByTransform>(base);
    case TransformType::sort:
        return decode<SortTransform>(base);
    case TransformType::customColumn:
        return decode<CustomColumnTransform>(base);
    case TransformType::dropDuplicates:
        return decode<DropDuplicatesTransform>(base);
    default:
        break;
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Steps of kind \"" + std::string(rawValue(type)) + "\" cannot be read yet.");
}

} // namespace vorn
