#pragma once
// What a value table's menu does to the selected values of one column, as
// one undoable step each on the frame's document's undo manager (none when
// the document is gone): keep only them (IS_IN, NULL included), exclude them
// (IS_NOT_IN), convert them to NULL, clean their texts (trim, upper- or
// lower-case), or rename the column. Each answers
// false when it changed nothing (no values, only the NULL row to convert, a
// rename the frame refused), for the caller to beep.
//
// Main thread only.

#include <VornTrevani/Document/DocumentFwd.h>

#include <VornCore/Values/AnyDatabaseValue.h>

#include <string>
#include <vector>

namespace vorn {

bool keepOnlyValues(DataFrame& frame, const std::string& column, const std::vector<OptionalDatabaseValue>& values);
bool excludeValues(DataFrame& frame, const std::string& column, const std::vector<OptionalDatabaseValue>& values);
// NULLs among `values` are already NULL and are left out of the step.
bool convertValuesToNull(DataFrame& frame, const std::string& column, const std::vector<OptionalDatabaseValue>& values);
enum class DistributionTextCleaning { trim, uppercase, lowercase };
// The non-NULL values' texts cleaned; with none (only the NULL row) nothing
// changes: the step would else clean every value of the column.
bool cleanDistributionValues(DataFrame& frame, const std::string& column, const std::vector<OptionalDatabaseValue>& values,
    DistributionTextCleaning cleaning);
// The empty or unchanged name changes nothing.
bool renameDistributionColumn(DataFrame& frame, const std::string& column, const std::string& newName);

} // namespace vorn
