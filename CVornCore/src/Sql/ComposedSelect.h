#pragma once
// A run of consecutive column-level steps as one SELECT over the relation
// before them (private to the engine).
//
// Each column of the SELECT is an expression over the run's input: a step
// that replaces a column wraps that column's expression (a reference to a
// column in the step's text becomes the expression the column has so far), a
// rename or a reordering moves expressions under other names, a new column
// adds one, and a filter's condition, written over the composed expressions,
// joins the WHERE over the input. DuckDB then binds one SELECT for the run
// instead of one per step, each re-selecting every column before it.
//
// Results stay those of the steps one after the other:
// - the WHERE is applied before the column list, so a new column is computed
//   for the rows every filter of the run keeps, as it would be when the
//   filters after it ran later (a row-wise value does not depend on the
//   other rows);
// - a user's expression (a custom column) is never copied into another
//   expression or a condition, which could evaluate it on rows an earlier
//   filter removes, or twice where it is volatile: a step that reads such a
//   column starts a new SELECT;
// - a user's expression joins only where every column it may name (any word
//   or quoted name in it that is a column of the run's input or of the step's
//   input) is still the input's column under the same name, or where DuckDB's
//   parser tells exactly which names are columns and each of those is an
//   input column under another name (a rename before it) or holds an
//   engine's expression (a cast, a value step): the expression then names
//   them as the input does, or reads that expression in their place, so a
//   long frame that renames, cleans and then reads its columns stays one
//   SELECT; an expression that reads other rows (an aggregate over its
//   input, a window) never joins;
// - the engine's own expressions (upper case, casts, conditions) cannot fail
//   and may be copied, but a copy that would grow past a bound (one replaced
//   column read several times per step doubles per step) starts a new SELECT,
//   and so does one that would join more conditions with AND or OR than the
//   steps' own SELECTs would;
// - a column whose expression holds parameters nothing kept reads is never
//   dropped from the SELECT (they would be left unbound);
// - COLUMNS(…) in a user's expression reads every column, as a star does
//   (a "*" after an operand is a multiplication, and reads no column).
//
// A filter's rules join the WHERE one by one. A rule whose condition over
// the input is one the WHERE holds already (the same text, the same values
// behind its placeholders) adds nothing to it, and its values leave the
// parameters: c AND c keeps the rows c keeps, in SQL's three values too,
// and the engine's conditions call nothing volatile. A long frame that
// filters on the same rule again and again thus has one condition per
// rule, where DuckDB's parser and planner take time that grows with every
// condition they are given.
//
// And of the bounds on one operand (its text over the input, so no step
// between has changed it) from one side (>, >= or <, <=), of one strictness
// and against values of one type, the WHERE holds the tightest: the value
// of the one it holds is replaced by a tighter one, and a looser one adds
// nothing. x > a AND x > b keeps the rows x > max(a, b) keeps, a NULL x
// none either way. Only values whose every cast DuckDB may compare them in
// keeps their order are taken so (numbers, NaN above all others as DuckDB
// orders it, and dates: boundOrder in the source): a text is cast to the
// operand's type where it stands, and '10' < '9' as texts but not as
// numbers. A cast may make two values one (two BIGINTs above 2^53 as a
// DOUBLE), so a strict and a non-strict bound merge only where the strict
// one is at least as tight: x > a implies x >= b for a >= b, but x >= b
// implies x > a only where b stays above a.

#include "CompileSupport.h"
#include "StepCompiler.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cvorn::sqlcompile {

class ComposedSelect {
public:
    // `input` is the quoted name of the relation the run reads, `inputColumns`
    // its columns; `parameters` the query's, where a repeated condition's
    // values are taken back (without it every condition is kept).
    ComposedSelect(std::string input, const std::vector<std::string>& inputColumns, ParameterList* parameters = nullptr);

    // Adds `step` (compiled over the columns this SELECT gives so far) and
    // returns true; returns false, changing nothing, for a step that cannot
    // join (see above), or that has no column-level form. A step always
    // joins a new ComposedSelect over its own input when it has that form.
    [[nodiscard]] bool add(const StepSql& step);

    // SELECT … FROM input [WHERE …].
    [[nodiscard]] std::string select() const;

private:
    struct Column {
        std::string name;
        // Over the input; for a column that is an input column as it is,
        // that column's quoted name.
        std::string expression;
        // The input column it is unchanged, when it is one.
        std::optional<size_t> input;
        // Holds a user's expression.
        bool userText = false;
        // The conditions its expression joins with AND or OR.
        size_t conditions = 0;
        // ColumnNameHash of its name.
        size_t nameHash = 0;
        // The type its expression last cast it to, while that cast is its
        // value (TRY_CAST of a value of type T to T gives it back as it is).
        std::string castTarget;
        // Its value is text: a text step's result.
        bool text = false;
        // Its expression holds a text step's over a value that may be no
        // text, which DuckDB refuses as it binds the query, read or not:
        // the steps' own SELECTs bind it, so it leaves the query only with
        // its run.
        bool mayRefuseItsInput = false;
    };

