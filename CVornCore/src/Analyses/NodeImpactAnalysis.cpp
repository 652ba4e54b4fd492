/*
 * Predicts which steps and sources of a tree of frames would stop working after one change,
 * without altering the frames. The entry points describe the change as a Change and hand it to
 * Analysis::run, which evaluates the root frame. Evaluating a frame finds the columns of its
 * source, going down into the frames a union, join or user query reads, and then carries the
 * columns through its steps one by one. Findings gather in m_impacts while the walk goes on with
 * the best column list it has, so one change can give several. An Analysis is meant for a single
 * run.
 */
#include "CVornCore/Analyses/NodeImpactAnalysis.h"

#include "Sql/StepCompiler.h"

#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CTextTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Language/QueryBinding.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Language/VornExpressionParser.h"

#include "Support/AsciiCase.h"

#include <algorithm>
#include <map>

namespace cvorn {

namespace {

using namespace sqlcompile;
using Columns = std::vector<QueryColumn>;
using Category = CImpactErrorCategory;
using NodeType = CImpactNodeType;

// Keeps the order, so an index found in the names is also valid in the columns.
std::vector<std::string> namesOf(const Columns& columns)
{
    std::vector<std::string> names;
    names.reserve(columns.size());
    for (const QueryColumn& column : columns)
        names.push_back(column.name);
    return names;
}

// The pointer leads into the caller's vector and is valid only while that vector is unchanged.
// Null means that no column matches.
const QueryColumn* columnNamed(const Columns& columns, std::string_view name)
{
    const auto index = findColumn(namesOf(columns), name);
    return index ? &columns[*index] : nullptr;
}

Columns columnsOf(const CSchema& schema)
{
    Columns columns;
    for (const CSchemaItem& item : schema.items())
        columns.push_back({item.column, item.type});
    return columns;
}

// A step without a registered kind is reported as unknown; its checks run all the same.
NodeType nodeTypeOf(const CAnyTransform& step)
{
    const StepKind* kind = stepKindOf(step);
    return kind ? kind->impactNode : NodeType::unknown;
}

// Kinds of values, for what a type can be compared with or computed on. An
// unknown type (INVALID) is of no kind and fits everything.
enum class ValueKind { unknown, number, text, temporal, other };

// Types within one kind count as compatible, such as INTEGER and DOUBLE. BOOL, TIME and the rest
// share the kind other, so they are not told apart from each other.
ValueKind kindOf(const CCastableType& type)
{
    switch (type.id()) {
    case CCastableTypeId::INVALID: return ValueKind::unknown;
    case CCastableTypeId::TINYINT:
    case CCastableTypeId::SMALLINT:
    case CCastableTypeId::INTEGER:
    case CCastableTypeId::BIGINT:
    case CCastableTypeId::UTINYINT:
    case CCastableTypeId::USMALLINT:
    case CCastableTypeId::UINTEGER:
    case CCastableTypeId::UBIGINT:
    case CCastableTypeId::FLOAT:
    case CCastableTypeId::DOUBLE:
    case CCastableTypeId::DECIMAL: return ValueKind::number;
    case CCastableTypeId::STRING: return ValueKind::text;
    case CCastableTypeId::DATE:
    case CCastableTypeId::TIMESTAMP:
    case CCastableTypeId::TIMESTAMP_S:
    case CCastableTypeId::TIMESTAMP_MS:
    case CCastableTypeId::TIMESTAMP_NS:
    case CCastableTypeId::TIMESTAMP_TZ: return ValueKind::temporal;
    default: return ValueKind::other;
    }
}

// Aggregates not listed, such as Count, Min or Max, are not checked for their input type.
bool needsNumbers(CAggregateType type)
{
    switch (type) {
    case CAggregateType::Average:
    case CAggregateType::GeoAverage:
    case CAggregateType::Sum:
    case CAggregateType::Product:
    case CAggregateType::StdDev:
    case CAggregateType::StdDevPop:
    case CAggregateType::Variance: return true;
    default: return false;
    }
}

// The type of an aggregate's result, where it does not depend on more than
// the input's type; INVALID where it is not known.
CCastableType aggregateType(CAggregateType type, const CCastableType& input)
{
    switch (type) {
    case CAggregateType::Count:
    case CAggregateType::CountDistinct: return CCastableType(CCastableTypeId::BIGINT);
    case CAggregateType::Average:
    case CAggregateType::GeoAverage:
    case CAggregateType::StdDev:
    case CAggregateType::StdDevPop:
    case CAggregateType::Variance: return CCastableType(CCastableTypeId::DOUBLE);
    case CAggregateType::Max:
    case CAggregateType::Min:
    case CAggregateType::Mode:
    case CAggregateType::FirstValue:
    case CAggregateType::LastValue: return input;
    // Sum and Product end here. Their INVALID type is of unknown kind, so later steps that use the
    // result are not reported for a mismatch.
    default: return {};
    }
}

// The change an analysis makes to the tree before it checks it.
struct Change {
    enum class Kind { none, remove, replace, insert };
    Kind kind = Kind::none;
    std::string frameId;
    // The step's position from 0. For an insertion it is the step to insert after, and -1 puts the
    // new steps before the first one.
    int32_t index = -1;
    std::optional<CAnyTransform> transform;
    // When set, the target frame's source is swapped and its steps stay as they are.
    std::optional<CAnyFlowSource> source;
    std::vector<CAnyTransform> inserted;
};

// The pointer leads into the frame's own steps or into the analysis' m_change, so both must
// outlive the list. The index is the number used in findings, which need not be the position in
// the list.
struct NumberedStep {
    const CAnyTransform* step;
    int32_t index;
};

class Analysis {
public:
    // `schemas` null: the root alone, over `rootSchema`.
    Analysis(Change change, const NodeImpactAnalysis::SchemaMap* schemas, const CSchema* rootSchema)
        : m_change(std::move(change))
        , m_schemas(schemas)
        , m_rootSchema(rootSchema)
    {
    }

