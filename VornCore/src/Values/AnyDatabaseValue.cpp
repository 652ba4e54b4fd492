/*
 * Gives a database value, stored as a variant of concrete kinds, its display text, JSON form and
 * equality. Each operation visits the variant, and lists recurse into their elements through the
 * same functions. The JSON carries no kind tag, so reading infers the kind from the JSON value's
 * form and size. A round trip can therefore change the kind: a 64-bit 5 comes back as an 8-bit 5,
 * and a date, written as a number, comes back as a number.
 */
#include "VornCore/Values/AnyDatabaseValue.h"

#include "VornCore/Foundation/Json.h"
#include "NestedValueText.h"
#include "NumberText.h"
#include "UtcCalendar.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

// Merges several lambdas into one visitor. A lambda naming the exact kind wins over the generic
// one taking const auto&, so the generic one receives just the kinds that have no lambda of their
// own.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
// Clang before 17 does not deduce an aggregate's template arguments itself.
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

bool isAscii(const std::string& text)
{
    for (const char c : text) {
        // The cast matters where char is signed: byte 0xC3 would be negative there and pass as
        // ASCII.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Unicode canonical equivalence: "é" precomposed equals "e" + U+0301.
bool canonicallyEqual(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    // Normalizing leaves ASCII unchanged, so differing ASCII texts cannot be equivalent. Both
    // sides must be ASCII for this shortcut: the Kelvin sign U+212A decomposes to a plain "K", so
    // one ASCII side proves nothing.
    if (isAscii(a) && isAscii(b))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return false;
    // ICU calls do nothing once status holds a failure, so a single check after both calls is
    // enough. A failure makes the texts compare as different.
    const icu::UnicodeString left = nfd->normalize(icu::UnicodeString::fromUTF8(a), status);
    const icu::UnicodeString right = nfd->normalize(icu::UnicodeString::fromUTF8(b), status);
    return U_SUCCESS(status) && left == right;
}

// The kind argument serves only the error message. Widening a float to double is exact, so a
// fractional float such as 0.5 is recognized as a float again by numberFromJson.
template <class Float>
Json finiteNumber(Float value, const char* kind)
{
    if (!std::isfinite(value))
        throw EncodingError(std::string("Cannot write the ") + kind + " value " + detail::shortestText(value)
            + " to JSON: JSON has no not-a-number or infinite numbers.");
    return Json(static_cast<double>(value));
}

// The narrowest signed kind holding `value`.
AnyDatabaseValue narrowestSigned(int64_t value)
{
    // The limits are inclusive: 127 stays 8-bit, 128 becomes 16-bit and 40000 becomes 32-bit.
    if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max())
        return AnyDatabaseValue(static_cast<int8_t>(value));
    if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max())
        return AnyDatabaseValue(static_cast<int16_t>(value));
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return AnyDatabaseValue(static_cast<int32_t>(value));
    return AnyDatabaseValue(value);
}

// The integer kinds are tried first, narrowest signed first, so a whole
// number reads as the narrowest signed kind that holds it and only numbers
// beyond the signed 64-bit range as unsigned 64-bit. A number is a float only
// when the 32-bit float holds it exactly: a double such as 0.1 must not come
// back rounded to the nearest float (0.100000001490116), which would silently
// change what a saved filter compares with.
AnyDatabaseValue numberFromJson(const Json& value)
{
    // Must come before the is_number_integer() test, which is true for unsigned numbers as well;
    // reading a value above the signed range as int64_t would change it.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return narrowestSigned(static_cast<int64_t>(number));
        return AnyDatabaseValue(number);
    }
    if (value.is_number_integer())
        return narrowestSigned(value.get<int64_t>());

    const double number = value.get<double>();
    // A whole number written with a fraction or exponent joins the integers, so 3.0 reads as an
    // 8-bit 3.
    if (std::isfinite(number) && std::trunc(number) == number) {
        // The bounds are -2^63 and 2^63, both exact as doubles. The upper one is excluded because
        // int64_t ends one below it, and converting an out-of-range double is undefined.
        if (number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            return narrowestSigned(static_cast<int64_t>(number));
        if (number >= 0 && number < 18446744073709551616.0)
            return AnyDatabaseValue(static_cast<uint64_t>(number));
    }
    // The range test comes first because converting a double beyond the float range is undefined.
    // The round trip then decides: 0.5 survives it and becomes a float, while 0.1 does not and
    // stays a double.
    if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()
        && static_cast<double>(static_cast<float>(number)) == number)
        return AnyDatabaseValue(static_cast<float>(number));
    return AnyDatabaseValue(number);
}

