#pragma once
// Finding a column of the project's frames by name: the Go to Column panel's
// ranking.
//
// The panel (rankColumns): the lower-cased query against each lower-cased
// column name — equal (weight 10, the whole name matched), a prefix (9), a
// substring (6, its first occurrence matched), the query's characters in
// order (2, nothing marked) or no match; spaces count like any character.
// The weights rank in buckets 10, 8, 5 and 2; equal buckets by name
// (case-sensitive, "ID" before "id"), equal names in the frames' order. An
// empty query finds nothing.
//
// The sheet (filterColumns): every column whose name contains the text,
// ignoring case, in the document's order; all for an empty text.
//
// Pure; any thread.

#include "VornTrevani/Search/SearchPanelResults.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QString>

#include <vector>

namespace vorn {

// One column of one frame.
struct FrameColumn {
    Uuid frameId;
    QString frameName;
    SchemaItem column;

    friend bool operator==(const FrameColumn& a, const FrameColumn& b)
    {
        return a.frameId == b.frameId && a.frameName == b.frameName && a.column.name == b.column.name
            && a.column.type == b.column.type && a.column.originalTypeName == b.column.originalTypeName;
    }
};

struct ColumnSearchResult {
    FrameColumn column;
    // Weight 10, 9, 6 or 2; the ranges in the column's name.
    SearchMatchResult matchResult;
    double relevanceScore = 0; // 10, 8, 5 or 2
};

// The match of one column name (weight 0: none).
[[nodiscard]] ColumnSearchResult scoreColumn(const FrameColumn& column, const QString& query);
[[nodiscard]] std::vector<ColumnSearchResult> rankColumns(const std::vector<FrameColumn>& columns, const QString& query);

} // namespace vorn