    // Failures end up as findings: an exception derived from std::exception becomes an
    // internalError entry after the findings made so far, which are kept. An empty result
    // therefore means that the analysis ran through and found nothing.
    std::vector<CNodeImpact> run(const CFlowDataFrame& root)
    {
        try {
            // Must come before evaluate, since checkStep dereferences the connection for each step
            // it compiles.
            m_connection = connectToLanguageDatabase();
            (void)evaluate(root, 0);
            // Without this, a frame id that matches nothing would give an empty list, which reads
            // as a change without consequences.
            if (m_change.kind != Change::Kind::none && !m_changeFound)
                internalError("The frame " + m_change.frameId + " is not part of the frame \"" + root.name() + "\"");
        } catch (const EngineFailure& failure) {
            internalError("The analysis could not be made: " + failure.error().message);
        } catch (const std::exception& exception) {
            internalError(std::string("The analysis could not be made: ") + exception.what());
        }
        // A member is not moved implicitly on return, so std::move saves a copy. It also leaves
        // the list unusable for a second run.
        return std::move(m_impacts);
    }

private:
    // An index of -1 files the finding against the frame's source instead of one of its steps.
    void report(const CFlowDataFrame& frame, int32_t index, Category category, NodeType nodeType, std::string message,
        std::vector<std::string> columns = {})
    {
        m_impacts.push_back({{frame.id(), index}, static_cast<int32_t>(category), static_cast<int32_t>(nodeType),
            std::move(message), std::move(columns)});
    }

    // Filed against the node the change names, not against the frame being evaluated when the
    // problem arose.
    void internalError(std::string message)
    {
        m_impacts.push_back({{m_change.frameId, m_change.index}, static_cast<int32_t>(Category::internalError),
            static_cast<int32_t>(NodeType::unknown), std::move(message), {}});
    }

    bool targets(const CFlowDataFrame& frame) const
    {
        return m_change.kind != Change::Kind::none && ascii::equalIgnoringCase(frame.id(), m_change.frameId);
    }

