#include "ComposedSelect.h"

#include "FilterConditions.h"

#include "Support/AsciiCase.h"

#include "CVornCore/Sql/ParameterValue.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

namespace cvorn::sqlcompile {

namespace {

// A composed expression longer than this is not copied into another one:
// an expression that reads its column twice doubles per step.
constexpr size_t longestCopiedExpression = 4096;

// The conditions joined with AND or OR in `text`, counted as the check
// before a query is prepared counts them.
size_t conditionCount(std::string_view text)
{
    size_t count = 0;
    for (const SqlToken& token : scanSql(text).tokens) {
        if (token.kind != SqlTokenKind::word)
            continue;
        const std::string_view word = token.text(text);
        if (sqlWordIs(word, "AND") || sqlWordIs(word, "OR"))
            ++count;
    }
    return count;
}

// The number of a placeholder token ("$7": 7), or nothing for another form.
std::optional<size_t> placeholderNumber(std::string_view token)
{
    if (token.size() < 2 || token.front() != '$')
        return std::nullopt;
    size_t number = 0;
    const auto [end, error] = std::from_chars(token.data() + 1, token.data() + token.size(), number);
    if (error != std::errc() || end != token.data() + token.size() || number == 0)
        return std::nullopt;
    return number;
}

// Adds the numbers of the placeholders in `text` to `numbers`; false for
// one it cannot read.
bool placeholdersOf(std::string_view text, std::set<size_t>& numbers)
{
    for (const SqlToken& token : tokenizeSqlLeniently(text)) {
        if (token.kind != SqlTokenKind::parameter)
            continue;
        const std::optional<size_t> number = placeholderNumber(token.text(text));
        if (!number)
            return false;
        numbers.insert(*number);
    }
    return true;
}

// -1, 0 or 1 as DuckDB orders `a` and `b`, for two values of one type that
// DuckDB compares as numbers and casts only to types that keep their order
// (an integer type, FLOAT, DOUBLE, DATE); nothing for any other pair. A
// text is cast to its operand's type where it stands, and orders as texts
// otherwise than as numbers; a DECIMAL is held as its text; a timestamp
// without a zone, cast for an operand with one, moves with the zone's
// offsets, which leaves the times skipped at a change of offset out of
// order.
std::optional<int> boundOrder(const CAnyDBValue& a, const CAnyDBValue& b)
{
    if (a.isNull() || b.isNull() || a.getType() != b.getType())
        return std::nullopt;
    const auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // NaN is above every other value and equal to itself; -0 equals 0.
    const auto floating = [&](double x, double y) {
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) == std::isnan(y) ? 0 : (std::isnan(x) ? 1 : -1);
        return order(x, y);
    };
    switch (a.getType()) {
    case CCastableTypeId::TINYINT: return order(a.getTinyInt(), b.getTinyInt());
    case CCastableTypeId::SMALLINT: return order(a.getSmallInt(), b.getSmallInt());
    case CCastableTypeId::INTEGER:
    case CCastableTypeId::DATE: return order(a.getInt(), b.getInt());
    case CCastableTypeId::BIGINT: return order(a.getBigInt(), b.getBigInt());
    case CCastableTypeId::UTINYINT: return order(a.getUTinyInt(), b.getUTinyInt());
    case CCastableTypeId::USMALLINT: return order(a.getUSmallInt(), b.getUSmallInt());
    case CCastableTypeId::UINTEGER: return order(a.getUInt(), b.getUInt());
    case CCastableTypeId::UBIGINT: return order(a.getUBigInt(), b.getUBigInt());
    case CCastableTypeId::FLOAT: return floating(a.getFloat(), b.getFloat());
    case CCastableTypeId::DOUBLE: return floating(a.getDouble(), b.getDouble());
    default: return std::nullopt;
    }
}

// `text` with each placeholder from `first` on numbered as `numbers` says
// (numbers[n - first] for $n).
std::string renumbered(const std::string& text, size_t first, const std::vector<size_t>& numbers)
{
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    for (const SqlToken& token : tokenizeSqlLeniently(text)) {
        if (token.kind != SqlTokenKind::parameter)
            continue;
        const std::optional<size_t> number = placeholderNumber(token.text(text));
        if (!number || *number < first)
            continue;
        out.append(text, copied, token.begin - copied);
        out += '$';
        out += std::to_string(numbers[*number - first]);
        copied = token.end;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

} // namespace

ComposedSelect::ComposedSelect(std::string input, const std::vector<std::string>& inputColumns, ParameterList* parameters)
    : m_input(std::move(input))
    , m_inputColumns(inputColumns)
    , m_parameters(parameters)
{
    m_columns.reserve(inputColumns.size());
    for (size_t i = 0; i < inputColumns.size(); ++i) {
        m_inputByName.emplace(inputColumns[i], i);
        m_columns.push_back({inputColumns[i], quoteIdentifier(inputColumns[i]), i, false, 0, ColumnNameHash{}(inputColumns[i])});
    }
    indexColumns();
}

void ComposedSelect::indexColumns()
{
    size_t size = 16;
    while (size < 2 * m_columns.size())
        size *= 2;
    m_columnSlots.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        for (size_t slot = m_columns[i].nameHash & mask;; slot = (slot + 1) & mask) {
            const uint32_t held = m_columnSlots[slot];
            if (held == 0) {
                m_columnSlots[slot] = static_cast<uint32_t>(i + 1);
                break;
            }
            if (sameColumnName(m_columns[held - 1].name, m_columns[i].name))
                break;
        }
    }
}

std::optional<size_t> ComposedSelect::slotOf(size_t position) const
{
    const size_t mask = m_columnSlots.size() - 1;
    for (size_t slot = m_columns[position].nameHash & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = m_columnSlots[slot];
        if (held == 0)
            return std::nullopt;
        if (held == position + 1)
            return slot;
    }
}

void ComposedSelect::unindexSlot(size_t slot)
{
    // Linear probing's deletion: an entry after the hole moves into it
    // unless its home slot lies between the hole and where it is (cyclically).
    const size_t mask = m_columnSlots.size() - 1;
    size_t hole = slot;
    for (size_t next = (hole + 1) & mask; m_columnSlots[next] != 0; next = (next + 1) & mask) {
        const size_t home = m_columns[m_columnSlots[next] - 1].nameHash & mask;
        const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!staysPut) {
            m_columnSlots[hole] = m_columnSlots[next];
            hole = next;
        }
    }
    m_columnSlots[hole] = 0;
}

