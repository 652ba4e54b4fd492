/*
 * Turns pipeline steps into the engine's records. toCAnyTransform switches on the step's kind and
 * calls engineRecordOf, which unwraps the value and picks the engineRecord overload for its class;
 * that overload builds the record and wraps it in a CAnyTransform. Values, filter rules and column
 * types go through converters shared by several kinds, and column types are checked against the
 * engine's limits on the way. A new kind needs an entry in VORN_TRANSFORM_KINDS, an engineRecord
 * overload and an explicit instantiation beside it.
 */
#include "Conversion/TransformConversion.h"

#include "CVornCore/Records/CCapitalizeTransform.h"
#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CColumnOrderTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CLowercaseTransform.h"
#include "CVornCore/Records/CMergeValuesTransform.h"
#include "CVornCore/Records/CNullifyValuesTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CReorderColumnsTransform.h"
#include "CVornCore/Records/CTrimTransform.h"
#include "CVornCore/Records/CUppercaseTransform.h"
#include "VornCore/Errors/VornError.h"
#include "VornCore/Filters/FilterRule.h"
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
#include "VornCore/Types/CastableType.h"
#include "Values/CAnyDBValueConversion.h"

#include <cstdint>
#include <string>

namespace vorn {

namespace {

// Shared by the capitalize, lowercase, uppercase and trim steps. It fits a step class with the
// members column, valueSubset and filterRules, and a record class that takes them in that order.
// The caller names Record; Kind is deduced from the step.
template <class Record, class Kind>
cvorn::CAnyTransform textRecord(const Kind& step)
{
    return cvorn::CAnyTransform(Record(step.column, step.valueSubset, toCFilterRules(step.filterRules)));
}

// Both ends are converted as they stand; a start above the end is neither swapped nor refused
// here.
cvorn::CValueRange toCValueRange(const ValueRange& range)
{
    return cvorn::CValueRange {toCAnyDBValue(range.start), toCAnyDBValue(range.end)};
}

// A step with a range carries the range alone: the engine's range form has
// no values and no rules, whatever else the step holds.
cvorn::CAnyTransform nullifyRecord(const NullifyTransform& step)
{
    // For a step that holds the range 1 to 5 and also the value 9 in its subset, the record holds
    // 1 to 5 and the 9 is left out.
    if (step.valueRange)
        return cvorn::CAnyTransform(cvorn::CNullifyValuesTransform(step.column, toCValueRange(*step.valueRange)));
    return cvorn::CAnyTransform(cvorn::CNullifyValuesTransform(
        step.column, toCAnyDBValueVector(step.valueSubset), toCFilterRules(step.filterRules)));
}

cvorn::CAnyTransform mergeRecord(const MergeValuesTransform& step)
{
    // A range takes the place of the values and the filter rules, as in nullifyRecord, but the
    // target stays: with the range 1 to 5, the value 9 and the target 0, the record holds 1 to 5
    // and 0.
    if (step.valueRange)
        return cvorn::CAnyTransform(cvorn::CMergeValuesTransform(
            step.column, toCValueRange(*step.valueRange), optionalToCAnyDBValue(step.toValue)));
    // The target goes into both forms of the record. When none is set it is handed over as the
    // engine's NULL, not left out.
    return cvorn::CAnyTransform(cvorn::CMergeValuesTransform(step.column, toCAnyDBValueVector(step.values),
        optionalToCAnyDBValue(step.toValue), toCFilterRules(step.filterRules)));
}

cvorn::CDropDuplicatesKeep toCKeep(DropDuplicatesKeepOption keep)
{
    switch (keep) {
    case DropDuplicatesKeepOption::ANY:
        return cvorn::CDropDuplicatesKeep::any;
    case DropDuplicatesKeepOption::NONE:
        return cvorn::CDropDuplicatesKeep::none;
    }
    // Catches a keep value that neither case names, so that no option is chosen for it by default.
    throw VornError("A drop-duplicates step holds an unknown keep option.");
}

cvorn::CAnyTransform groupByRecord(const GroupByTransform& step)
{
    std::vector<cvorn::CGroupByAggregate> aggregates;
    aggregates.reserve(step.groupingAggregates.size());
    // The cast checks nothing, so engineCode has to return the engine's own number for each
    // aggregation; a differing number would select another aggregate without an error.
    for (const GroupByAggregateItem& item : step.groupingAggregates)
        aggregates.push_back({item.column, static_cast<cvorn::CAggregateType>(engineCode(item.aggregation))});
    // Handed over unpadded: the engine reads a missing entry as none.
    std::vector<cvorn::CDateGroupGranularity> granularities;
    // The length follows groupingGranularities and not groupingColumns: three grouping columns
    // with one granularity give a list of one.
    granularities.reserve(step.groupingGranularities.size());
    // The raw value is cast and not mapped case by case, so the raw values of DateGroupGranularity
    // must equal the engine's numbers. Renumbering either enum alone would change the grouping
    // silently.
    for (DateGroupGranularity granularity : step.groupingGranularities)
        granularities.push_back(static_cast<cvorn::CDateGroupGranularity>(rawValue(granularity)));
    return cvorn::CAnyTransform(
        cvorn::CGroupByTransform(step.groupingColumns, std::move(aggregates), std::move(granularities)));
}

cvorn::CAnyTransform customColumnRecord(const CustomColumnTransform& step)
{
    // The type is checked under the step's own name, so an error about it names the column that
    // the step creates.
    return cvorn::CAnyTransform(
        cvorn::CCustomColumnTransform(step.name, toCheckedCCastableType(step.outputType, step.name), step.expression,
            step.referencedColumns, step.placedAfterColumn));
}

// Walks a type from the outside in and throws at the first level that exceeds an engine limit; a
// plain return means that the type passed. For an array of decimals the array is checked first,
// then the decimal. `column` is handed down unchanged, because an element type has no column name
// of its own.
void requireEngineForm(const CastableType& type, std::string_view column)
{
    // A type without extra info has no digits, size or element type to check, which also ends the
    // recursion.
    const ExtraTypeInfo* info = type.typeInfo.get();
    if (!info)
        return;
    switch (type.exceededEngineLimit()) {
    // Precision and scale are optional and tested separately, so an absent one is written as "no"
    // instead of being dereferenced. A precision of 300 without a scale reads "has 300 digits with
    // no after the point".
    case CastableType::EngineLimit::decimalDigits:
        throw VornError("The decimal type of column \"" + std::string(column) + "\" has "
            + (info->precision ? std::to_string(*info->precision) : std::string("no")) + " digits with "
            + (info->scale ? std::to_string(*info->scale) : std::string("no"))
            + " after the point; a decimal holds 0 to 255 of each.");
    // The size is read directly, so exceededEngineLimit must report arraySize only for a type
    // whose size is set.
    case CastableType::EngineLimit::arraySize:
        throw VornError("The array type of column \"" + std::string(column) + "\" has "
            + std::to_string(*info->size) + " elements, more than an array can hold.");
    // Leaves the switch instead of returning, because the element type below still has to be
    // checked even when this level fits.
    case CastableType::EngineLimit::none:
        break;
    }
    // A decimal's element type, should it have one, is not looked at.
    if (type.id != CastableTypeId::Decimal && info->nestedType)
        requireEngineForm(*info->nestedType, column);
}

} // namespace

cvorn::CCastableType toCheckedCCastableType(const CastableType& type, std::string_view column)
{
    // Reports by throwing, so the conversion on the next line runs only for a type that passed.
    requireEngineForm(type, column);
    return type.toCCastableType();
}

std::vector<cvorn::CValueMapping> engineValuePairs(const std::vector<ReplaceValuesMap>& mappings)
{
    std::vector<cvorn::CValueMapping> pairs;
    pairs.reserve(mappings.size());
    // Each side may be absent on its own: the pair ("a", absent) becomes ("a", NULL), and (absent,
    // "b") becomes (NULL, "b").
    for (const ReplaceValuesMap& mapping : mappings)
        pairs.push_back({optionalToCAnyDBValue(mapping.fromValue), optionalToCAnyDBValue(mapping.toValue)});
    return pairs;
}

std::vector<cvorn::CSortDescriptor> toCSortDescriptors(const std::vector<FrameSortDescriptor>& descriptors)
{
    std::vector<cvorn::CSortDescriptor> keys;
    keys.reserve(descriptors.size());
    // Only forward is compared, so whatever else the order holds becomes descending. The keys keep
    // the list's order: a forward, then b reverse, gives a ascending, then b descending.
    for (const FrameSortDescriptor& descriptor : descriptors)
        keys.push_back({descriptor.column,
            descriptor.order == SortOrder::forward ? cvorn::CSortOrder::ascending : cvorn::CSortOrder::descending});
    return keys;
}

// ----- each kind's engine record

cvorn::CAnyTransform engineRecord(const CapitalizeTransform& step) { return textRecord<cvorn::CCapitalizeTransform>(step); }

cvorn::CAnyTransform engineRecord(const LowercaseTransform& step) { return textRecord<cvorn::CLowercaseTransform>(step); }

cvorn::CAnyTransform engineRecord(const UppercaseTransform& step) { return textRecord<cvorn::CUppercaseTransform>(step); }

cvorn::CAnyTransform engineRecord(const TrimTransform& step) { return textRecord<cvorn::CTrimTransform>(step); }

// Does not go through textRecord, because this record has a second form for a range and its value
// subset must first be converted to database values.
cvorn::CAnyTransform engineRecord(const NullifyTransform& step) { return nullifyRecord(step); }

cvorn::CAnyTransform engineRecord(const RenameColumnTransform& step)
{
    // The old name comes first. Both arguments are names, so a swapped pair could compile and
    // rename in the wrong direction.
    return cvorn::CAnyTransform(cvorn::CRenameColumnTransform(step.oldName, step.newName));
}

cvorn::CAnyTransform engineRecord(const ColumnCastTransform& step)
{
    // The column is used twice: in the record as the column to cast, and in the check as the name
    // an error shows.
    return cvorn::CAnyTransform(cvorn::CColumnCastTransform(step.column, toCheckedCCastableType(step.toType, step.column)));
}

cvorn::CAnyTransform engineRecord(const ColumnOrderTransform& step)
{
    // This step and the delete, reorder and keep steps below each carry just a column list. The
    // record class alone tells the engine which one is meant, so the wrong class here would
    // compile and do another step's work. The list is passed on as it is, with no check for empty
    // or repeated names.
    return cvorn::CAnyTransform(cvorn::CColumnOrderTransform(step.columns));
}

cvorn::CAnyTransform engineRecord(const DeleteColumnsTransform& step)
{
    return cvorn::CAnyTransform(cvorn::CDeleteColumnsTransform(step.columns));
}

cvorn::CAnyTransform engineRecord(const ReorderColumnsTransform& step)
{
    return cvorn::CAnyTransform(cvorn::CReorderColumnsTransform(step.columns));
}

cvorn::CAnyTransform engineRecord(const KeepColumnsTransform& step)
{
    return cvorn::CAnyTransform(cvorn::CKeepColumnsTransform(step.columns));
}

cvorn::CAnyTransform engineRecord(const MergeValuesTransform& step) { return mergeRecord(step); }

cvorn::CAnyTransform engineRecord(const ReplaceValuesTransform& step)
{
    // A step without mappings still gives a record, with an empty list of pairs.
    return cvorn::CAnyTransform(cvorn::CReplaceValuesTransform(
        step.column, engineValuePairs(step.mappings), toCFilterRules(step.filterRules)));
}

cvorn::CAnyTransform engineRecord(const GroupByTransform& step) { return groupByRecord(step); }

cvorn::CAnyTransform engineRecord(const SortTransform& step)
{
    return cvorn::CAnyTransform(cvorn::CSortTransform(toCSortDescriptors(step.descriptors)));
}

cvorn::CAnyTransform engineRecord(const FilterTransform& step)
{
    return cvorn::CAnyTransform(cvorn::CFilterTransform(toCFilterRules(step.rules)));
}

cvorn::CAnyTransform engineRecord(const CustomColumnTransform& step) { return customColumnRecord(step); }

cvorn::CAnyTransform engineRecord(const DropDuplicatesTransform& step)
{
    // The columns are not checked here, so an empty list reaches the record as an empty list.
    return cvorn::CAnyTransform(cvorn::CDropDuplicatesTransform(step.columns, toCKeep(step.keep)));
}

// The engine records of the kinds above.
template cvorn::CAnyTransform engineRecordOf<CapitalizeTransform>(const AnyTransform& step);
// engineRecordOf finds its engineRecord overload through the type of the argument, so each
// overload has to be declared before its instantiation. The header declares these instantiations
// as extern, which keeps other files from making their own; a kind instantiated nowhere would
// leave the linker without a definition.
template cvorn::CAnyTransform engineRecordOf<LowercaseTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<UppercaseTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<TrimTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<NullifyTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<RenameColumnTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<ColumnCastTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<ColumnOrderTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<DeleteColumnsTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<ReorderColumnsTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<KeepColumnsTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<MergeValuesTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<ReplaceValuesTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<GroupByTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<SortTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<FilterTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<CustomColumnTransform>(const AnyTransform& step);
template cvorn::CAnyTransform engineRecordOf<DropDuplicatesTransform>(const AnyTransform& step);

// ----- any step

cvorn::CAnyTransform toCAnyTransform(const AnyTransform& step)
{
    // One case per kind of VORN_TRANSFORM_KINDS, each reaching its class's
    // engineRecord; no default, so a case the switch misses fails to compile.
    switch (step.transformType()) {
// An entry (name, text, SortTransform) becomes a case TransformType::name that returns
// engineRecordOf<SortTransform>(step). The text is not used here, but the macro must accept it
// because the list passes three arguments. Each case returns, so none runs into the next.
#define VORN_ENGINE_RECORD_CASE(name, rawText, Kind) \
    case TransformType::name:                        \
        return engineRecordOf<Kind>(step);
        VORN_TRANSFORM_KINDS(VORN_ENGINE_RECORD_CASE)
#undef VORN_ENGINE_RECORD_CASE
    }
    // Reached only by a kind value outside the list. A listed kind whose wrapped value is of
    // another class is refused earlier, by stepAs.
    throw VornError("A step of an unknown kind cannot be converted for the engine.");
}

} // namespace vorn