    // Returns the frame's columns after the change, or nullopt when its source cannot be resolved;
    // the steps then stay unchecked, as there is nothing to check them against.
    std::optional<Columns> evaluate(const CFlowDataFrame& frame, int depth)
    {
        // The throw ends the whole analysis, and run turns it into a finding. A frame enters
        // m_done only once it is finished, so this limit is also what would stop frames that read
        // each other in a circle.
        if (depth > FrameQueryCompiler::maximumFrameDepth)
            throw EngineFailure(errorcode::queryTooDeep, "The frames read each other more than "
                    + std::to_string(FrameQueryCompiler::maximumFrameDepth) + " levels deep");
        // Keyed by the frame's address: a frame object read by both sides of a join is evaluated
        // once and its findings appear once, while two objects with the same id are evaluated
        // separately.
        if (const auto done = m_done.find(&frame); done != m_done.end())
            return done->second;
        const bool targeted = targets(frame);
        m_changeFound = m_changeFound || targeted;
        const CAnyFlowSource& source = targeted && m_change.source ? *m_change.source : frame.source();
        std::optional<Columns> columns = sourceColumns(frame, source, depth);
        // Built even when the columns are unknown, because stepsOf also reports a step number the
        // target frame does not have.
        const std::vector<NumberedStep> steps = stepsOf(frame, targeted);
        if (columns) {
            // Each step gets the columns its predecessor leaves, so a column lost early shows up
            // at each later step that reads it and still lacks it.
            for (const NumberedStep& step : steps)
                columns = checkStep(frame, *step.step, step.index, std::move(*columns));
        }
        // An unresolved frame is stored too, so its failure is not reported again when another
        // frame reads it.
        m_done.emplace(&frame, columns);
        return columns;
    }

    // The frame's steps after the change, each with its number.
    std::vector<NumberedStep> stepsOf(const CFlowDataFrame& frame, bool targeted)
    {
        const std::vector<CAnyTransform>& original = frame.transforms();
        const auto size = static_cast<int32_t>(original.size());
        std::vector<NumberedStep> steps;
        // The valid numbers run from low to size - 1. With three steps, a removal or replacement
        // accepts 0 to 2, an insertion -1 to 2, where 2 appends at the end.
        const auto outOfRange = [&](int32_t low) {
            const bool out = m_change.index < low || m_change.index >= size;
            if (out)
                internalError("The frame \"" + frame.name() + "\" has no step " + std::to_string(m_change.index));
            return out;
        };
        // The evaluation order matters, since outOfRange reports as it tests: it runs at most
        // once, and only for the target frame of a change to steps. When the number is out of
        // range, the frame is checked with its original steps.
        if (!targeted || m_change.source || (m_change.kind != Change::Kind::insert && outOfRange(0))
            || (m_change.kind == Change::Kind::insert && outOfRange(-1))) {
            for (int32_t i = 0; i < size; ++i)
                steps.push_back({&original[static_cast<size_t>(i)], i});
            return steps;
        }
        // Original steps keep their old numbers and new ones count on from the insertion point, so
        // numbers can repeat. Inserting two steps after step 0 of three gives 0, then 1 and 2 for
        // the new ones, then 1 and 2 for the old ones.
        if (m_change.kind == Change::Kind::insert) {
            for (int32_t i = 0; i <= m_change.index; ++i)
                steps.push_back({&original[static_cast<size_t>(i)], i});
            for (size_t j = 0; j < m_change.inserted.size(); ++j)
                steps.push_back({&m_change.inserted[j], m_change.index + 1 + static_cast<int32_t>(j)});
            for (int32_t i = m_change.index + 1; i < size; ++i)
                steps.push_back({&original[static_cast<size_t>(i)], i});
            return steps;
        }
        // A removed step is skipped without renumbering: removing step 1 of three leaves 0 and 2,
        // so findings refer to the numbers of the unchanged frame. A replacement takes over the
        // number of the step it replaces.
        for (int32_t i = 0; i < size; ++i) {
            if (i != m_change.index)
                steps.push_back({&original[static_cast<size_t>(i)], i});
            else if (m_change.kind == Change::Kind::replace && m_change.transform)
                steps.push_back({&*m_change.transform, i});
        }
        return steps;
    }

