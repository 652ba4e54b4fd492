#pragma once
// The core's services for the expression of a custom column: whether it is
// valid for a frame's columns, whether it aggregates, which columns it
// reads, and what kind of value the user is typing at the cursor. All are
// answered by the engine's expression parser (CVornCore's
// VornExpressionParser) and none fails or throws.
//
// Positions (VornParserOutcome::errorLocation and the cursor of
// analyzeValueContext) count UTF-16 code units of the expression, as the
// editors do; the engine's byte offsets are converted in TextOffsets.h.
//
// Stateless; safe on any thread. Texts are UTF-8; texts from the engine are
// decoded with every invalid sequence replaced by U+FFFD.

#include "VornCore/Language/VornParserOutcome.h"
#include "VornCore/Preview/Schema.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The construct in which a value is being typed. The case index is the
// engine's code.
enum class ValueCompletionOperator {
    none,      // 0: no recognised construct
    equals,    // 1
    notEquals, // 2
    isIn,      // 3
    notIn,     // 4
    between,   // 5
    isOp,      // 6: IS
    isNot,     // 7: IS NOT
    caseWhen,  // 8: CASE column WHEN
    like,      // 9
    notLike,   // 10
};

// The case of an engine code; every code outside 1 … 10 (0 included) is none.
[[nodiscard]] ValueCompletionOperator valueCompletionOperatorFromEngineCode(int32_t code) noexcept;

struct ValueCompletionContext {
    bool isInValuePosition = false;
    std::string targetColumn;     // the column whose value is expected; may be empty
    std::string partialValue;     // what is typed of the value so far
    std::string expectedTypeName; // the engine's type text of the expected value
    ValueCompletionOperator contextOperator = ValueCompletionOperator::none;

    // expectedTypeName upper-cased is "DATE" or begins with "TIME" (TIME,
    // TIMESTAMP and its variants).
    [[nodiscard]] bool isDateType() const;

    friend bool operator==(const ValueCompletionContext&, const ValueCompletionContext&) = default;
};

class VornColumnExpression {
public:
    VornColumnExpression() = delete;

    // The engine's verdict on `expression` over the columns of `tableSchema`
    // (each with the engine's text of its type, in schema order).
    [[nodiscard]] static VornParserOutcome validateExpression(const std::string& expression, const Schema& tableSchema);
    [[nodiscard]] static bool expressionContainsAggregates(const std::string& expression);
    // In the engine's order (text order), repeats kept.
    [[nodiscard]] static std::vector<std::string> referencedColumnsInColumnExpression(const std::string& expression);
    // The expression with every reference to the column `oldName` (bare or
    // quoted, as the language reads its columns) written as a quoted
    // reference to `newName`; literals, lambda parameters and subqueries are
    // left alone. None when the expression does not parse.
    [[nodiscard]] static std::optional<std::string> replacingColumnReference(
        const std::string& expression, const std::string& oldName, const std::string& newName);
    // `cursorPosition` in UTF-16 code units of `expression`.
    [[nodiscard]] static ValueCompletionContext analyzeValueContext(
        const std::string& expression, int64_t cursorPosition, const Schema& tableSchema);
};

} // namespace vorn