bool ComposedSelect::indexColumn(size_t position)
{
    const size_t mask = m_columnSlots.size() - 1;
    for (size_t slot = m_columns[position].nameHash & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = m_columnSlots[slot];
        if (held == 0) {
            m_columnSlots[slot] = static_cast<uint32_t>(position + 1);
            return true;
        }
        if (sameColumnName(m_columns[held - 1].name, m_columns[position].name))
            return false;
    }
}

std::optional<size_t> ComposedSelect::columnNamed(std::string_view name) const
{
    const size_t mask = m_columnSlots.size() - 1;
    for (size_t slot = ColumnNameHash{}(name) & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = m_columnSlots[slot];
        if (held == 0)
            return std::nullopt;
        if (sameColumnName(m_columns[held - 1].name, name))
            return held - 1;
    }
}

std::optional<size_t> ComposedSelect::inputNamed(const std::string& name) const
{
    const auto found = m_inputByName.find(name);
    return found == m_inputByName.end() ? std::nullopt : std::optional<size_t>(found->second);
}

bool ComposedSelect::add(const StepSql& step)
{
    if (step.rowWise)
        return addRowWise(*step.rowWise);
    if (step.projection)
        return addProjection(*step.projection);
    if (step.edit)
        return addEdit(*step.edit);
    return false;
}

std::optional<std::string> ComposedSelect::overInput(const std::string& text, std::vector<bool>* read) const
{
    const SqlScan scan = scanSql(text);
    if (scan.unterminated != SqlScan::Unterminated::none)
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    bool grew = false;
    for (const SqlToken& token : scan.tokens) {
        if (token.kind != SqlTokenKind::quotedIdentifier)
            continue;
        const auto index = columnNamed(unquotedIdentifier(token.text(text)));
        if (!index)
            return std::nullopt;
        const Column& column = m_columns[*index];
        if (column.userText)
            return std::nullopt;
        if (read)
            (*read)[*index] = true;
        out.append(text, copied, token.begin - copied);
        if (column.input) {
            out += column.expression;
        } else {
            out += "(" + column.expression + ")";
            grew = true;
        }
        copied = token.end;
    }
    out.append(text, copied, std::string::npos);
    if (grew && out.size() > std::max(longestCopiedExpression, text.size()))
        return std::nullopt;
    return out;
}

