#pragma once
// The requests for the transform sheets (sort by, group by, split column,
// merge values, impute nulls, insert columns, union, join): the column and
// frame menus, the frame table, the distribution charts and the canvas post
// them through the document's DocumentSheetsManager; the views that present
// them register a dialog per type with the window's sheet presenter. Until a
// sheet is built, nothing presents its request and the entries that would
// post it stay disabled (DocumentSheetsManager::canPresent).

#include "VornTrevani/Document/IndexSet.h"
#include "VornTrevani/Document/SheetRequests.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Transforms/ValueRange.h>
#include <VornCore/Types/CastableType.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct SortByItem final : SheetRequest {
    Uuid frameId;
    std::vector<std::string> columns; // the columns the sheet starts with
};

struct GroupByItem final : SheetRequest {
    Uuid frameId;
    std::vector<std::string> columns; // the columns the sheet starts with
};

struct SplitColumnItem final : SheetRequest {
    Uuid frameId;
    std::string column;
};

struct ImputeNullValuesItem final : SheetRequest {
    Uuid dataFrameId;
    std::string columnName;
    CastableType columnType = CastableType::String();
};

struct InsertColumnsItem final : SheetRequest {
    Uuid sourceFrameId;
    std::vector<std::string> sourceColumns;
    Uuid destinationFrameId;
    std::optional<long long> atPosition;
};

struct MergeValuesItem final : SheetRequest {
    Uuid frameId;
    std::string columnName;
    CastableType columnType = CastableType::String();
    // The values to merge; an absent entry stands for NULL.
    std::optional<std::vector<OptionalDatabaseValue>> values;
    std::optional<ValueRange> valueRange;
    std::optional<IndexSet> indexSet;
};

// The two frames of a union or a join; each has its own request type, so
// that each reaches its own sheet.
struct MergeFramesItem : SheetRequest {
    Uuid frameIdA;
    Uuid frameIdB;
};
struct UnionItem final : MergeFramesItem {};
struct JoinItem final : MergeFramesItem {};

// One column in the union and join sheets; equal by name, then type.
struct MergeFramesColumn {
    std::string name;
    CastableType castableType = CastableType::String();
    friend bool operator==(const MergeFramesColumn& a, const MergeFramesColumn& b)
    {
        return a.name == b.name && a.castableType == b.castableType;
    }
};

} // namespace vorn
