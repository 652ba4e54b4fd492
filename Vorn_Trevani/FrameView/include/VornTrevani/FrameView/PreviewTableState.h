#pragma once
// The column widths and selection a preview table had for one length of its
// frame's step list, so that undoing a step brings back how the table looked
// before it. Kept in memory only.
//
// JSON: {"columnWidths": [..], "selectedColumns": [..], "selectedRows": [..]},
// each set as its ascending indexes; every key is required.

#include "VornTrevani/Document/IndexSet.h"

#include <VornCore/Foundation/JsonFwd.h>

#include <vector>

namespace vorn {

struct PreviewTableState {
    std::vector<double> columnWidths;
    IndexSet selectedColumns;
    IndexSet selectedRows;

    [[nodiscard]] Json toJson() const;
    // Throws DecodingError on a missing key or a value of the wrong kind.
    static PreviewTableState fromJson(const Json& value);

    friend bool operator==(const PreviewTableState&, const PreviewTableState&) = default;
};

} // namespace vorn
