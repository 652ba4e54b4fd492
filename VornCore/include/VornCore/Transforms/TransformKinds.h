#pragma once
// Every step kind, one row each: X(case, raw text, class). This list is the
// one place this module names a kind: TransformType, its order and the raw
// texts (Transform.h) are expanded from it, and so are the decoding of a step
// (TransformDecoding.cpp) and its engine record (Conversion/
// TransformConversion.h). Those two reach each kind's class through a
// template instantiated with the kind's own code (decodeKind<Kind> in
// src/Transforms/KindDecoding.h, engineRecordOf<Kind> in
// src/Conversion/TransformConversion.h), so they include no kind's header.
// A new kind is its own files and its row here. No includes: Transform.h
// reads this list before any kind is declared.

#define VORN_TRANSFORM_KINDS(X)                                  \
    X(capitalize, "capitalize", CapitalizeTransform)             \
    X(lowercase, "lowercase", LowercaseTransform)                \
    X(uppercase, "uppercase", UppercaseTransform)                \
    X(trim, "trim", TrimTransform)                               \
    X(nullify, "nullify", NullifyTransform)                      \
    X(renameColumn, "renameColumn", RenameColumnTransform)       \
    X(columnCast, "columnCast", ColumnCastTransform)             \
    X(columnOrder, "columnOrder", ColumnOrderTransform)          \
    X(deleteColumns, "deleteColumns", DeleteColumnsTransform)    \
    X(reorderColumns, "reorderColumns", ReorderColumnsTransform) \
    X(keepColumns, "keepColumns", KeepColumnsTransform)          \
    X(mergeValues, "mergeValues", MergeValuesTransform)          \
    X(replaceValues, "replaceValues", ReplaceValuesTransform)    \
    X(groupBy, "groupBy", GroupByTransform)                      \
    X(sort, "sort", SortTransform)                               \
    X(filter, "filter", FilterTransform)                         \
    X(customColumn, "customColumn", CustomColumnTransform)       \
    X(dropDuplicates, "dropDuplicates", DropDuplicatesTransform)