    // The schema the caller gives for the frame's source.
    std::optional<Columns> givenSchema(const CFlowDataFrame& frame) const
    {
        // Without a map the analysis covers the root frame alone, because sourceColumns then
        // follows no composite source. The one schema given describes the root's source.
        if (!m_schemas)
            return m_rootSchema ? std::optional<Columns>(columnsOf(*m_rootSchema)) : std::nullopt;
        // An exact id wins over one that differs only in case, which the loop below accepts as a
        // fallback.
        if (const auto exact = m_schemas->find(frame.id()); exact != m_schemas->end())
            return columnsOf(exact->second);
        for (const auto& [id, schema] : *m_schemas) {
            if (ascii::equalIgnoringCase(id, frame.id()))
                return columnsOf(schema);
        }
        return std::nullopt;
    }

    std::optional<Columns> sourceColumns(const CFlowDataFrame& frame, const CAnyFlowSource& source, int depth)
    {
        // Only with a schema map are composite sources worked out from the frames they read.
        // Otherwise the caller's schema stands for the source of the root, whatever its kind,
        // including a source the change puts in.
        if (m_schemas) {
            if (const auto* unioned = source.as<CUnionedFrameFlowSource>())
                return unionColumns(frame, *unioned, depth);
            if (const auto* joined = source.as<CJoinedFrameFlowSource>())
                return joinColumns(frame, *joined, depth);
            if (const auto* query = source.as<CUserProvidedQuerySource>())
                return queryColumns(frame, *query, depth);
        }
        // For sources that read no other frame. The finding is made once here, and the frames
        // above fall back to their own given schema if there is one.
        std::optional<Columns> given = givenSchema(frame);
        if (!given)
            report(frame, -1, Category::schemaResolutionFailed, NodeType::unknown,
                "The schema of the source of \"" + frame.name() + "\" is not known");
        return given;
    }

    std::optional<Columns> unionColumns(const CFlowDataFrame& frame, const CUnionedFrameFlowSource& source, int depth)
    {
        // Both sides are evaluated before either result is tested, so the findings of both are
        // collected.
        const std::optional<Columns> first = evaluate(*source.frame1(), depth + 1);
        const std::optional<Columns> second = evaluate(*source.frame2(), depth + 1);
        // Falls back to a schema given for the union itself. No finding is added if there is none,
        // because the side that could not be resolved has already been reported.
        if (!first || !second)
            return givenSchema(frame);
        Columns columns;
        std::vector<std::string> missing;
        for (const CUnionColumnMatch& match : source.columnMatches()) {
            // An empty name means that this frame adds nothing to the stacked column, which is
            // allowed. Only a name that is given and not found counts as missing.
            const QueryColumn* one = match.column1.empty() ? nullptr : columnNamed(*first, match.column1);
            const QueryColumn* two = match.column2.empty() ? nullptr : columnNamed(*second, match.column2);
            if (!match.column1.empty() && !one)
                missing.push_back(match.column1);
            if (!match.column2.empty() && !two)
                missing.push_back(match.column2);
            // The column stays in the output even when a side lacks it, so later steps are not
            // reported for the same loss. Its type is that of the first side found, or INVALID
            // when neither is.
            columns.push_back({match.finalName, one ? one->type : two ? two->type : CCastableType()});
        }
        if (!missing.empty())
            report(frame, -1, Category::missingColumn, NodeType::compositeSource,
                "The union of \"" + frame.name() + "\" stacks columns its frames would no longer have", missing);
        return columns;
    }