// One shared error for all unreadable forms; noreturn lets fromJson end with this call instead of
// a return.
[[noreturn]] void unknownType()
{
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown database value type");
}

} // namespace

std::string AnyDatabaseValue::toString() const
{
    return std::visit(Overloaded {
                          [](const ListStorage& list) {
                              std::string out = "[";
                              bool first = true;
                              for (const AnyDatabaseValue& element : *list) {
                                  if (!first)
                                      out += ", ";
                                  first = false;
                                  // An inner list is inserted as it stands, since it has already
                                  // treated its own elements. Other elements pass through
                                  // nestedElementText.
                                  out += element.as<DatabaseValueList>() ? element.toString()
                                                                         : detail::nestedElementText(element.toString());
                              }
                              return out + "]";
                          },
                          [](double value) { return detail::floatingPointText(value); },
                          [](float value) { return detail::floatingPointText(value); },
                          [](PlatformInt value) { return std::to_string(value.value); },
                          [](int8_t value) { return std::to_string(value); },
                          [](uint8_t value) { return std::to_string(value); },
                          [](int16_t value) { return std::to_string(value); },
                          [](uint16_t value) { return std::to_string(value); },
                          [](int32_t value) { return std::to_string(value); },
                          [](uint32_t value) { return std::to_string(value); },
                          [](int64_t value) { return std::to_string(value); },
                          [](uint64_t value) { return std::to_string(value); },
                          [](const std::string& value) { return value; },
                          [](bool value) { return std::string(value ? "true" : "false"); },
                          [](const auto& value) { return value.description(); },
                      },
        m_value);
}

// The requested type affects dates only. Other kinds, other requested types and dates for which
// wholeSecondsSince1970 returns false all end in the plain toString().
std::string AnyDatabaseValue::toString(CastableTypeId asType) const
{
    if (const Date* date = as<Date>()) {
        int64_t seconds = 0;
        switch (asType) {
        case CastableTypeId::Date:
            if (detail::wholeSecondsSince1970(date->secondsSince1970(), seconds))
                return detail::utcDateText(seconds);
            break;
        case CastableTypeId::Timestamp:
        case CastableTypeId::TimestampS:
        case CastableTypeId::TimestampMS:
        case CastableTypeId::TimestampNS:
        case CastableTypeId::TimestampTZ:
            if (detail::wholeSecondsSince1970(date->secondsSince1970(), seconds))
                return detail::utcDateTimeText(seconds);
            break;
        default:
            break;
        }
    }
    return toString();
}

Json AnyDatabaseValue::toJson() const
{
    // Integers are widened to the signed or unsigned 64-bit type by their own signedness, so no
    // value changes on the way into JSON.
    return std::visit(Overloaded {
                          [](PlatformInt value) { return Json(value.value); },
                          [](int8_t value) { return Json(static_cast<int64_t>(value)); },
                          [](int16_t value) { return Json(static_cast<int64_t>(value)); },
                          [](int32_t value) { return Json(static_cast<int64_t>(value)); },
                          [](int64_t value) { return Json(value); },
                          [](uint8_t value) { return Json(static_cast<uint64_t>(value)); },
                          [](uint16_t value) { return Json(static_cast<uint64_t>(value)); },
                          [](uint32_t value) { return Json(static_cast<uint64_t>(value)); },
                          [](uint64_t value) { return Json(value); },
                          [](float value) { return finiteNumber(value, "float"); },
                          [](double value) { return finiteNumber(value, "double"); },
                          [](const std::string& value) { return Json(value); },
                          [](bool value) { return Json(value); },
                          [](Date value) { return finiteNumber(value.timeIntervalSinceReferenceDate, "date"); },
                          [](const Decimal& value) {
                              // Parsing the decimal's text yields a JSON number rather than a
                              // string. Text that the parser refuses is reported as EncodingError,
                              // so the JSON library's exception does not reach the caller.
                              try {
                                  return Json::parse(value.description());
                              } catch (const Json::exception&) {
                                  throw EncodingError("Cannot write the decimal " + value.description() + " as a JSON number.");
                              }
                          },
                          [](const ListStorage& list) {
                              // An element that cannot be written, such as a not-a-number float,
                              // throws and so fails the whole list.
                              Json out = Json::array();
                              for (const AnyDatabaseValue& element : *list)
                                  out.push_back(element.toJson());
                              return out;
                          },
                          [](const auto& value) { return value.toJson(); },
                      },
        m_value);
}

