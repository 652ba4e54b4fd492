#pragma once
// The kind of node an impact is about (NodeImpactAnalysis.h): a step of
// each kind, or a source. Kept with the records so that the table of step
// kinds (Sql/StepCompiler.h) names each kind's node beside its other rules.

#include <cstdint>

// The nodes of the step kinds, in the engine's numbering, one row each:
// X(case, raw text). This list is the one place a step kind's node is
// named: the engine's enum below and the core's ImpactNodeType with its raw
// texts (VornCore/Analyses/NodeImpact.h) both expand it, so the two cannot
// number the nodes differently. The raw texts are the core's; the engine
// never reads them.
#define CVORN_STEP_IMPACT_NODES(X)           \
    X(cast, "cast")                          \
    X(trim, "trim")                          \
    X(uppercase, "uppercase")                \
    X(lowercase, "lowercase")                \
    X(capitalize, "capitalize")              \
    X(mergeValues, "merge_values")           \
    X(replaceValues, "replace_values")       \
    X(nullifyValues, "nullify_values")       \
    X(keepColumns, "keep_columns")           \
    X(columnOrder, "column_order")           \
    X(deleteColumns, "delete_columns")       \
    X(reorderColumns, "reorder_columns")     \
    X(renameColumn, "rename_column")         \
    X(groupBy, "group_by")                   \
    X(sort, "sort")                          \
    X(filter, "filter")                      \
    X(customColumn, "custom_column")         \
    X(dropDuplicates, "drop_duplicates")

namespace cvorn {

// Case index = the engine's number (not the step kind codes): the step
// kinds' nodes, then the sources', then unknown.
enum class CImpactNodeType : int32_t {
#define CVORN_IMPACT_NODE_CASE(name, rawText) name,
    CVORN_STEP_IMPACT_NODES(CVORN_IMPACT_NODE_CASE)
#undef CVORN_IMPACT_NODE_CASE
    compositeSource, // a union or join
    userQuerySource,
    unknown, // anything else (a file or table source)
};

} // namespace cvorn