    std::optional<Columns> joinColumns(const CFlowDataFrame& frame, const CJoinedFrameFlowSource& source, int depth)
    {
        const std::optional<Columns> first = evaluate(*source.frame1(), depth + 1);
        const std::optional<Columns> second = evaluate(*source.frame2(), depth + 1);
        if (!first || !second)
            return givenSchema(frame);
        std::vector<std::string> missing;
        std::vector<std::string> mismatched;
        for (const CFrameJoinComparison& comparison : source.comparisons()) {
            // A column that is missing on either side goes into the missing list and is left out
            // of the type check, which needs both types.
            const QueryColumn* one = columnNamed(*first, comparison.column1);
            const QueryColumn* two = columnNamed(*second, comparison.column2);
            if (!one)
                missing.push_back(comparison.column1);
            if (!two)
                missing.push_back(comparison.column2);
            if (one && two) {
                const ValueKind a = kindOf(one->type);
                const ValueKind b = kindOf(two->type);
                // INTEGER against BIGINT passes, as both are numbers; INTEGER against STRING puts
                // both names in the list. An unknown type on either side is not held against the
                // join.
                if (a != ValueKind::unknown && b != ValueKind::unknown && a != b) {
                    mismatched.push_back(comparison.column1);
                    mismatched.push_back(comparison.column2);
                }
            }
        }
        if (!missing.empty())
            report(frame, -1, Category::missingColumn, NodeType::compositeSource,
                "The join of \"" + frame.name() + "\" compares columns its frames would no longer have", missing);
        if (!mismatched.empty())
            report(frame, -1, Category::columnTypeMismatch, NodeType::compositeSource,
                "The join of \"" + frame.name() + "\" would compare columns of types that do not compare", mismatched);
        // The second frame's names that the first has already get "_1", "_2", …
        Columns columns = *first;
        // Grows with each column added, so a name made up for one column cannot be given to
        // another. Joining id with id and x gives id, id_1 and x.
        std::vector<std::string> taken = namesOf(columns);
        for (const QueryColumn& column : *second) {
            columns.push_back({freshName(column.name, taken), column.type});
            taken.push_back(columns.back().name);
        }
        return columns;
    }

    std::optional<Columns> queryColumns(const CFlowDataFrame& frame, const CUserProvidedQuerySource& source, int depth)
    {
        // Keyed by frame id, the name under which bindQuery is given each frame's columns.
        std::map<std::string, Columns> frames;
        for (const auto& read : source.referencedFrames()) {
            std::optional<Columns> columns = evaluate(*read, depth + 1);
            // The query cannot be bound with one of its frames unknown, so a schema given for this
            // frame takes its place.
            if (!columns)
                return givenSchema(frame);
            frames[read->id()] = std::move(*columns);
        }
        QueryBinding binding = bindQuery(source.query(), frames);
        if (!binding.error)
            return std::move(binding.columns);
        const QueryBindingError& error = *binding.error;
        // The tests go from the specific to the general. If the binder test came first, a missing
        // column or table that the engine reports as a binder error would be filed as a type
        // mismatch. What fits no test stays a failed schema resolution.
        Category category = Category::schemaResolutionFailed;
        if (error.subtype == "COLUMN_NOT_FOUND")
            category = Category::missingColumn;
        else if (error.subtype == "MISSING_ENTRY" && (error.entryType == "Table" || error.entryType == "View"))
            category = Category::sourceRemoved;
        else if (error.type == "binder")
            category = Category::columnTypeMismatch;
        std::vector<std::string> columns;
        // The list of columns stays empty when the engine's error names none; the message still
        // carries its text.
        if (category == Category::missingColumn && !error.name.empty())
            columns.push_back(error.name);
        report(frame, -1, category, NodeType::userQuerySource,
            "The query of \"" + frame.name() + "\" would no longer run: " + error.message, columns);
        // With no columns to go on, the steps above a broken query are not checked, so one cause
        // does not produce a row of findings.
        return std::nullopt;
    }

    std::string stepName(const CFlowDataFrame& frame, const CAnyTransform& step, int32_t index) const
    {
        // Steps count from 0 in the code and from 1 in messages: index 0 reads as "Step 1".
        return "Step " + std::to_string(index + 1) + " (" + stepKindName(step) + ") of \"" + frame.name() + "\"";
    }