std::optional<std::string> ComposedSelect::conditionKey(const std::string& condition) const
{
    if (!m_parameters)
        return std::nullopt;
    const SqlScan scan = scanSql(condition);
    if (scan.unterminated != SqlScan::Unterminated::none)
        return std::nullopt;
    // The text with each placeholder as "$", then each value's type and
    // literal, each literal after its length: no two different conditions
    // spell one key.
    std::string shape;
    std::string values;
    size_t copied = 0;
    for (const SqlToken& token : scan.tokens) {
        if (token.kind != SqlTokenKind::parameter)
            continue;
        const std::optional<size_t> number = placeholderNumber(token.text(condition));
        if (!number || *number > m_parameters->size())
            return std::nullopt;
        const CAnyDBValue& value = m_parameters->values()[*number - 1];
        std::optional<std::string> literal;
        try {
            literal = inlineParameters("$1", {value});
        } catch (const EngineFailure&) {
            return std::nullopt;
        }
        if (!literal)
            return std::nullopt;
        shape.append(condition, copied, token.begin - copied);
        shape += '$';
        copied = token.end;
        values += std::to_string(static_cast<int32_t>(value.getType())) + ":" + std::to_string(literal->size()) + ":" + *literal;
    }
    shape.append(condition, copied, std::string::npos);
    return std::to_string(shape.size()) + ":" + shape + values;
}

bool ComposedSelect::takeBackValuesOf(const std::string& condition)
{
    if (!m_parameters)
        return false;
    std::set<size_t> numbers;
    if (!placeholdersOf(condition, numbers))
        return false;
    // The step's values are the last ones added, each placeholder of them
    // in its text: without it, none is read.
    const size_t size = m_parameters->size();
    if (numbers.size() > size || (!numbers.empty() && (*numbers.begin() != size - numbers.size() + 1 || *numbers.rbegin() != size)))
        return false;
    m_parameters->truncate(size - numbers.size());
    return true;
}

void ComposedSelect::setBound(size_t index, const CAnyDBValue& value, bool strict)
{
    Bound& bound = m_bounds[index];
    m_parameters->replace(bound.parameter, value);
    bound.strict = strict;
    std::string& condition = m_conditions[bound.condition];
    condition = boundCondition(bound.operand, bound.lower, bound.strict, bound.parameter);
    if (!bound.key.empty())
        m_conditionKeys.erase(bound.key);
    bound.key = conditionKey(condition).value_or(std::string());
    if (!bound.key.empty())
        m_conditionKeys.insert(bound.key);
}

bool ComposedSelect::mergeBound(const std::string& operand, const ConditionBound& bound)
{
    const auto found = m_boundsOf.find(operand);
    if (found == m_boundsOf.end())
        return false;
    const CAnyDBValue value = m_parameters->values()[bound.parameter - 1];
    // The held bound of the same strictness, else the one of the other.
    std::optional<size_t> same;
    std::optional<size_t> other;
    for (const size_t index : found->second) {
        const Bound& held = m_bounds[index];
        if (held.lower != bound.lower || !boundOrder(value, m_parameters->values()[held.parameter - 1]))
            continue;
        (held.strict == bound.strict ? same : other) = index;
    }
    // Above 0 where the new bound is the tighter, 0 where both are as tight.
    const auto tighter = [&](size_t index) {
        const int order = *boundOrder(value, m_parameters->values()[m_bounds[index].parameter - 1]);
        return bound.lower ? order : -order;
    };
    if (same) {
        if (tighter(*same) > 0)
            setBound(*same, value, bound.strict);
        return true;
    }
    if (!other)
        return false;
    // x > a holds x >= b for a >= b, and x >= b holds x > a only where
    // b stays above a in every cast (see the header): that one joins.
    if (bound.strict && tighter(*other) >= 0) {
        setBound(*other, value, true);
        return true;
    }
    return !bound.strict && tighter(*other) <= 0;
}

