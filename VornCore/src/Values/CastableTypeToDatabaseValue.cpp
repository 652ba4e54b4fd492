// Reading a typed cell value from text, kept apart from the type itself
// because it is the one part of the column types that needs the cell values.

#include "VornCore/Types/CastableType.h"
#include "VornCore/Values/AnyDatabaseValue.h"
#include "VornCore/Values/TemporalStringParser.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <type_traits>

namespace vorn {

namespace {

// An optional sign and one or more ASCII digits, nothing else.
bool isDecimalInteger(std::string_view text)
{
    const size_t digitsStart = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
    if (digitsStart == text.size())
        return false;
    for (size_t i = digitsStart; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

template <class T>
std::optional<AnyDatabaseValue> integer(std::string_view text)
{
    if (!isDecimalInteger(text))
        return std::nullopt;
    const bool negative = text.front() == '-';
    if (text.front() == '+' || text.front() == '-')
        text.remove_prefix(1);
    if (negative) {
        // Minus zero is zero, also for the unsigned kinds.
        if (text.find_first_not_of('0') == std::string_view::npos)
            return AnyDatabaseValue(T(0));
        if constexpr (std::is_unsigned_v<T>) {
            return std::nullopt;
        } else {
            // Read the magnitude unsigned so that the minimum itself fits.
            uint64_t magnitude = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
            const uint64_t limit = uint64_t(std::numeric_limits<T>::max()) + 1;
            if (error != std::errc() || end != text.data() + text.size() || magnitude > limit)
                return std::nullopt;
            return AnyDatabaseValue(static_cast<T>(-static_cast<int64_t>(magnitude - 1) - 1));
        }
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()
        || value > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return AnyDatabaseValue(static_cast<T>(value));
}

// The POSIX locale, made once: the user's locale must not change what a
// decimal point is.
locale_t posixLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

template <class T>
std::optional<AnyDatabaseValue> floatingPoint(std::string_view text)
{
    // strtod would skip leading white space and stop at an embedded NUL.
    if (text.empty() || text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    T value;
    if constexpr (std::is_same_v<T, float>)
        value = strtof_l(copy.c_str(), &end, posixLocale());
    else
        value = strtod_l(copy.c_str(), &end, posixLocale());
    // Overflow reads as infinity and underflow as the nearest value, as the
    // conversion returns them; only the whole text counts.
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return AnyDatabaseValue(value);
}

} // namespace

std::optional<AnyDatabaseValue> CastableType::toDatabaseValue(std::string_view text) const
{
    switch (id) {
    case CastableTypeId::Bool:
        if (text == "true")
            return AnyDatabaseValue(true);
        if (text == "false")
            return AnyDatabaseValue(false);
        return std::nullopt;
    case CastableTypeId::TinyInt: return integer<int8_t>(text);
    case CastableTypeId::SmallInt: return integer<int16_t>(text);
    case CastableTypeId::Integer: return integer<int32_t>(text);
    case CastableTypeId::BigInt: return integer<int64_t>(text);
    case CastableTypeId::UTinyInt: return integer<uint8_t>(text);
    case CastableTypeId::USmallInt: return integer<uint16_t>(text);
    case CastableTypeId::UInteger: return integer<uint32_t>(text);
    case CastableTypeId::UBigInt: return integer<uint64_t>(text);
    case CastableTypeId::Float: return floatingPoint<float>(text);
    case CastableTypeId::Double: return floatingPoint<double>(text);
    case CastableTypeId::String:
    case CastableTypeId::Decimal:
    case CastableTypeId::Time:
    case CastableTypeId::TimeTZ:
        return AnyDatabaseValue(std::string(text));
    case CastableTypeId::Date:
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ:
        return TemporalStringParser::value(text, id);
    case CastableTypeId::Invalid:
    case CastableTypeId::Array:
    case CastableTypeId::List:
        break;
    }
    return std::nullopt;
}

} // namespace vorn