    // The columns a step reads that `input` would not have; the expression's
    // columns count for a custom column (its list may be incomplete).
    static std::vector<std::string> missingColumns(const CAnyTransform& step, const Columns& input)
    {
        std::vector<std::string> reads = step.inColumns();
        if (step.as<CKeepColumnsTransform>() || step.as<CDeleteColumnsTransform>())
            reads.clear(); // the compiler passes over names it does not find…
        // …unless a keep-columns step would keep none of them: then it fails,
        // and every column it keeps is one its input lacks.
        if (const auto* keep = step.as<CKeepColumnsTransform>(); keep && keep->resultColumns(namesOf(input)).empty())
            reads = keep->columns();
        // These names are added to inColumns, so a column can appear twice in reads; the loop
        // below lists each spelling once.
        if (const auto* custom = step.as<CCustomColumnTransform>()) {
            for (std::string& column : VornExpressionParser::ReferencedColumnsInColumnExpression(custom->expression()))
                reads.push_back(std::move(column));
        }
        // Keeps the order in which the step reads the columns, which is also the order in the
        // message.
        std::vector<std::string> missing;
        for (const std::string& column : reads) {
            if (!columnNamed(input, column) && std::find(missing.begin(), missing.end(), column) == missing.end())
                missing.push_back(column);
        }
        return missing;
    }

    // The columns whose type would not fit what the step does with them.
    static std::vector<std::string> mismatchedColumns(const CAnyTransform& step, const Columns& input)
    {
        std::vector<std::string> mismatched;
        // A column that is missing or of unknown type passes. Missing ones are the business of
        // missingColumns, so they are not reported under two categories.
        const auto wants = [&](const std::string& column, ValueKind kind) {
            const QueryColumn* found = columnNamed(input, column);
            const ValueKind actual = found ? kindOf(found->type) : ValueKind::unknown;
            if (actual != ValueKind::unknown && actual != kind)
                mismatched.push_back(column);
        };
        if (const auto* text = step.as<CTextTransform>())
            wants(text->column(), ValueKind::text);
        if (const auto* groupBy = step.as<CGroupByTransform>()) {
            // The granularity list may be shorter than the column list; a column without an entry
            // is treated like one with none. Only a column grouped by a date granularity has to be
            // temporal.
            for (size_t i = 0; i < groupBy->groupingColumns().size() && i < groupBy->granularities().size(); ++i) {
                if (groupBy->granularities()[i] != CDateGroupGranularity::none)
                    wants(groupBy->groupingColumns()[i], ValueKind::temporal);
            }
            for (const CGroupByAggregate& aggregate : groupBy->aggregates()) {
                if (needsNumbers(aggregate.aggregateType))
                    wants(aggregate.column, ValueKind::number);
            }
        }
        return mismatched;
    }