std::optional<bool> ComposedSelect::addFilter(const RowWiseStep& step)
{
    if (!m_parameters)
        return std::nullopt;
    // The step's values are the last ones added, each placeholder of them in
    // its condition (as takeBackValuesOf asks).
    std::set<size_t> numbers;
    if (!placeholdersOf(step.condition, numbers))
        return std::nullopt;
    const size_t size = m_parameters->size();
    if (numbers.size() > size || (!numbers.empty() && (*numbers.begin() != size - numbers.size() + 1 || *numbers.rbegin() != size)))
        return std::nullopt;
    const size_t first = size - numbers.size() + 1;
    // Each rule over the input, and a bound's operand.
    struct Part {
        std::string text;
        std::optional<std::string> operand;
    };
    std::vector<Part> parts;
    parts.reserve(step.conditionParts.size());
    size_t conditions = 0;
    for (const RuleCondition& rule : step.conditionParts) {
        std::optional<std::string> text = overInput(rule.text);
        if (!text)
            return false;
        std::optional<std::string> operand;
        if (rule.bound && rule.bound->parameter >= first && rule.bound->parameter <= size) {
            const CAnyDBValue& value = m_parameters->values()[rule.bound->parameter - 1];
            if (boundOrder(value, value) && !(operand = overInput(rule.bound->operand)))
                return false;
        }
        conditions += conditionCount(*text);
        parts.push_back({std::move(*text), std::move(operand)});
    }
    // No more conditions than the step's own SELECT would hold (addRowWise).
    const size_t stepwise = m_stepwiseConditions + conditionCount(step.condition);
    if (m_composedConditions + conditions > stepwise)
        return false;
    m_stepwiseConditions = stepwise;

    const size_t firstCondition = m_conditions.size();
    const size_t firstBound = m_bounds.size();
    for (size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        std::optional<std::string> key = conditionKey(part.text);
        if (key && m_conditionKeys.contains(*key))
            continue;
        const std::optional<ConditionBound>& bound = step.conditionParts[i].bound;
        if (part.operand && mergeBound(*part.operand, *bound))
            continue;
        m_composedConditions += conditionCount(part.text);
        if (part.operand) {
            m_boundsOf[*part.operand].push_back(m_bounds.size());
            m_bounds.push_back({*part.operand, bound->lower, bound->strict, bound->parameter, m_conditions.size(),
                key.value_or(std::string())});
        }
        if (key)
            m_conditionKeys.insert(std::move(*key));
        m_conditions.push_back(std::move(part.text));
    }

    // The step's values its kept rules read, numbered on from the ones
    // before; the others go.
    std::set<size_t> kept;
    for (size_t i = firstCondition; i < m_conditions.size(); ++i)
        placeholdersOf(m_conditions[i], kept);
    std::vector<size_t> renumbering(size + 1 - first, 0);
    std::vector<CAnyDBValue> values;
    bool moved = false;
    for (const size_t number : kept) {
        if (number < first)
            continue;
        renumbering[number - first] = first + values.size();
        moved = moved || number != first + values.size();
        values.push_back(m_parameters->values()[number - 1]);
    }
    for (size_t i = 0; i < values.size(); ++i)
        m_parameters->replace(first + i, std::move(values[i]));
    m_parameters->truncate(first - 1 + values.size());
    if (moved) {
        for (size_t i = firstCondition; i < m_conditions.size(); ++i)
            m_conditions[i] = renumbered(m_conditions[i], first, renumbering);
        for (size_t i = firstBound; i < m_bounds.size(); ++i)
            m_bounds[i].parameter = renumbering[m_bounds[i].parameter - first];
    }
    return true;
}

