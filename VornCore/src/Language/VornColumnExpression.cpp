/*
 * Puts the engine's expression parser behind an interface that uses the core's types: it validates
 * an expression, finds and renames its columns, detects aggregates and works out what value is
 * being typed at the cursor. Schemas are translated to the engine's form on the way in. Positions
 * are UTF-16 units for the caller and bytes for the engine, and strings coming back are made valid
 * UTF-8.
 */
#include "VornCore/Language/VornColumnExpression.h"

#include "VornCore/Language/TextOffsets.h"

#include "Support/Utf8.h"

#include "CVornCore/Language/VornExpressionParser.h"

#include <algorithm>
#include <cctype>

namespace vorn {

namespace {

// The engine's table schema: each column with the engine's text of its type.
cvorn::TableSchema tableSchemaOf(const Schema& schema)
{
    cvorn::TableSchema out;
    out.reserve(schema.columns.size());
    // Keeps the column order of the schema.
    for (const SchemaItem& item : schema.columns)
        out.emplace_back(item.name, item.type.toCCastableType().ToString());
    return out;
}

} // namespace

ValueCompletionOperator valueCompletionOperatorFromEngineCode(int32_t code) noexcept
{
    // Codes 1 to 10 map straight to enumerators, so the enum's numbering must match the engine's.
    // 0 and 11 both give none.
    if (code < 1 || code > 10)
        return ValueCompletionOperator::none;
    return static_cast<ValueCompletionOperator>(code);
}

bool ValueCompletionContext::isDateType() const
{
    std::string upper = expectedTypeName;
    // The parameter is unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The prefix covers TIME and the TIMESTAMP variants, so "timestamp_ms" counts as a date type.
    // DATE must match in full.
    return upper == "DATE" || upper.starts_with("TIME");
}

VornParserOutcome VornColumnExpression::validateExpression(const std::string& expression, const Schema& tableSchema)
{
    const cvorn::CExpressionValidation result = cvorn::VornExpressionParser::ValidateExpression(expression, tableSchemaOf(tableSchema));
    VornParserOutcome outcome;
    outcome.isValid = result.isValid;
    // Without an error the message and location keep their initial values, so callers should look
    // at isValid first.
    if (result.error) {
        outcome.errorMessage = detail::validUtf8(result.error->message);
        // The engine's position is a byte offset into the same expression, converted so the editor
        // can mark the spot.
        outcome.errorLocation = utf16Offset(expression, result.error->position);
    }
    return outcome;
}

bool VornColumnExpression::expressionContainsAggregates(const std::string& expression)
{
    return cvorn::VornExpressionParser::ColumnExpressionContainsAggregate(expression);
}

std::vector<std::string> VornColumnExpression::referencedColumnsInColumnExpression(const std::string& expression)
{
    std::vector<std::string> columns = cvorn::VornExpressionParser::ReferencedColumnsInColumnExpression(expression);
    for (std::string& column : columns)
        column = detail::validUtf8(column);
    return columns;
}

// An empty optional from the parser is handed on unchanged, so a caller can tell it from a
// rewritten expression.
std::optional<std::string> VornColumnExpression::replacingColumnReference(
    const std::string& expression, const std::string& oldName, const std::string& newName)
{
    std::optional<std::string> rewritten = cvorn::VornExpressionParser::ReplacingColumnReference(expression, oldName, newName);
    if (rewritten)
        *rewritten = detail::validUtf8(*rewritten);
    return rewritten;
}

ValueCompletionContext VornColumnExpression::analyzeValueContext(
    const std::string& expression, int64_t cursorPosition, const Schema& tableSchema)
{
    // The cursor goes the other way, from UTF-16 units to bytes: after a leading é, cursor 1
    // becomes byte 2. A negative cursor is treated as the start.
    const cvorn::CValueContext result = cvorn::VornExpressionParser::AnalyzeValueContext(
        expression, utf8Offset(expression, cursorPosition), tableSchemaOf(tableSchema));
    // The values are matched by position, and three neighbours are strings, so a swapped pair
    // would still compile.
    return {result.isInValuePosition, detail::validUtf8(result.targetColumn), detail::validUtf8(result.partialValue),
        detail::validUtf8(result.expectedTypeName), valueCompletionOperatorFromEngineCode(result.operatorCode)};
}

} // namespace vorn
