#pragma once
// Text a user typed for one value of a column becomes a value of the
// column's type, and the edit becomes steps of the frame's pipeline: one
// replace-values step, or a cast followed by a replace-values step when the
// column must widen to hold the value. Text that is no value of the column's
// type asks the user whether to cast the column to String instead. Nothing
// is written to the data directly.
//
// Widening never narrows: an integer outside the column's range casts the
// column to the first integer type, in the order UTinyInt, TinyInt,
// USmallInt, SmallInt, UInteger, Integer, UBigInt, BigInt, whose range holds
// both every value of the column's type and the new value (300 in a TinyInt
// column gives SmallInt, −1 in a UTinyInt column SmallInt). When no integer
// type holds both (a negative number in a UBigInt column, a number beyond
// 64 bits) the text is treated as no value of the type and the cast-to-String
// question is asked. A Float column takes a magnitude beyond single
// precision by widening to Double.
//
// Numbers are read the way the user writes them in their locale (ICU, the
// process's default locale unless a locale name is given): "1,234" is 1234
// in English; a currency text such as "$1,234.00" counts when it is exactly
// the formatter's own spelling. A fraction typed into an integer column is
// dropped (3.7 becomes 3).
//
// Decimal columns read the trimmed text as a decimal number. Invalid, Array
// and List columns hold no typed values: every text asks the question.
//
// Pure; any thread.

#include <VornCore/Transforms/AnyTransform.h>
#include <VornCore/Transforms/ReplaceValuesMap.h>
#include <VornCore/Types/CastableType.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

// "true", "1", "t", "yes", "on" and "false", "0", "f", "no", "off", after
// trimming white space and lower-casing; nothing for any other text.
[[nodiscard]] std::optional<bool> parseBooleanLiteral(const QString& text);

struct NumericCellParse {
    // Present when the column must first be cast to hold the value; String
    // for a failed parse.
    std::optional<CastableType> suggestedType;
    std::variant<int64_t, double> value = int64_t(0);
    bool failed = false;

    static NumericCellParse failure() { return {CastableType::String(), int64_t(0), true}; }
};

// `localeName` is an ICU locale name ("en_US"); empty means the process's
// default locale.
[[nodiscard]] NumericCellParse parseIntegerCellText(
    const QString& text, const CastableType& columnType, const std::string& localeName = {});
[[nodiscard]] NumericCellParse parseFloatingPointCellText(
    const QString& text, const CastableType& columnType, const std::string& localeName = {});

// The column's own type when it holds the value; otherwise the first integer
// type (in the widening order above) that holds every value of the column's
// type and the value; nothing when none does or the column is no integer type.
[[nodiscard]] std::optional<CastableType> smallestIntegerType(int64_t value, const CastableType& columnType);

// A cell's display text turned back into the value it shows, without
// asking: integers, doubles, dates and timestamps when the text reads as
// one, Booleans from their literals (other text is NULL), otherwise the
// text itself. Absent text is NULL.
[[nodiscard]] OptionalDatabaseValue cellValue(const std::optional<QString>& text, const CastableType& type);

// The question asked when typed text is no value of the column's type.
struct CastToStringPrompt {
    QString messageText;
    QString informativeText;
    QString castButtonTitle;
    QString cancelButtonTitle;
};
[[nodiscard]] CastToStringPrompt castToStringPrompt(const QString& typedText, const CastableType& columnType);

// What a typed edit of one value does.
struct TypedCellEdit {
    enum class Action {
        // One replace-values step (through the frame's replace operation,
        // which also puts the column first in its work order).
        replaceValues,
        // A cast to `castType`, then the replace-values step, appended in one
        // change so that one undo removes both.
        castThenReplace,
        // Ask `prompt`; its first button appends castColumnToStringAndReplace().
        askToCastToString,
    };
    Action action = Action::replaceValues;
    std::string column;
    std::optional<ReplaceValuesMap> mapping;
    std::optional<CastableType> castType;
    std::optional<CastToStringPrompt> prompt;

    // The steps to append: the replacement, or the cast and the replacement;
    // none while the user must be asked.
    [[nodiscard]] std::vector<AnyTransform> steps() const;
};

// The edit of the value `oldValue` (absent: NULL) of `column` to `text`.
// Callers call it only when the text differs from the one shown.
[[nodiscard]] TypedCellEdit planTypedCellEdit(const std::string& column, const CastableType& type,
    const OptionalDatabaseValue& oldValue, const QString& text, const std::string& localeName = {});

// The question's "Cast to String" answer: a cast of the column to String,
// then a replacement of the old value's text (NULL stays NULL) with the text
// exactly as typed.
[[nodiscard]] std::vector<AnyTransform> castColumnToStringAndReplace(
    const std::string& column, const OptionalDatabaseValue& oldValue, const QString& text);

} // namespace vorn