bool ComposedSelect::addRowWise(const RowWiseStep& step)
{
    if (step.column.empty() && !step.conditionParts.empty())
        if (const std::optional<bool> added = addFilter(step))
            return *added;
    // A cast of a column this run has just cast to the same type: its value
    // is already of that type (a column cast in every cycle of a long frame
    // would otherwise nest one cast per cycle).
    if (!step.castTarget.empty() && step.condition.empty()) {
        if (const auto column = columnNamed(step.column); column && m_columns[*column].castTarget == step.castTarget)
            return true;
    }
    std::optional<std::string> condition;
    if (!step.condition.empty() && !(condition = overInput(step.condition)))
        return false;
    std::optional<std::string> key = condition ? conditionKey(*condition) : std::nullopt;
    // A filter's condition the WHERE holds already: only its values go.
    if (key && step.column.empty() && m_conditionKeys.contains(*key) && takeBackValuesOf(step.condition)) {
        m_stepwiseConditions += conditionCount(step.condition);
        return true;
    }
    std::optional<size_t> replaced;
    std::optional<std::string> expression;
    std::vector<bool> read(m_columns.size(), false);
    if (!step.column.empty()) {
        replaced = columnNamed(step.column);
        if (!replaced || !(expression = overInput(step.expression, &read)))
            return false;
        // An expression the new one does not read would vanish from the
        // query, and with it any parameter only it holds.
        if (!m_columns[*replaced].input && !read[*replaced])
            return false;
    }
    // The new expression holds those of the columns it reads.
    bool holdsRefusable = replaced && step.takesTextOnly && !m_columns[*replaced].text;
    for (size_t k = 0; k < read.size() && !holdsRefusable; ++k)
        holdsRefusable = read[k] && m_columns[k].mayRefuseItsInput;
    // Each copy of a column's expression repeats its conditions, which the
    // steps one after the other hold once: the run may not hold more than
    // they would, or a frame that prepared step by step could be refused.
    const size_t conditions = condition ? conditionCount(*condition) : 0;
    const size_t expressionConditions = expression ? conditionCount(*expression) : 0;
    const size_t composed = m_composedConditions + conditions + expressionConditions
        - (replaced ? m_columns[*replaced].conditions : 0);
    const size_t stepwise = m_stepwiseConditions + conditionCount(step.condition) + conditionCount(step.expression);
    if (composed > stepwise)
        return false;
    m_composedConditions = composed;
    m_stepwiseConditions = stepwise;
    if (key)
        m_conditionKeys.insert(std::move(*key));
    if (condition)
        m_conditions.push_back(std::move(*condition));
    if (replaced) {
        Column& column = m_columns[*replaced];
        column.expression = std::move(*expression);
        column.input = std::nullopt;
        column.userText = false;
        column.conditions = expressionConditions;
        column.castTarget = step.castTarget;
        column.text = step.takesTextOnly;
        column.mayRefuseItsInput = holdsRefusable;
    }
    return true;
}

bool ComposedSelect::readsInputColumnsOnly(const std::string& expression) const
{
    const SqlScan scan = scanSql(expression);
    if (scan.unterminated != SqlScan::Unterminated::none)
        return false;
    // A word before a "*" is an operand where it is a column.
    const auto wordIsOperand = [&](std::string_view word) { return columnNamed(word) || m_inputByName.contains(std::string(word)); };
    for (size_t index = 0; index < scan.tokens.size(); ++index) {
        const SqlToken& token = scan.tokens[index];
        std::string name;
        // Every column (a star, COLUMNS(*)) or one by its place: only where
        // the columns are still the input's, in its order. COLUMNS('regex')
        // or COLUMNS(lambda) picks columns by a pattern over all of them: as
        // a star.
        bool everyColumn = false;
        if (token.kind == SqlTokenKind::word) {
            name = std::string(token.text(expression));
            everyColumn = sqlWordIs(name, "COLUMNS");
        } else if (token.kind == SqlTokenKind::quotedIdentifier) {
            name = unquotedIdentifier(token.text(expression));
        } else if (token.kind == SqlTokenKind::symbol
            && ((token.text(expression) == "*" && !operandBefore(scan, expression, index, wordIsOperand)) || token.text(expression) == "#")) {
            everyColumn = true;
        } else {
            continue;
        }
        if (everyColumn) {
            if (m_columns.size() != m_inputColumns.size())
                return false;
            for (size_t i = 0; i < m_columns.size(); ++i)
                if (m_columns[i].input != i || m_columns[i].name != m_inputColumns[i])
                    return false;
            continue;
        }
        const auto current = columnNamed(name);
        const auto input = inputNamed(name);
        if (!current && !input)
            continue;
        if (!current || !input || m_columns[*current].input != *input)
            return false;
    }
    return true;
}