// Null is refused with the unknown-type error, because a value here always has a kind;
// optionalValuesFromJson handles null before calling this.
AnyDatabaseValue AnyDatabaseValue::fromJson(const Json& value)
{
    if (value.is_number())
        return numberFromJson(value);
    if (value.is_string())
        return AnyDatabaseValue(value.get<std::string>());
    if (value.is_boolean())
        return AnyDatabaseValue(value.get<bool>());
    // The keys choose the form: precision with underlyingValue is a HighPrecisionDate,
    // underlyingValue alone a Time, and bits without either a TimeWithTimeZone. Any other
    // combination is unknown.
    if (value.is_object()) {
        // An object with both timestamp keys is a timestamp or nothing; it
        // never falls through to the time of day.
        const bool hasPrecision = value.contains("precision");
        const bool hasUnderlyingValue = value.contains("underlyingValue");
        try {
            if (hasPrecision && hasUnderlyingValue)
                return AnyDatabaseValue(HighPrecisionDate::fromJson(value));
            if (hasUnderlyingValue && !hasPrecision)
                return AnyDatabaseValue(Time::fromJson(value));
            if (value.contains("bits") && !hasPrecision && !hasUnderlyingValue)
                return AnyDatabaseValue(TimeWithTimeZone::fromJson(value));
        } catch (const DecodingError&) {
            // A value that does not read as the form its keys suggest is an
            // unknown value as well: the same error follows.
        }
        unknownType();
    }
    if (value.is_array()) {
        // Lives until all elements are read, so every enclosing list counts towards the depth.
        const json::DepthGuard guard("A list value");
        DatabaseValueList elements;
        elements.reserve(value.size());
        for (const Json& element : value)
            elements.push_back(fromJson(element));
        return AnyDatabaseValue(std::move(elements));
    }
    unknownType();
}

// Kinds must match before values are compared, so an 8-bit 5 and a 64-bit 5 are different.
bool operator==(const AnyDatabaseValue& a, const AnyDatabaseValue& b)
{
    if (a.m_value.index() != b.m_value.index())
        return false;
    return std::visit(
        [&b](const auto& left) -> bool {
            using Kind = std::decay_t<decltype(left)>;
            // The index check above ensures that the other side holds the same kind, so the
            // pointer is not null here.
            const Kind& right = *std::get_if<Kind>(&b.m_value);
            if constexpr (std::is_same_v<Kind, std::string>) {
                return canonicallyEqual(left, right);
            } else if constexpr (std::is_same_v<Kind, AnyDatabaseValue::ListStorage>) {
                // Compares what the two storages point to, so separately built lists with equal
                // elements are equal. Each element comes back through this operator, and texts
                // inside lists get the canonical comparison too.
                return *left == *right;
            } else {
                return left == right;
            }
        },
        a.m_value);
}

// An absent value is written as null and not skipped, so positions in the list are kept.
Json toJson(const std::vector<OptionalDatabaseValue>& values)
{
    Json out = Json::array();
    for (const OptionalDatabaseValue& value : values)
        out.push_back(value ? value->toJson() : Json(nullptr));
    return out;
}

std::vector<OptionalDatabaseValue> optionalValuesFromJson(const Json& value)
{
    json::requireArray(value, "a list of values");
    std::vector<OptionalDatabaseValue> out;
    out.reserve(value.size());
    for (const Json& element : value) {
        // Each null becomes an absent entry, so [1, null] gives two entries and the length matches
        // the array's.
        if (element.is_null())
            out.emplace_back(std::nullopt);
        else
            out.emplace_back(AnyDatabaseValue::fromJson(element));
    }
    return out;
}

} // namespace vorn
