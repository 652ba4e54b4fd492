#pragma once
// The engine's step kinds, one row each: X(node, raw text, record class).
// This list is the one place the engine names a kind:
//   - its record class, whose row of the step compiler's table
//     (Sql/StepCompiler.h, stepKindRow) is defined beside the kind's SQL;
//   - the node an impact on such a step names (CImpactNodeType.h): the rows
//     are in the engine's numbering of the nodes, and the core's
//     ImpactNodeType and its raw texts (VornCore/Analyses/NodeImpact.h)
//     expand this list too, so the two layers cannot number nodes
//     differently. The raw texts are the core's; the engine never reads
//     them.

#define CVORN_STEP_KINDS(X)                                        \
    X(cast, "cast", CColumnCastTransform)                          \
    X(trim, "trim", CTrimTransform)                                \
    X(uppercase, "uppercase", CUppercaseTransform)                 \
    X(lowercase, "lowercase", CLowercaseTransform)                 \
    X(capitalize, "capitalize", CCapitalizeTransform)              \
    X(mergeValues, "merge_values", CMergeValuesTransform)          \
    X(replaceValues, "replace_values", CReplaceValuesTransform)    \
    X(nullifyValues, "nullify_values", CNullifyValuesTransform)    \
    X(keepColumns, "keep_columns", CKeepColumnsTransform)          \
    X(columnOrder, "column_order", CColumnOrderTransform)          \
    X(deleteColumns, "delete_columns", CDeleteColumnsTransform)    \
    X(reorderColumns, "reorder_columns", CReorderColumnsTransform) \
    X(renameColumn, "rename_column", CRenameColumnTransform)       \
    X(groupBy, "group_by", CGroupByTransform)                      \
    X(sort, "sort", CSortTransform)                                \
    X(filter, "filter", CFilterTransform)                          \
    X(customColumn, "custom_column", CCustomColumnTransform)       \
    X(dropDuplicates, "drop_duplicates", CDropDuplicatesTransform)

namespace cvorn {

// Every record class of the list, declared.
#define CVORN_STEP_RECORD_DECLARATION(node, rawText, Record) class Record;
CVORN_STEP_KINDS(CVORN_STEP_RECORD_DECLARATION)
#undef CVORN_STEP_RECORD_DECLARATION

} // namespace cvorn