    // A bound of the WHERE (see above): its condition is
    // boundCondition(operand, lower, strict, parameter).
    struct Bound {
        // Over the input.
        std::string operand;
        bool lower = false;
        bool strict = false;
        size_t parameter = 0;
        // Its place in m_conditions.
        size_t condition = 0;
        // Its conditionKey, or empty.
        std::string key;
    };

    [[nodiscard]] bool addRowWise(const RowWiseStep& step);
    // A filter's rules one by one; nothing, changing nothing, where its
    // values are not the last ones added (it then joins as one condition).
    [[nodiscard]] std::optional<bool> addFilter(const RowWiseStep& step);
    // Takes `bound` (a step's own, over the input `operand`) into the bound
    // the WHERE holds on that operand from that side, tightening it where
    // the new one is tighter; false, changing nothing, where none takes it.
    [[nodiscard]] bool mergeBound(const std::string& operand, const ConditionBound& bound);
    // Binds m_bounds[index] to `value`, `strict` or not.
    void setBound(size_t index, const CAnyDBValue& value, bool strict);
    [[nodiscard]] bool addProjection(const std::vector<ProjectedColumn>& projection);
    // A rename or a new column, in time that does not grow with the columns
    // (but for a new column's shift of the columns after it).
    [[nodiscard]] bool addEdit(const ColumnEdit& edit);
    // `text` (the engine's, naming columns by their quoted names) over the
    // input; nothing when it reads a user's expression, names what is no
    // column, or grows past the bound. Marks in `read` the columns it reads.
    [[nodiscard]] std::optional<std::string> overInput(const std::string& text, std::vector<bool>* read = nullptr) const;
    // Whether a user's expression reads only columns that are the input's own.
    [[nodiscard]] bool readsInputColumnsOnly(const std::string& expression) const;
    // A user's expression over the input: each column it reads (at
    // `references`) named as the input names it, or, for a column holding
    // an engine's expression, that expression; nothing where one holds a
    // user's expression or the text would grow past the bound.
    [[nodiscard]] std::optional<std::string> withInputNames(const std::string& expression,
        const std::vector<ColumnReference>& references) const;
    [[nodiscard]] std::optional<size_t> columnNamed(std::string_view name) const;
    // Rebuilds m_columnSlots for m_columns.
    void indexColumns();
    // The slot that holds column `position`, found by its nameHash.
    [[nodiscard]] std::optional<size_t> slotOf(size_t position) const;
    // Empties `slot`, moving back the entries after it that probed past it.
    void unindexSlot(size_t slot);
    // Indexes column `position`; false, changing nothing, where a column of
    // the same name is indexed already.
    [[nodiscard]] bool indexColumn(size_t position);
    [[nodiscard]] std::optional<size_t> inputNamed(const std::string& name) const;
    // `condition` (over the input) with the values behind its placeholders,
    // equal for two conditions exactly where both texts and values are;
    // nothing without the parameters or for a placeholder it cannot read.
    [[nodiscard]] std::optional<std::string> conditionKey(const std::string& condition) const;
    // Takes back the values of `condition` (a step's own text), when they
    // are the last ones added and it holds all of them; false otherwise,
    // changing nothing.
    [[nodiscard]] bool takeBackValuesOf(const std::string& condition);

    std::string m_input;
    std::vector<std::string> m_inputColumns;
    std::unordered_map<std::string, size_t, ColumnNameHash, ColumnNameEqual> m_inputByName;
    std::vector<Column> m_columns;
    // The columns by name (sameColumnName; of two that compare equal, the
    // first): open addressing over m_columns, each slot a place in it plus
    // one, 0 where empty. Rebuilt at every projection of a run, so without
    // an allocation per column; kept up to date by an edit.
    std::vector<uint32_t> m_columnSlots;
    std::vector<std::string> m_conditions;
    ParameterList* m_parameters = nullptr;
    // conditionKey of each of m_conditions.
    std::unordered_set<std::string> m_conditionKeys;
    std::vector<Bound> m_bounds;
    // The places in m_bounds of each operand's bounds.
    std::unordered_map<std::string, std::vector<size_t>> m_boundsOf;
    // The AND and OR conditions of the composed SELECT, and of the steps'
    // own SELECTs were each step to keep one.
    size_t m_composedConditions = 0;
    size_t m_stepwiseConditions = 0;
};

} // namespace cvorn::sqlcompile
