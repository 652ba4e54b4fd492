#pragma once
// The kind of node an impact is about (NodeImpactAnalysis.h): a step of
// each kind, or a source. Kept with the records so that the table of step
// kinds (Sql/StepCompiler.h) names each kind's node beside its other rules.

#include <cstdint>

namespace cvorn {

// Case index = the engine's number (not the step kind codes).
enum class CImpactNodeType : int32_t {
    cast = 0,
    trim = 1,
    uppercase = 2,
    lowercase = 3,
    capitalize = 4,
    mergeValues = 5,
    replaceValues = 6,
    nullifyValues = 7,
    keepColumns = 8,
    columnOrder = 9,
    deleteColumns = 10,
    reorderColumns = 11,
    renameColumn = 12,
    groupBy = 13,
    sort = 14,
    filter = 15,
    customColumn = 16,
    dropDuplicates = 17,
    compositeSource = 18, // a union or join
    userQuerySource = 19,
    unknown = 20,         // anything else (a file or table source)
};

} // namespace cvorn
