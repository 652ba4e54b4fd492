#pragma once
// The state of the typed value input: one cell value entered for a column of
// a known type, and whether the entry can be used. The widget
// (DatabaseValueInput) only lays this out; every rule lives here so that it is
// tested without a window.
//
// Which input a type gets (inputKind): a True/False choice for Bool, a
// number field with −/+ for the whole-number types, a date field with
// suggestions for the temporal types, and a checked text field for Float,
// Double and Decimal (a strict number; Decimal keeps the typed digits) and
// String (any text, the empty text included). Other types (lists, arrays)
// get no input and never become valid.
//
// Whole numbers are read as written: an optional sign and ASCII digits, no
// spaces or group separators. The unsigned 64-bit type takes its whole range,
// up to 18446744073709551615.
//
// Main thread only (a value type; no signals).

#include <VornCore/Types/CastableType.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <QString>

#include <optional>

namespace vorn {

enum class TypedValueInputKind { none, boolean, wholeNumber, temporal, number, text };

[[nodiscard]] TypedValueInputKind typedValueInputKind(const CastableType& type);

class TypedValueInput {
public:
    // `initial`: the value shown first (absent: NULL). `allowNulls` offers
    // NULL (the toggle, or the "Null" choice of a Boolean).
    TypedValueInput(CastableType type, bool allowNulls, OptionalDatabaseValue initial = std::nullopt);

    [[nodiscard]] const CastableType& type() const noexcept { return m_type; }
    [[nodiscard]] TypedValueInputKind kind() const noexcept { return m_kind; }
    [[nodiscard]] bool allowsNulls() const noexcept { return m_allowNulls; }

    [[nodiscard]] const OptionalDatabaseValue& value() const noexcept { return m_value; }
    [[nodiscard]] bool isValid() const noexcept { return m_valid; }
    [[nodiscard]] const QString& text() const noexcept { return m_text; }
    // Shown under a number field; none when the text reads.
    [[nodiscard]] const std::optional<QString>& error() const noexcept { return m_error; }
    [[nodiscard]] bool isNull() const noexcept { return m_isNull; }

    // Each keystroke of the field (ignored while NULL is on).
    void setText(const QString& text);
    // The Boolean choice: true, false or (with nulls allowed) none for NULL.
    void chooseBool(std::optional<bool> value);
    void setNull(bool isNull);
    // −1 or +1 on a whole number; an overflow only sets the error.
    void step(int by);

    // The placeholder of the field for this type.
    [[nodiscard]] QString placeholder() const;

private:
    void validate();

    CastableType m_type;
    TypedValueInputKind m_kind;
    bool m_allowNulls;
    OptionalDatabaseValue m_value;
    bool m_valid = false;
    QString m_text;
    std::optional<QString> m_error;
    bool m_isNull = false;
};

} // namespace vorn