std::optional<std::string> ComposedSelect::withInputNames(const std::string& expression,
    const std::vector<ColumnReference>& references) const
{
    std::string out;
    out.reserve(expression.size() + 16);
    size_t cursor = 0;
    bool grew = false;
    for (const ColumnReference& reference : references) {
        const std::optional<size_t> current = columnNamed(reference.name);
        if (!current || m_columns[*current].userText || reference.offset < cursor)
            return std::nullopt;
        const Column& column = m_columns[*current];
        out.append(expression, cursor, reference.offset - cursor);
        if (column.input) {
            out += quoteIdentifier(m_inputColumns[*column.input]);
        } else {
            out += "(" + column.expression + ")";
            grew = true;
        }
        cursor = reference.offset + reference.length;
    }
    out.append(expression, cursor, std::string::npos);
    if (grew && out.size() > std::max(longestCopiedExpression, expression.size()))
        return std::nullopt;
    return out;
}

bool ComposedSelect::addProjection(const std::vector<ProjectedColumn>& projection)
{
    // First every check, then the new columns: a column copied once is
    // moved, not copied (a long run of steps would copy every composed
    // expression at every step). `sources` holds each item's column of this
    // SELECT, or newColumn and the new expression's conditions.
    constexpr size_t newColumn = SIZE_MAX;
    struct Source {
        size_t column;
        size_t conditions;
    };
    std::vector<Source> sources;
    sources.reserve(projection.size());
    std::vector<uint32_t> copies(m_columns.size(), 0);
    bool userTextCopiedTwice = false;
    size_t conditions = 0;
    size_t copiedConditions = 0;
    for (const ProjectedColumn& item : projection) {
        if (item.copies.empty()) {
            if (!readsInputColumnsOnly(item.expression))
                return false;
            const size_t count = conditionCount(item.expression);
            conditions += count;
            sources.push_back({newColumn, count});
            continue;
        }
        const auto index = columnNamed(item.copies);
        if (!index)
            return false;
        const Column& source = m_columns[*index];
        // A second copy writes its expression out again in the composed
        // query, where the steps' own form would name the column once.
        if (copies[*index] > 0) {
            copiedConditions += source.conditions;
            // A user's expression is evaluated once, where it stands.
            userTextCopiedTwice = userTextCopiedTwice || source.userText;
        }
        ++copies[*index];
        sources.push_back({*index, 0});
    }
    if (userTextCopiedTwice)
        return false;
    // A column dropped here takes its expression out of the query, and the
    // parameters only it holds would be left unbound: it may go where
    // another kept expression or a condition reads each of them (a value
    // step's column read by a new column), or where it holds none. A text
    // step's expression DuckDB may refuse as it binds it stays, ending the
    // run: the steps' own SELECTs bind every column before DuckDB drops
    // those nothing reads, and so fail. Otherwise dropping it changes no row
    // (a user's expression in a run gives one value per row; set-returning
    // ones keep a SELECT of their own).
    std::optional<std::set<size_t>> kept;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (copies[i] != 0 || m_columns[i].input)
            continue;
        if (m_columns[i].mayRefuseItsInput)
            return false;
        if (!kept) {
            kept.emplace();
            for (size_t k = 0; k < m_columns.size(); ++k)
                if (copies[k] != 0)
                    placeholdersOf(m_columns[k].expression, *kept);
            for (const std::string& condition : m_conditions)
                placeholdersOf(condition, *kept);
            for (const ProjectedColumn& item : projection)
                if (item.copies.empty())
                    placeholdersOf(item.expression, *kept);
        }
        std::set<size_t> dropped;
        if (!placeholdersOf(m_columns[i].expression, dropped))
            return false;
        if (!std::includes(kept->begin(), kept->end(), dropped.begin(), dropped.end()))
            return false;
    }

    std::vector<Column> columns;
    columns.reserve(projection.size());
    for (size_t i = 0; i < projection.size(); ++i) {
        const ProjectedColumn& item = projection[i];
        if (sources[i].column == newColumn) {
            columns.push_back({item.name, item.expression, std::nullopt, true, sources[i].conditions, ColumnNameHash{}(item.name)});
            continue;
        }
        Column& source = m_columns[sources[i].column];
        // The last copy of a column takes it.
        if (--copies[sources[i].column] == 0)
            columns.push_back(std::move(source));
        else
            columns.push_back(source);
        if (columns.back().name != item.name) {
            columns.back().name = item.name;
            columns.back().nameHash = ColumnNameHash{}(item.name);
        }
    }
    m_composedConditions += conditions + copiedConditions;
    m_stepwiseConditions += conditions;
    m_columns = std::move(columns);
    indexColumns();
    return true;
}

