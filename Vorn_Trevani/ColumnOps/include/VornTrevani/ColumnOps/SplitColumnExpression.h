#pragma once
// One new column made by splitting a text column at a separator: its
// expression in the expression language, its name, where it goes and what it
// reads. The split sheet builds them (splitColumnExpressions) and its preview
// evaluates them; splitColumn appends them as custom-column steps.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct SplitColumnExpression {
    std::string expression;
    std::string columnName;
    std::optional<std::string> placedAfterColumn;
    std::vector<std::string> referencedColumns;

    friend bool operator==(const SplitColumnExpression&, const SplitColumnExpression&) = default;
};

// A column reference of the expression language: the name in double quotes,
// each double quote inside doubled, so any name (spaces, quotes, keywords)
// reads that column and nothing else.
[[nodiscard]] std::string expressionColumnReference(const std::string& column);
// A text literal of the expression language: single quotes, inner ones doubled.
[[nodiscard]] std::string expressionTextLiteral(const std::string& text);

// The `count` parts of `column` cut at `separator`, part k (from 1) in the
// column "<column>_split_<k>", placed one after another after `column`. With
// `fromEnd` the parts are the last `count` ones, in order. With `autoTrim`
// each part loses its surrounding spaces.
[[nodiscard]] std::vector<SplitColumnExpression> splitColumnExpressions(const std::string& column,
    const std::string& separator, int count, bool autoTrim, bool fromEnd = false);

} // namespace vorn