    // The columns after the step: its result names with the types they keep
    // or take.
    static Columns columnsAfter(const CAnyTransform& step, const Columns& input, const std::vector<std::string>& names)
    {
        // Works in two passes: first each name takes the type of the input column of that name, or
        // INVALID if it is new, then the kinds of step that change types correct the ones they
        // set.
        Columns output;
        for (const std::string& name : names) {
            const QueryColumn* same = columnNamed(input, name);
            output.push_back({name, same ? same->type : CCastableType()});
        }
        // Compares names exactly, so callers must pass the spelling used in the output. A name
        // that is not there changes nothing.
        const auto setType = [&](const std::string& name, const CCastableType& type) {
            for (QueryColumn& column : output) {
                if (column.name == name)
                    column.type = type;
            }
        };
        if (const auto* cast = step.as<CColumnCastTransform>()) {
            // Passes the input column's own spelling, which may differ from the one in the step,
            // because setType matches exactly.
            if (const QueryColumn* column = columnNamed(input, cast->column()))
                setType(column->name, cast->toType());
        } else if (const auto* rename = step.as<CRenameColumnTransform>()) {
            // The new name usually has no match in the input, so its type would stay INVALID
            // without this copy from the old name.
            if (const QueryColumn* column = columnNamed(input, rename->oldName()))
                setType(rename->newName(), column->type);
        } else if (const auto* custom = step.as<CCustomColumnTransform>()) {
            // This is the type the step declares; the expression is not examined for it.
            setType(custom->name(), custom->outputType());
        } else if (const auto* groupBy = step.as<CGroupByTransform>()) {
            for (size_t i = 0; i < groupBy->groupingColumns().size(); ++i) {
                const QueryColumn* column = columnNamed(input, groupBy->groupingColumns()[i]);
                // Grouping by a date granularity may change the type, so the output becomes
                // INVALID instead of keeping the input's type, and later checks accept it.
                const bool truncated = i < groupBy->granularities().size() && groupBy->granularities()[i] != CDateGroupGranularity::none;
                setType(groupBy->groupingColumnOutputName(i), column && !truncated ? column->type : CCastableType());
            }
            // The output name is generated from the column and the aggregate, so it is generated
            // again here to find the column. Counting gives BIGINT even if the input column is
            // missing, while Max of a missing column stays INVALID.
            for (const CGroupByAggregate& aggregate : groupBy->aggregates()) {
                const QueryColumn* column = columnNamed(input, aggregate.column);
                setType(CGroupByTransform::generateGroupingAggregateColumnName(aggregate.column, aggregate.aggregateType),
                    aggregateType(aggregate.aggregateType, column ? column->type : CCastableType()));
            }
        }
        return output;
    }

    // Reports what is wrong with one step and still returns columns for the next, so a broken step
    // does not end the check of its frame. Type mismatches come first, then missing columns, then
    // failures to compile.
    Columns checkStep(const CFlowDataFrame& frame, const CAnyTransform& step, int32_t index, Columns input)
    {
        const NodeType nodeType = nodeTypeOf(step);
        const std::vector<std::string> names = namesOf(input);
        if (const auto mismatched = mismatchedColumns(step, input); !mismatched.empty())
            report(frame, index, Category::columnTypeMismatch, nodeType,
                stepName(frame, step, index) + " would get columns of a type it cannot work on", mismatched);
        const std::vector<std::string> missing = missingColumns(step, input);
        if (!missing.empty())
            report(frame, index, Category::missingColumn, nodeType,
                stepName(frame, step, index) + " reads columns its input would no longer have: " + quotedList(missing),
                missing);
        // The compiled SQL and its parameters are thrown away; compiling serves to learn the
        // resulting columns and to find errors the two checks above do not see. "input" merely
        // names the relation the step reads.
        ParameterList parameters;
        try {
            return columnsAfter(step, input, compileStep(step, quoteIdentifier("input"), names, parameters, *m_connection).columns);
        } catch (const EngineFailure& failure) {
            // With columns missing, a compile failure is most likely their consequence, so it is
            // not reported a second time.
            if (missing.empty())
                report(frame, index, Category::schemaResolutionFailed, nodeType,
                    stepName(frame, step, index) + " would no longer compile: " + failure.error().message);
            // After a failure the names come from the step's own description instead of the
            // compiler, which lets the following steps be checked.
            return columnsAfter(step, input, step.resultColumns(names));
        }
    }

