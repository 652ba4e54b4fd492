#pragma once
// Every step kind with its class, one row each in the order of TransformType:
// X(case, class). What is done to each kind alike over its own class reads
// this list: decoding a step (TransformDecoding.cpp) and making its engine
// record (Conversion/TransformConversion.h, one `engineRecord` per class), so
// a new kind is its own files, its case and raw text in Transform.h, and its
// header and row here. The build refuses a list that misses a kind or is out
// of order.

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

#include <array>

#define VORN_TRANSFORM_KINDS(X)                  \
    X(capitalize, CapitalizeTransform)           \
    X(lowercase, LowercaseTransform)             \
    X(uppercase, UppercaseTransform)             \
    X(trim, TrimTransform)                       \
    X(nullify, NullifyTransform)                 \
    X(renameColumn, RenameColumnTransform)       \
    X(columnCast, ColumnCastTransform)           \
    X(columnOrder, ColumnOrderTransform)         \
    X(deleteColumns, DeleteColumnsTransform)     \
    X(reorderColumns, ReorderColumnsTransform)   \
    X(keepColumns, KeepColumnsTransform)         \
    X(mergeValues, MergeValuesTransform)         \
    X(replaceValues, ReplaceValuesTransform)     \
    X(groupBy, GroupByTransform)                 \
    X(sort, SortTransform)                       \
    X(filter, FilterTransform)                   \
    X(customColumn, CustomColumnTransform)       \
    X(dropDuplicates, DropDuplicatesTransform)

namespace vorn::detail {

#define VORN_TRANSFORM_KIND_CASE(name, Kind) TransformType::name,
inline constexpr std::array listedTransformKinds = {VORN_TRANSFORM_KINDS(VORN_TRANSFORM_KIND_CASE)};
#undef VORN_TRANSFORM_KIND_CASE
static_assert(listedTransformKinds == allTransformTypes, "VORN_TRANSFORM_KINDS: one row per kind, in the order of TransformType");

} // namespace vorn::detail
