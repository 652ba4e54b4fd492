/*
 * Checks what a model asks for in a filter or row removal and converts it to typed rules or SQL.
 * requestedRules() brings both forms of a request to one list of rules, and filterRule() resolves
 * the column, checks the number of values and parses each by the column's type. sqlCondition()
 * runs that same check before writing SQL, so both paths refuse the same rules. Bad input is
 * thrown as a data store error whose text says what to change. Nothing is kept between calls; the
 * one shared item is a constant table of comparison names.
 */
#include "VornTrevani/IntelligenceTools/IntelligenceTransformRequest.h"

#include "VornTrevani/IntelligenceTools/TemporalFilterValues.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace vorn::transformRequest {

namespace {

using Error = IntelligenceDataStoreError;

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

std::string lowered(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

// Missing, empty and whitespace-only text all count as blank.
bool isBlank(const std::optional<std::string>& text)
{
    return !text || trimmed(*text).empty();
}

bool isInteger(CastableTypeId id)
{
    switch (id) {
    case CastableTypeId::TinyInt:
    case CastableTypeId::SmallInt:
    case CastableTypeId::Integer:
    case CastableTypeId::BigInt:
    case CastableTypeId::UTinyInt:
    case CastableTypeId::USmallInt:
    case CastableTypeId::UInteger:
    case CastableTypeId::UBigInt:
        return true;
    default:
        return false;
    }
}

// A finite decimal: optional sign, digits with at most one point, an
// optional exponent. Nothing the platform would also read ("nan", "inf",
// "0x1p3", leading space).
std::optional<double> finiteDecimal(const std::string& text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on both sides of the point are counted together, so "1." and ".5" pass but "."
    // doesn't.
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        size_t exponent = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            ++exponent;
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // std::from_chars takes a leading minus but no plus, so the plus is removed. "+2.5e3" is read
    // as "2.5e3" and gives 2500.
    const std::string plain = text[0] == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The form alone isn't enough: "1e999" is well formed but exceeds a double.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// `negative` marks comparisons that exclude what they name; checkAllNegativeRules() depends on it.
struct ComparisonInfo {
    ComparisonOperator comparison;
    bool negative;
};

// Keys are lower case, so a name must be lowered before the lookup. The table is built once, on
// first use.
const std::map<std::string, ComparisonInfo>& comparisons()
{
    static const std::map<std::string, ComparisonInfo> table = {{"equals", {ComparisonOperator::EQUALS, false}},
        {"not_equals", {ComparisonOperator::NOT_EQUALS, true}}, {"less_than", {ComparisonOperator::LESS_THAN, false}},
        {"less_than_or_equals", {ComparisonOperator::LESS_THAN_OR_EQUALS, false}},
        {"greater_than", {ComparisonOperator::GREATER_THAN, false}},
        {"greater_than_or_equals", {ComparisonOperator::GREATER_THAN_OR_EQUALS, false}},
        {"is_in", {ComparisonOperator::IS_IN, false}}, {"is_not_in", {ComparisonOperator::IS_NOT_IN, true}},
        {"between", {ComparisonOperator::BETWEEN, false}}, {"not_between", {ComparisonOperator::NOT_BETWEEN, true}}};
    return table;
}

// A quote inside the name is doubled, as SQL requires, so it can't end the identifier: a"b becomes
// "a""b".
std::string quotedIdentifier(const std::string& name)
{
    std::string text = "\"";
    for (const char c : name)
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

} // namespace

// Finds the column for a name the model wrote. The result refers into `schema` and must not
// outlive it.
const SchemaItem& resolveColumn(const std::optional<std::string>& name, const std::string& operation, const Schema& schema)
{
    if (isBlank(name))
        throw Error::missingTransformArgument(operation, "column");
    // An exact match wins, so columns that differ only in case can still be told apart.
    for (const SchemaItem& item : schema.columns)
        if (item.name == *name)
            return item;
    const SchemaItem* found = nullptr;
    int matches = 0;
    for (const SchemaItem& item : schema.columns)
        if (QString::fromStdString(item.name).compare(QString::fromStdString(*name), Qt::CaseInsensitive) == 0) {
            found = &item;
            ++matches;
        }
    // A match that ignores case counts only if it is the only one. With columns "Id" and "ID",
    // "id" matches twice and is reported as not found, along with the names that exist.
    if (matches == 1)
        return *found;
    std::vector<std::string> names;
    for (const SchemaItem& item : schema.columns)
        names.push_back(item.name);
    throw Error::columnNotFound(*name, names);
}

std::vector<SchemaItem> resolveColumns(const std::optional<std::vector<std::string>>& names, const std::string& operation,
    const Schema& schema)
{
    if (!names || names->empty())
        throw Error::missingTransformArgument(operation, "columns");
    std::vector<SchemaItem> items;
    // The order asked for is kept, and a column named twice appears twice.
    for (const std::string& name : *names)
        items.push_back(resolveColumn(name, operation, schema));
    return items;
}

// Converts text to a value of the column's type, or throws an error naming the value, the column
// and the type. Only a boolean is trimmed and lowered first; " 5" for an integer column is
// refused.
AnyDatabaseValue parseValue(const std::string& text, const SchemaItem& column)
{
    const CastableTypeId id = column.type.id;
    const auto invalid = [&] { return Error::invalidTransformValue(text, column.name, column.type.stringTypeRepresentation()); };
    if (id == CastableTypeId::Bool) {
        const std::string word = lowered(trimmed(text));
        if (word == "true" || word == "1" || word == "t" || word == "yes" || word == "on")
            return AnyDatabaseValue(true);
        if (word == "false" || word == "0" || word == "f" || word == "no" || word == "off")
            return AnyDatabaseValue(false);
        throw invalid();
    }
    if (isInteger(id)) {
        size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
        // Refuses empty text and a lone sign. It also makes text[0] valid to read further down.
        if (start == text.size())
            throw invalid();
        // Digits only from here, so "5.0", "1e3" and "--5" are refused.
        for (size_t i = start; i < text.size(); ++i)
            if (text[i] < '0' || text[i] > '9')
                throw invalid();
        const std::string plain = text[0] == '+' ? text.substr(1) : text;
        int64_t value = 0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        // The range is that of int64_t, so 9223372036854775808 is refused.
        if (error != std::errc() || end != plain.data() + plain.size())
            throw invalid();
        return AnyDatabaseValue(value);
    }
    if (id == CastableTypeId::Float || id == CastableTypeId::Double) {
        const auto value = finiteDecimal(text);
        if (!value)
            throw invalid();
        return AnyDatabaseValue(*value);
    }
    if (id == CastableTypeId::Decimal) {
        // Kept as text for the engine to convert, but only a finite decimal:
        // "nan" or "inf" would compare as something else.
        if (!finiteDecimal(text))
            throw invalid();
        return AnyDatabaseValue(text);
    }
    // A column that the temporal parser gives no value for falls through, and its text is used
    // unchanged.
    if (std::optional<AnyDatabaseValue> temporal = parseTemporalValue(text, column))
        return std::move(*temporal);
    return AnyDatabaseValue(text);
}

// Writes one value as SQL. Anything that isn't temporal goes through parseValue() first, so text
// that doesn't fit the column throws here and never reaches the statement.
std::string sqlLiteral(const std::string& text, const SchemaItem& column)
{
    const CastableTypeId id = column.type.id;
    // Dates, timestamps and times are the engine's typed literals.
    if (std::optional<std::string> temporal = temporalSQLLiteral(text, column))
        return std::move(*temporal);
    const AnyDatabaseValue value = parseValue(text, column);
    // The parsed value decides, so "yes", "1" and " On " all become TRUE.
    if (id == CastableTypeId::Bool)
        return value.toString() == "true" ? "TRUE" : "FALSE";
    if (isInteger(id))
        return value.toString();
    if (id == CastableTypeId::Decimal)
        return text; // a finite decimal, checked above
    if (id == CastableTypeId::Float || id == CastableTypeId::Double) {
        char buffer[64];
        // parseValue() has already accepted this text by the same function, so the optional holds
        // a value.
        const double number = *finiteDecimal(text);
        // The shortest text that reads back as the same double is written, so "0.10" becomes 0.1.
        // It fits well within 64 characters, so the error needs no handling.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
        (void)error;
        return std::string(buffer, end);
    }
    // Quotes in the text are doubled so the literal ends where it should: O'Brien becomes
    // 'O''Brien'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// A non-empty rule list takes precedence and the single column, operator and values are then
// ignored. Otherwise those three are all required and form one rule. Names and values aren't
// checked against the schema here; filterRule() does that.
std::vector<FilterRulePayload> requestedRules(const IntelligenceTransformRequest& request, const std::string& operation)
{
    if (request.rules && !request.rules->empty())
        return *request.rules;
    if (isBlank(request.column))
        throw Error::missingTransformArgument(operation, "column");
    if (isBlank(request.comparisonOperator))
        throw Error::missingTransformArgument(operation, "operator");
    if (!request.values || request.values->empty())
        throw Error::missingTransformArgument(operation, "values");
    FilterRulePayload rule{*request.column, *request.comparisonOperator, {}};
    // Values in the single form are plain strings, so NULL can be asked for only through the rule
    // list.
    for (const std::string& value : *request.values)
        rule.values.emplace_back(value);
    return {rule};
}

// Refuses a list where each rule excludes something and the columns differ. With a not_equals 1
// and b not_equals 2, a row must pass both to stay, so every row with a = 1 or b = 2 goes, not
// just those with both.
void checkAllNegativeRules(const std::vector<FilterRulePayload>& rules)
{
    if (rules.size() < 2)
        return;
    bool differentColumns = false;
    for (const FilterRulePayload& rule : rules) {
        differentColumns = differentColumns || rule.column != rules.front().column;
        const auto found = comparisons().find(lowered(rule.comparison));
        // One positive rule is enough to accept the list. An unknown name also ends the check,
        // which leaves comparisonOperator() to report it.
        if (found == comparisons().end() || !found->second.negative)
            return;
    }
    if (differentColumns)
        throw Error::invalidTransformArguments(
            "All-negative rules on different columns AND together into 'remove every row matching ANY rule' \u2014 not "
            "'remove the combination'. To remove the rows matching ALL conditions together, use the remove_rows operation "
            "with these conditions stated positively (it is one undoable action). To genuinely remove each set "
            "independently, apply one single-rule filter_rows per column.");
}

ComparisonOperator comparisonOperator(const std::string& name)
{
    const auto found = comparisons().find(lowered(name));
    if (found == comparisons().end())
        throw Error::invalidTransformArguments("\"" + name
            + "\" is not a comparison. Use equals, not_equals, less_than, less_than_or_equals, greater_than, "
              "greater_than_or_equals, is_in, is_not_in, between, or not_between.");
    return found->second.comparison;
}

// Turns one requested rule into a typed one. The number of values is checked before their content:
// at least one for is_in and is_not_in, exactly two for between and not_between, exactly one for
// the rest. sqlCondition() indexes its literals on the strength of these counts.
FilterRule filterRule(const FilterRulePayload& rule, const Schema& schema)
{
    const SchemaItem& column = resolveColumn(rule.column, "filter_rows", schema);
    const ComparisonOperator comparison = comparisonOperator(rule.comparison);
    const size_t count = rule.values.size();
    const std::string quotedColumn = "\"" + column.name + "\"";
    if ((comparison == ComparisonOperator::IS_IN || comparison == ComparisonOperator::IS_NOT_IN) && count == 0)
        throw Error::invalidTransformArguments("is_in needs at least 1 value for " + quotedColumn + ".");
    if ((comparison == ComparisonOperator::BETWEEN || comparison == ComparisonOperator::NOT_BETWEEN) && count != 2)
        throw Error::invalidTransformArguments(
            "between and not_between need exactly 2 values, got " + std::to_string(count) + " for " + quotedColumn + ".");
    if (comparison != ComparisonOperator::IS_IN && comparison != ComparisonOperator::IS_NOT_IN
        && comparison != ComparisonOperator::BETWEEN && comparison != ComparisonOperator::NOT_BETWEEN && count != 1)
        throw Error::invalidTransformArguments(rule.comparison + " takes exactly 1 value, got " + std::to_string(count) + " for "
            + quotedColumn + ". Use is_in for a value list.");
    // NULL has a meaning for equality and membership, but no order, so less_than or between can't
    // take it.
    const bool nullAllowed = comparison == ComparisonOperator::EQUALS || comparison == ComparisonOperator::NOT_EQUALS
        || comparison == ComparisonOperator::IS_IN || comparison == ComparisonOperator::IS_NOT_IN;
    // Every NULL is checked before any value is parsed, so a misplaced NULL
    // is what the model hears of even beside a value that doesn't parse.
    if (!nullAllowed && std::any_of(rule.values.begin(), rule.values.end(), [](const auto& value) { return !value; }))
        throw Error::invalidTransformArguments("NULL can't be compared with " + rule.comparison + " on " + quotedColumn
            + " \u2014 use equals/not_equals NULL, or include NULL in is_in/is_not_in.");
    FilterRule converted;
    // Takes the schema's spelling, which may differ in case from the one requested.
    converted.column = column.name;
    converted.comparisonOperator = comparison;
    for (const std::optional<std::string>& value : rule.values) {
        if (value)
            converted.values.emplace_back(parseValue(*value, column));
        else
            converted.values.emplace_back(std::nullopt);
    }
    return converted;
}

// Gives the opposite of a single equals or is_in rule that includes NULL, and nothing for any
// other request. equals NULL becomes not_equals NULL; is_in 5, NULL becomes is_not_in 5, NULL. An
// unknown comparison name throws instead of giving nothing.
std::optional<FilterRule> inverseNullRule(const std::vector<FilterRulePayload>& rules, const Schema& schema)
{
    if (rules.size() != 1)
        return std::nullopt;
    const FilterRulePayload& rule = rules.front();
    const ComparisonOperator comparison = comparisonOperator(rule.comparison);
    if (comparison != ComparisonOperator::EQUALS && comparison != ComparisonOperator::IS_IN)
        return std::nullopt;
    if (std::none_of(rule.values.begin(), rule.values.end(), [](const auto& value) { return !value; }))
        return std::nullopt;
    return filterRule({rule.column, rule.values.size() == 1 ? "not_equals" : "is_not_in", rule.values}, schema);
}

// Writes a rule as an SQL condition. NULL is kept apart from the literals because SQL yields NULL,
// not true, when a value is compared with it by =, != or IN.
std::string sqlCondition(const FilterRulePayload& rule, const Schema& schema)
{
    // Called for its checks as well as the comparison. After it, the ordering cases have one
    // literal and the between cases two, with no NULL among them.
    const FilterRule checked = filterRule(rule, schema);
    const SchemaItem& column = resolveColumn(rule.column, "remove_rows", schema);
    const std::string c = quotedIdentifier(column.name);
    std::vector<std::string> literals;
    bool hasNull = false;
    for (const std::optional<std::string>& value : rule.values) {
        if (value)
            literals.push_back(sqlLiteral(*value, column));
        else
            hasNull = true;
    }
    const auto joined = [&] {
        std::string text;
        for (size_t i = 0; i < literals.size(); ++i)
            text += (i > 0 ? ", " : "") + literals[i];
        return text;
    };
    // Joins the list test and the NULL test, leaving out whichever doesn't apply. filterRule()
    // demands at least one value, so one part is present. The brackets keep the pair together when
    // the condition is placed beside others.
    const auto parts = [&](const std::string& inPart, const std::string& nullPart, const char* glue) {
        std::vector<std::string> list;
        if (!literals.empty())
            list.push_back(inPart);
        if (hasNull)
            list.push_back(nullPart);
        return list.size() == 1 ? list.front() : "(" + list[0] + glue + list[1] + ")";
    };
    switch (checked.comparisonOperator) {
    case ComparisonOperator::EQUALS:
        // hasNull is tested first because a lone NULL leaves `literals` empty.
        return hasNull ? c + " IS NULL" : c + " = " + literals[0];
    case ComparisonOperator::NOT_EQUALS:
        return hasNull ? c + " IS NOT NULL" : c + " != " + literals[0];
    case ComparisonOperator::LESS_THAN:
        return c + " < " + literals[0];
    case ComparisonOperator::LESS_THAN_OR_EQUALS:
        return c + " <= " + literals[0];
    case ComparisonOperator::GREATER_THAN:
        return c + " > " + literals[0];
    case ComparisonOperator::GREATER_THAN_OR_EQUALS:
        return c + " >= " + literals[0];
    case ComparisonOperator::IS_IN:
        // For an integer column n, the values 1, 2 and NULL give ("n" IN (1, 2) OR "n" IS NULL).
        // With NULL alone the IN text is still built, with an empty list, but parts() drops it.
        return parts(c + " IN (" + joined() + ")", c + " IS NULL", " OR ");
    case ComparisonOperator::IS_NOT_IN:
        // A row must pass both tests here, hence AND. A NULL inside the NOT IN list would keep the
        // condition from ever being true.
        return parts(c + " NOT IN (" + joined() + ")", c + " IS NOT NULL", " AND ");
    case ComparisonOperator::BETWEEN:
        return c + " BETWEEN " + literals[0] + " AND " + literals[1];
    case ComparisonOperator::NOT_BETWEEN:
        return c + " NOT BETWEEN " + literals[0] + " AND " + literals[1];
    default:
        throw Error::invalidTransformArguments("\"" + rule.comparison + "\" cannot be written as a condition.");
    }
}

// A readable form of the rule, not SQL: values are neither quoted nor escaped. A rule on n with 1
// and NULL reads "n" is_in 1, NULL.
std::string ruleText(const FilterRulePayload& rule)
{
    std::string text = "\"" + rule.column + "\" " + rule.comparison + " ";
    for (size_t i = 0; i < rule.values.size(); ++i)
        text += (i > 0 ? ", " : "") + rule.values[i].value_or("NULL");
    return text;
}

} // namespace vorn::transformRequest
