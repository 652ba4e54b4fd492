/*
 * Holds the state of an input for one typed database value: its text, NULL flag, parsed value,
 * validity and error. The type fixes the input's kind at construction, and the kind decides how
 * each call behaves. Text edits, leaving NULL and successful steps all go through validate, which
 * derives the value, validity and error from the text. Boolean inputs bypass the text and are set
 * by chooseBool.
 */
#include "VornTrevani/Controls/TypedValueInput.h"

#include <QCoreApplication>

#include <charconv>
#include <limits>

namespace vorn {

namespace {

// Supplies tr() with a translation context to the free functions here, which have no QObject to
// take it from.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vorn::TypedValueInput)
};

QString invalidNumber()
{
    return Texts::tr("Invalid number");
}
QString atLeast(const QString& bound)
{
    return Texts::tr("Must be ≥ %1").arg(bound);
}
QString atMost(const QString& bound)
{
    return Texts::tr("Must be ≤ %1").arg(bound);
}

// An optional sign and ASCII digits, nothing else.
bool isInteger(const std::string& text)
{
    const size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size())
        return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The number as a wide signed value, when it is one at all (beyond 128 bits
// it does not read).
std::optional<__int128> wideInteger(const std::string& text)
{
    if (!isInteger(text))
        return std::nullopt;
    const bool negative = text[0] == '-';
    __int128 value = 0;
    for (size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0; i < text.size(); ++i) {
        // The limit is tested after every digit, so the value is at most 2^100 before the next
        // multiplication and can't overflow 128 bits. Longer input is refused.
        value = value * 10 + (text[i] - '0');
        if (value > (__int128(1) << 100))
            return std::nullopt;
    }
    return negative ? -value : value;
}

QString decimalText(__int128 value)
{
    if (value == 0)
        return QStringLiteral("0");
    const bool negative = value < 0;
    // Negating the lowest 128-bit value directly would overflow. Adding one first avoids that, and
    // the one is put back in unsigned arithmetic: -5 becomes 4, then 5.
    unsigned __int128 magnitude = negative ? (unsigned __int128)(-(value + 1)) + 1 : (unsigned __int128)value;
    std::string digits;
    while (magnitude > 0) {
        // The remainder yields the lowest digit first, so each new digit goes in front.
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    }
    return QString::fromStdString((negative ? "-" : "") + digits);
}

struct IntegerRange {
    __int128 min;
    __int128 max;
};

// The bounds are 128 bits wide so that signed and unsigned 64-bit limits can be compared alike.
// The unsigned maximum takes precedence, since one above the signed 64-bit maximum would not fit
// the other path. A missing minimum counts as 0.
IntegerRange rangeOf(const CastableType& type)
{
    const __int128 min = type.minValue().value_or(0);
    if (const std::optional<uint64_t> unsignedMax = type.maxValueUnsigned())
        return {min, __int128(*unsignedMax)};
    return {min, __int128(type.maxValue().value_or(std::numeric_limits<int64_t>::max()))};
}

} // namespace

TypedValueInputKind typedValueInputKind(const CastableType& type)
{
    if (type == CastableType(CastableTypeId::Bool))
        return TypedValueInputKind::boolean;
    if (type.isWholeNumber())
        return TypedValueInputKind::wholeNumber;
    if (type.isDate())
        return TypedValueInputKind::temporal;
    switch (type.id) {
    case CastableTypeId::Float:
    case CastableTypeId::Double:
    case CastableTypeId::Decimal:
        return TypedValueInputKind::number;
    case CastableTypeId::String:
        return TypedValueInputKind::text;
    default:
        return TypedValueInputKind::none;
    }
}

TypedValueInput::TypedValueInput(CastableType type, bool allowNulls, OptionalDatabaseValue initial)
    : m_type(std::move(type))
    , m_kind(typedValueInputKind(m_type))
    , m_allowNulls(allowNulls)
    , m_value(std::move(initial))
{
    switch (m_kind) {
    case TypedValueInputKind::none:
        return;
    case TypedValueInputKind::boolean:
        m_valid = (m_value && m_value->as<bool>()) || (!m_value && m_allowNulls);
        if (m_value && !m_value->as<bool>())
            m_value.reset();
        return;
    default:
        break;
    }
    // An initial value is turned into text and parsed again, so the stored value always matches
    // what the text says. Without one, the input starts as NULL if that is allowed, and otherwise
    // as invalid.
    if (m_value) {
        m_text = QString::fromStdString(m_value->toString());
        validate();
    } else {
        m_isNull = m_allowNulls;
        m_valid = m_allowNulls;
    }
}

void TypedValueInput::setText(const QString& text)
{
    if (m_kind == TypedValueInputKind::none || m_kind == TypedValueInputKind::boolean)
        return;
    m_text = text;
    // While NULL is chosen, the text is stored but not judged; setNull(false) validates it later,
    // so edits made in the meantime are not lost.
    if (!m_isNull)
        validate();
}

void TypedValueInput::chooseBool(std::optional<bool> value)
{
    // An empty choice means NULL and is ignored where NULL isn't allowed, leaving the previous
    // value in place.
    if (m_kind != TypedValueInputKind::boolean || (!value && !m_allowNulls))
        return;
    m_value = value ? OptionalDatabaseValue(AnyDatabaseValue(*value)) : std::nullopt;
    m_valid = true;
}

void TypedValueInput::setNull(bool isNull)
{
    if (!m_allowNulls || m_kind == TypedValueInputKind::none || m_kind == TypedValueInputKind::boolean)
        return;
    m_isNull = isNull;
    if (isNull) {
        m_value.reset();
        // A NULL is a usable entry; the number input keeps what its text
        // said, so that a bad number stays marked.
        if (m_kind != TypedValueInputKind::wholeNumber)
            m_valid = true;
    } else {
        // Leaving NULL rebuilds the value from the text kept in the meantime, since entering NULL
        // cleared it.
        validate();
    }
}

void TypedValueInput::step(int by)
{
    if (m_kind != TypedValueInputKind::wholeNumber || m_isNull)
        return;
    // Stepping needs a readable number already in range; otherwise the call does nothing.
    const std::optional<__int128> current = wideInteger(m_text.toStdString());
    if (!current)
        return;
    const IntegerRange range = rangeOf(m_type);
    if (*current < range.min || *current > range.max)
        return;
    const __int128 next = *current + by;
    // A step past the limit changes only the error. With a maximum of 127, stepping up from 127
    // shows "Must be ≤ 127", while the text, value and validity stay as they were. The next
    // successful validation clears the message.
    if (next > range.max) {
        m_error = atMost(decimalText(range.max));
        return;
    }
    if (next < range.min) {
        m_error = atLeast(decimalText(range.min));
        return;
    }
    m_text = decimalText(next);
    validate();
}

void TypedValueInput::validate()
{
    // Keeps the three fields consistent on failure: a rejected text never leaves an older value
    // behind.
    const auto fail = [this](std::optional<QString> error) {
        m_error = std::move(error);
        m_valid = false;
        m_value.reset();
    };
    switch (m_kind) {
    case TypedValueInputKind::none:
    case TypedValueInputKind::boolean:
        return;
    case TypedValueInputKind::wholeNumber: {
        const std::optional<__int128> number = wideInteger(m_text.toStdString());
        if (!number) {
            fail(invalidNumber());
            return;
        }
        // The range is checked before conversion so that the user sees the limit that was crossed
        // and not just "Invalid number".
        const IntegerRange range = rangeOf(m_type);
        if (*number < range.min) {
            fail(atLeast(decimalText(range.min)));
            return;
        }
        if (*number > range.max) {
            fail(atMost(decimalText(range.max)));
            return;
        }
        m_value = m_type.toDatabaseValue(m_text.toStdString());
        m_valid = m_value.has_value();
        m_error = m_valid ? std::nullopt : std::optional<QString>(invalidNumber());
        return;
    }
    case TypedValueInputKind::temporal: {
        // Spaces and tabs around a typed date do not count; line breaks do.
        QString trimmed = m_text;
        while (!trimmed.isEmpty() && (trimmed.front() == u' ' || trimmed.front() == u'\t'))
            trimmed.remove(0, 1);
        while (!trimmed.isEmpty() && (trimmed.back() == u' ' || trimmed.back() == u'\t'))
            trimmed.chop(1);
        // A date that can't be read, or is blank, makes the input invalid but sets no error,
        // unlike the number kinds.
        m_error.reset();
        m_value = trimmed.isEmpty() ? std::nullopt : m_type.toDatabaseValue(trimmed.toStdString());
        m_valid = m_value.has_value();
        return;
    }
    case TypedValueInputKind::number: {
        const std::string text = m_text.toStdString();
        // Decimals are parsed by Decimal itself and stored as such; the other number types go
        // through the type's own conversion.
        if (m_type.id == CastableTypeId::Decimal) {
            const std::optional<Decimal> decimal = Decimal::fromString(text);
            if (!decimal) {
                fail(invalidNumber());
                return;
            }
            m_value = AnyDatabaseValue(*decimal);
        } else {
            m_value = m_type.toDatabaseValue(text);
            if (!m_value) {
                fail(invalidNumber());
                return;
            }
        }
        m_error.reset();
        m_valid = true;
        return;
    }
    // Any text is accepted as it stands, the empty string included, which is a value distinct from
    // NULL.
    case TypedValueInputKind::text:
        m_error.reset();
        m_value = AnyDatabaseValue(m_text.toStdString());
        m_valid = true;
        return;
    }
}

QString TypedValueInput::placeholder() const
{
    switch (m_kind) {
    case TypedValueInputKind::temporal:
        // Every branch of this inner switch returns, so control can't fall into the text case
        // below.
        switch (m_type.id) {
        case CastableTypeId::Time:
        case CastableTypeId::TimeTZ:
            return Texts::tr("Enter a time (e.g. “3pm”, “15:30:45”)");
        case CastableTypeId::Date:
            return Texts::tr("Enter a date (e.g. “today”, “2026-03-04”)");
        default:
            return Texts::tr("Enter a timestamp (e.g. “next friday 3pm”)");
        }
    case TypedValueInputKind::text:
        return Texts::tr("New value");
    default:
        return Texts::tr("Value");
    }
}

} // namespace vorn
