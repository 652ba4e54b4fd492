/*
 * Builds the expression text for splitting a column, one item per requested part, quoting names
 * and literals so that a quote inside them cannot end them early.
 */
#include "VornTrevani/ColumnOps/SplitColumnExpression.h"

namespace vorn {

namespace {

// Doubles each inner quote, so a'b in single quotes becomes 'a''b'.
std::string quoted(const std::string& text, char quote)
{
    std::string out(1, quote);
    for (char c : text) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

} // namespace

std::string expressionColumnReference(const std::string& column)
{
    return quoted(column, '"');
}

std::string expressionTextLiteral(const std::string& text)
{
    return quoted(text, '\'');
}

std::vector<SplitColumnExpression> splitColumnExpressions(const std::string& column, const std::string& separator,
    int count, bool autoTrim, bool fromEnd)
{
    std::vector<SplitColumnExpression> items;
    const std::string split = "split(" + expressionColumnReference(column) + ", " + expressionTextLiteral(separator) + ")";
    // A count of zero or less yields an empty list.
    for (int k = 1; k <= count; ++k) {
        // Counted from the end, the parts still run left to right: with count 3 the indexes are
        // length - 2, length - 1 and length - 0.
        std::string part = fromEnd ? split + "[array_length(" + split + ") - " + std::to_string(count - k) + "]"
                                   : split + "[" + std::to_string(k) + "]";
        if (autoTrim)
            part = "trim(" + part + ")";
        SplitColumnExpression item;
        item.expression = std::move(part);
        item.columnName = column + "_split_" + std::to_string(k);
        // Each item is placed after the one before it, which keeps the new columns in part order.
        item.placedAfterColumn = items.empty() ? column : items.back().columnName;
        item.referencedColumns = {column};
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace vorn