bool ComposedSelect::addEdit(const ColumnEdit& edit)
{
    // What addProjection makes of the same projection: every other column
    // copied once, so nothing is dropped and nothing copied twice.
    if (!edit.expression) {
        if (edit.position >= m_columns.size())
            return false;
        Column& column = m_columns[edit.position];
        const std::optional<size_t> slot = slotOf(edit.position);
        column.name = edit.name;
        column.nameHash = ColumnNameHash{}(edit.name);
        if (!slot) {
            indexColumns();
            return true;
        }
        unindexSlot(*slot);
        if (!indexColumn(edit.position))
            indexColumns();
        return true;
    }
    if (edit.position > m_columns.size())
        return false;
    std::optional<std::string> expression = *edit.expression;
    if (!readsInputColumnsOnly(*expression)) {
        expression = edit.references ? withInputNames(*edit.expression, *edit.references) : std::nullopt;
        if (!expression)
            return false;
    }
    // An engine's expression written in for a column repeats its
    // conditions, which the steps one after the other hold once.
    const size_t conditions = conditionCount(*expression);
    const size_t stepwise = conditionCount(*edit.expression);
    if (m_composedConditions + conditions > m_stepwiseConditions + stepwise)
        return false;
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(edit.position),
        Column{edit.name, std::move(*expression), std::nullopt, true, conditions, ColumnNameHash{}(edit.name)});
    m_composedConditions += conditions;
    m_stepwiseConditions += stepwise;
    if (m_columnSlots.size() < 2 * m_columns.size()) {
        indexColumns();
        return true;
    }
    // The columns after the new one moved one place on.
    for (uint32_t& held : m_columnSlots) {
        if (held > edit.position)
            ++held;
    }
    if (!indexColumn(edit.position))
        indexColumns();
    return true;
}

std::string ComposedSelect::select() const
{
    // Where the input's columns keep their names and order (some replaced,
    // some gone) between new columns before and after them, the star keeps
    // the text short for a wide frame: a, * EXCLUDE (…) REPLACE (…), b.
    size_t first = m_columns.size();
    size_t last = 0;
    bool starForm = true;
    std::optional<size_t> previous;
    for (size_t i = 0; i < m_columns.size() && starForm; ++i) {
        const auto input = inputNamed(m_columns[i].name);
        if (!input)
            continue;
        starForm = m_inputColumns[*input] == m_columns[i].name && (!previous || *input > *previous);
        previous = input;
        first = std::min(first, i);
        last = i;
    }
    if (starForm && first < m_columns.size()) {
        for (size_t i = first; i <= last && starForm; ++i)
            starForm = inputNamed(m_columns[i].name).has_value();
    }
    std::string list;
    const auto item = [&](const Column& column) {
        const std::string name = quoteIdentifier(column.name);
        list += (list.empty() ? "" : ", ") + (column.expression == name ? name : column.expression + " AS " + name);
    };
    if (starForm && first < m_columns.size()) {
        for (size_t i = 0; i < first; ++i)
            item(m_columns[i]);
        std::vector<bool> kept(m_inputColumns.size(), false);
        std::string replacements;
        for (size_t i = first; i <= last; ++i) {
            const size_t input = *inputNamed(m_columns[i].name);
            kept[input] = true;
            if (m_columns[i].input != input)
                replacements += (replacements.empty() ? "" : ", ") + m_columns[i].expression + " AS " + quoteIdentifier(m_columns[i].name);
        }
        std::string excluded;
        for (size_t i = 0; i < kept.size(); ++i)
            if (!kept[i])
                excluded += (excluded.empty() ? "" : ", ") + quoteIdentifier(m_inputColumns[i]);
        std::string star = "*";
        if (!excluded.empty())
            star += " EXCLUDE (" + excluded + ")";
        if (!replacements.empty())
            star += " REPLACE (" + replacements + ")";
        list += (list.empty() ? "" : ", ") + star;
        for (size_t i = last + 1; i < m_columns.size(); ++i)
            item(m_columns[i]);
    } else {
        for (const Column& column : m_columns)
            item(column);
    }
    std::string out = "SELECT " + list + " FROM " + m_input;
    if (const std::string where = conjunction(m_conditions); !where.empty())
        out += " WHERE " + where;
    return out;
}

} // namespace cvorn::sqlcompile