    // Must not change during a run: the steps listed by stepsOf point into its transform and
    // inserted members.
    Change m_change;
    // This and m_rootSchema are borrowed from the caller and must outlive the run. The entry
    // points set one of the two and leave the other null, and that choice decides between the
    // whole tree and the root alone.
    const NodeImpactAnalysis::SchemaMap* m_schemas;
    const CSchema* m_rootSchema;
    std::optional<DuckConnection> m_connection; // parses custom-column expressions; nothing runs
    bool m_changeFound = false;
    // A nullopt value means evaluated but unresolved, which differs from having no entry.
    std::map<const CFlowDataFrame*, std::optional<Columns>> m_done;
    std::vector<CNodeImpact> m_impacts;
};

Change removal(const NodeIdentifier& node) { return {Change::Kind::remove, node.frameId, node.transformIndex, {}, {}, {}}; }

Change edit(const NodeIdentifier& node, const NodeReplacement& replacement)
{
    Change change {Change::Kind::replace, node.frameId, node.transformIndex, replacement.transform, {}, {}};
    // A transform takes precedence: if the replacement holds both, its source is ignored, and
    // stepsOf swaps the step.
    if (!replacement.transform)
        change.source = replacement.source;
    return change;
}

Change insertion(const std::string& frameId, int32_t insertAfterIndex, std::vector<CAnyTransform> steps)
{
    return {Change::Kind::insert, frameId, insertAfterIndex, {}, {}, std::move(steps)};
}

std::vector<CNodeImpact> editImpact(const CFlowDataFrame& frame, const NodeIdentifier& node, const NodeReplacement& replacement,
    const NodeImpactAnalysis::SchemaMap* schemas, const CSchema* rootSchema)
{
    // Without this check stepsOf would leave the step out and put nothing in its place, and the
    // edit would be analysed as a removal.
    if (!replacement.transform && !replacement.source)
        return {{node, static_cast<int32_t>(Category::internalError), static_cast<int32_t>(NodeType::unknown),
            "The edit replaces the node with nothing", {}}};
    return Analysis(edit(node, replacement), schemas, rootSchema).run(frame);
}

} // namespace

std::vector<CNodeImpact> NodeImpactAnalysis::analyzeRemovalImpact(
    const CFlowDataFrame& frame, const NodeIdentifier& node, const CSchema& sourceSchema)
{
    // Covers the root frame only, so a node of a frame further down comes back as an internalError
    // finding.
    return Analysis(removal(node), nullptr, &sourceSchema).run(frame);
}

std::vector<CNodeImpact> NodeImpactAnalysis::analyzeEditImpact(
    const CFlowDataFrame& frame, const NodeIdentifier& node, const NodeReplacement& replacement, const CSchema& sourceSchema)
{
    return editImpact(frame, node, replacement, nullptr, &sourceSchema);
}

std::vector<CNodeImpact> NodeImpactAnalysis::analyzeInsertImpact(
    const CFlowDataFrame& frame, const CFlowDataFrame& inserting, int32_t insertAfterIndex, const CSchema& sourceSchema)
{
    // Only the steps of inserting are used; its source plays no part. The target is the root frame
    // itself.
    return Analysis(insertion(frame.id(), insertAfterIndex, inserting.transforms()), nullptr, &sourceSchema).run(frame);
}

std::vector<CNodeImpact> NodeImpactAnalysis::analyzeRemovalImpactRecursive(
    const CFlowDataFrame& frame, const NodeIdentifier& node, const SchemaMap& sourceSchemas)
{
    // The node may belong to any frame the walk reaches, and the findings may concern frames above
    // it that read its columns.
    return Analysis(removal(node), &sourceSchemas, nullptr).run(frame);
}

std::vector<CNodeImpact> NodeImpactAnalysis::analyzeEditImpactRecursive(
    const CFlowDataFrame& frame, const NodeIdentifier& node, const NodeReplacement& replacement, const SchemaMap& sourceSchemas)
{
    return editImpact(frame, node, replacement, &sourceSchemas, nullptr);
}

std::vector<CNodeImpact> NodeImpactAnalysis::analyzeInsertImpactRecursive(const CFlowDataFrame& frame,
    const std::string& targetFrameId, int32_t insertAfterIndex, const std::vector<CAnyTransform>& transformsToInsert,
    const SchemaMap& sourceSchemas)
{
    // The target is named by id here because it may lie below the root; an id that no frame has is
    // reported by run.
    return Analysis(insertion(targetFrameId, insertAfterIndex, transformsToInsert), &sourceSchemas, nullptr).run(frame);
}

} // namespace cvorn
