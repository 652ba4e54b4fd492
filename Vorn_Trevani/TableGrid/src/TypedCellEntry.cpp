/*
 * Interprets text typed into a cell according to its column's type and plans the resulting edit.
 * planTypedCellEdit picks a reader by type and returns a TypedCellEdit that replaces the old
 * value, casts the column to a wider type first, or asks whether to cast it to String. Its steps
 * method turns the first two into transforms, while castColumnToStringAndReplace builds those for
 * the String cast. Typed numbers are read by ICU under a locale, whereas cellValue reads stored
 * text by fixed C rules.
 */
#include "VornTrevani/TableGrid/TypedCellEntry.h"

#include "VornTrevani/Platform/AlertPresenter.h"

#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Values/Decimal.h>

#include <QCoreApplication>

#include <unicode/locid.h>
#include <unicode/unum.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace vorn {

namespace {

using Id = CastableTypeId;

// Spaces, tabs and line breaks.
QString trimmedWhitespace(const QString& text)
{
    return text.trimmed();
}

// Spaces and tabs only; line breaks stay.
QString trimmedSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Both loops stop where start meets end, so a text of blanks alone gives an empty result.
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Lets unique_ptr close the ICU handle on every way out of a function.
struct FormatCloser {
    void operator()(UNumberFormat* format) const { unum_close(format); }
};
using NumberFormat = std::unique_ptr<UNumberFormat, FormatCloser>;

NumberFormat openFormat(UNumberFormatStyle style, const std::string& localeName)
{
    // An empty name selects ICU's default locale.
    const std::string locale = localeName.empty() ? icu::Locale::getDefault().getName() : localeName;
    UErrorCode status = U_ZERO_ERROR;
    NumberFormat format(unum_open(style, nullptr, 0, locale.c_str(), nullptr, &status));
    if (U_FAILURE(status))
        return nullptr;
    return format;
}

// The number the whole text spells, as ICU's decimal text ("1234", "-3.7",
// "1.5E+20"); nothing when the formatter does not read all of it.
std::optional<std::string> parseWhole(UNumberFormat* format, const QString& text)
{
    // Accepting a null format lets callers pass on the result of openFormat without checking it.
    if (!format || text.isEmpty())
        return std::nullopt;
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    int32_t position = 0;
    std::array<char, 512> buffer {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unum_parseDecimal(format, units, int32_t(text.size()), &position, buffer.data(),
        int32_t(buffer.size()), &status);
    // ICU stops at the first character it cannot read, so "12abc" ends at position 2 of 5 and is
    // refused. A length that fills the buffer is refused as well, since no room would be left for
    // the terminator.
    if (U_FAILURE(status) || length <= 0 || length >= int32_t(buffer.size()) || position != int32_t(text.size()))
        return std::nullopt;
    return std::string(buffer.data(), size_t(length));
}

std::optional<QString> formatDecimal(UNumberFormat* format, const std::string& number)
{
    std::array<UChar, 256> buffer {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unum_formatDecimal(
        format, number.data(), int32_t(number.size()), buffer.data(), int32_t(buffer.size()), nullptr, &status);
    if (U_FAILURE(status) || length < 0 || length >= int32_t(buffer.size()))
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
}

// The integer part of a decimal number text, when it fits 64 signed bits.
std::optional<int64_t> integerPart(const std::string& number)
{
    const std::optional<Decimal> decimal = Decimal::fromString(number);
    if (!decimal)
        return std::nullopt;
    std::string plain = decimal->description();
    // The fraction is cut off, not rounded: 3.7 gives 3 and -3.7 gives -3.
    if (const size_t point = plain.find('.'); point != std::string::npos)
        plain.resize(point);
    // Cutting a text such as "-.5" leaves a bare minus sign, which from_chars would reject, so it
    // counts as zero here.
    if (plain == "-0" || plain == "-")
        return 0;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A number beyond 64 signed bits makes from_chars report an error and gives nothing.
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

// Reads the whole text as a number in the C locale: an optional sign, no
// white space.
template <class Number>
bool readWhole(std::string_view text, Number& value)
{
    // from_chars does not accept a leading plus, so it is removed first. Without the second check,
    // "+-5" would then be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// A closed range of integers from a signed low end to an unsigned high end,
// wide enough for every integer column type.
struct IntegerRange {
    int64_t low;
    uint64_t high;
    // Negative values are sorted out before the cast to unsigned, which would turn them into huge
    // numbers.
    [[nodiscard]] bool holds(int64_t value) const { return low <= value && (value < 0 || uint64_t(value) <= high); }
    [[nodiscard]] bool holds(const IntegerRange& other) const { return low <= other.low && other.high <= high; }
    // Widens the range just enough to take in the value; a negative one can only lower the low
    // end.
    [[nodiscard]] IntegerRange including(int64_t value) const
    {
        return {std::min(low, value), value < 0 ? high : std::max(high, uint64_t(value))};
    }
};

// The signed maximum is tried first and the unsigned one serves types that lack it. A type without
// a minimum, or without either maximum, has no range.
std::optional<IntegerRange> rangeOf(const CastableType& type)
{
    const std::optional<int64_t> low = type.minValue();
    if (!low)
        return std::nullopt;
    if (const std::optional<int64_t> high = type.maxValue())
        return IntegerRange{*low, uint64_t(*high)};
    if (const std::optional<uint64_t> high = type.maxValueUnsigned())
        return IntegerRange{*low, *high};
    return std::nullopt;
}

// The order matters: narrow types come before wide ones, and smallestIntegerType takes the first
// that fits. The same list decides what counts as an integer type.
constexpr std::array widening = {Id::UTinyInt, Id::TinyInt, Id::USmallInt, Id::SmallInt, Id::UInteger, Id::Integer,
    Id::UBigInt, Id::BigInt};

bool isIntegerType(Id id)
{
    return std::find(widening.begin(), widening.end(), id) != widening.end();
}

bool isTemporal(Id id)
{
    switch (id) {
    case Id::Time:
    case Id::TimeTZ:
    case Id::Date:
    case Id::Timestamp:
    case Id::TimestampS:
    case Id::TimestampMS:
    case Id::TimestampNS:
    case Id::TimestampTZ: return true;
    default: return false;
    }
}

// Every word's first letter upper case, the rest lower case; a word starts
// after any character that is no letter or digit ("Timestamp (Time Zone)").
QString capitalizedWords(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        result += wordStart ? c.toUpper() : c.toLower();
        wordStart = !c.isLetterOrNumber();
    }
    return result;
}

AnyDatabaseValue numericValue(const std::variant<int64_t, double>& value)
{
    // The generic visitor keeps the held alternative, so an integer is not turned into a double on
    // the way.
    return std::visit([](auto number) { return AnyDatabaseValue(number); }, value);
}

TypedCellEdit replacing(const std::string& column, const OptionalDatabaseValue& oldValue, AnyDatabaseValue newValue)
{
    TypedCellEdit edit;
    edit.action = TypedCellEdit::Action::replaceValues;
    edit.column = column;
    edit.mapping = ReplaceValuesMap(oldValue, std::move(newValue));
    return edit;
}

TypedCellEdit asking(const std::string& column, const CastableType& type, const QString& text)
{
    TypedCellEdit edit;
    edit.action = TypedCellEdit::Action::askToCastToString;
    edit.column = column;
    edit.prompt = castToStringPrompt(text, type);
    return edit;
}

TypedCellEdit fromNumericParse(const std::string& column, const CastableType& type,
    const OptionalDatabaseValue& oldValue, const QString& text, const NumericCellParse& parse)
{
    if (parse.failed)
        return asking(column, type, text);
    // A suggested type means that the column cannot hold the value yet, so the replacement is
    // planned together with a cast.
    if (parse.suggestedType && parse.suggestedType->id != Id::String) {
        TypedCellEdit edit = replacing(column, oldValue, numericValue(parse.value));
        edit.action = TypedCellEdit::Action::castThenReplace;
        edit.castType = parse.suggestedType;
        return edit;
    }
    return replacing(column, oldValue, numericValue(parse.value));
}

} // namespace

std::optional<bool> parseBooleanLiteral(const QString& text)
{
    // Case and surrounding white space do not matter, so " Yes " reads as true. Other texts, the
    // empty one included, give nothing.
    const QString literal = trimmedWhitespace(text).toLower();
    static const std::array<QString, 5> falseLiterals = {"false", "0", "f", "no", "off"};
    static const std::array<QString, 5> trueLiterals = {"true", "1", "t", "yes", "on"};
    if (std::find(falseLiterals.begin(), falseLiterals.end(), literal) != falseLiterals.end())
        return false;
    if (std::find(trueLiterals.begin(), trueLiterals.end(), literal) != trueLiterals.end())
        return true;
    return std::nullopt;
}

// Finds the type an integer column needs in order to take the value, which is its own type if the
// value already fits.
std::optional<CastableType> smallestIntegerType(int64_t value, const CastableType& columnType)
{
    const std::optional<IntegerRange> columnRange = rangeOf(columnType);
    if (!columnRange)
        return std::nullopt;
    if (columnRange->holds(value))
        return columnType;
    // The new type must hold the column's whole old range as well as the value, so that existing
    // cells survive the cast. For -1 in a UTinyInt column the range is -1 to 255: TinyInt ends at
    // 127 and USmallInt starts at 0, so SmallInt is chosen.
    const IntegerRange needed = columnRange->including(value);
    for (const Id id : widening) {
        const CastableType candidate(id);
        // The dereference relies on each type in the widening list having a range.
        if (rangeOf(candidate)->holds(needed))
            return candidate;
    }
    // Reached, for instance, by -1 in a UBigInt column, as no 64-bit type covers both ends.
    return std::nullopt;
}

NumericCellParse parseIntegerCellText(const QString& text, const CastableType& columnType, const std::string& localeName)
{
    const QString trimmed = trimmedWhitespace(text).toLower();
    std::optional<int64_t> value;

    // A currency text counts only when it is exactly the formatter's spelling
    // of the number it reads ("$1,234.00").
    if (const NumberFormat currency = openFormat(UNUM_CURRENCY, localeName)) {
        // The currency is US dollars whatever the locale; the locale still decides how the amount
        // is spelled.
        const std::array<UChar, 4> usd = {u'U', u'S', u'D', 0};
        UErrorCode status = U_ZERO_ERROR;
        unum_setTextAttribute(currency.get(), UNUM_CURRENCY_CODE, usd.data(), 3, &status);
        if (U_SUCCESS(status)) {
            if (const std::optional<std::string> number = parseWhole(currency.get(), trimmed)) {
                const std::optional<QString> spelled = formatDecimal(currency.get(), *number);
                // Formatting the number again and comparing rejects loose spellings. In US English
                // "$1,234" reads as 1234 but is spelled "$1,234.00", so it goes on to the plain
                // decimal reading. Both sides are lower case because the typed text was lowered
                // above.
                if (spelled && spelled->toLower() == trimmed)
                    value = integerPart(*number);
            }
        }
    }
    if (!value) {
        const NumberFormat decimal = openFormat(UNUM_DECIMAL, localeName);
        const std::optional<std::string> number = parseWhole(decimal.get(), trimmed);
        if (!number)
            return NumericCellParse::failure();
        // A typed fraction is dropped, so 3.7 enters an integer column as 3.
        value = integerPart(*number);
        if (!value)
            return NumericCellParse::failure();
    }

    const std::optional<CastableType> type = smallestIntegerType(*value, columnType);
    if (!type)
        return NumericCellParse::failure();
    // An empty suggestion tells the caller that no cast is needed.
    if (*type == columnType)
        return {std::nullopt, *value, false};
    return {*type, *value, false};
}

NumericCellParse parseFloatingPointCellText(
    const QString& text, const CastableType& columnType, const std::string& localeName)
{
    const NumberFormat decimal = openFormat(UNUM_DECIMAL, localeName);
    const std::optional<std::string> number = parseWhole(decimal.get(), text);
    if (!number)
        return NumericCellParse::failure();
    double value = 0;
    // ICU has already turned the local spelling into plain decimal text, so from_chars can read it
    // whatever the locale. Overflow is reported as an error, and isfinite catches spelled
    // infinities and NaN, which from_chars accepts.
    const auto [end, error] = std::from_chars(number->data(), number->data() + number->size(), value);
    if (error != std::errc() || end != number->data() + number->size() || !std::isfinite(value))
        return NumericCellParse::failure();
    // A finite value such as 1e39 exceeds the largest float, so a Float column is offered a cast
    // to Double.
    if (columnType.id == Id::Float && std::fabs(value) > double(std::numeric_limits<float>::max()))
        return {CastableType::Double(), value, false};
    return {std::nullopt, value, false};
}

// Converts a cell's text to a value of the column's type. Missing text gives null, and text that
// cannot be read mostly stays as a string.
OptionalDatabaseValue cellValue(const std::optional<QString>& text, const CastableType& type)
{
    if (!text)
        return std::nullopt;
    const std::string utf8 = text->toStdString();
    const AnyDatabaseValue asText(utf8);
    if (isIntegerType(type.id)) {
        // An optional sign and decimal digits only, within 64 signed bits.
        int64_t value = 0;
        if (!readWhole(utf8, value))
            return asText;
        return AnyDatabaseValue(value);
    }
    switch (type.id) {
    case Id::Float:
    case Id::Double: {
        double value = 0;
        if (!readWhole(utf8, value))
            return asText;
        return AnyDatabaseValue(value);
    }
    case Id::Bool:
        if (const std::optional<bool> flag = parseBooleanLiteral(*text))
            return AnyDatabaseValue(*flag);
        // Unreadable text in a Bool column becomes null, unlike in the other types.
        return std::nullopt;
    default:
        if (isTemporal(type.id)) {
            if (OptionalDatabaseValue value = type.toDatabaseValue(utf8))
                return value;
        }
        return asText;
    }
}

CastToStringPrompt castToStringPrompt(const QString& typedText, const CastableType& columnType)
{
    const QString typeName = capitalizedWords(QString::fromStdString(columnType.description()));
    // The two-argument form of arg fills both places in one pass, so a "%2" within the typed text
    // is left as it is.
    return {
        QCoreApplication::translate("CastToStringPrompt", "Cast to String?"),
        QCoreApplication::translate("CastToStringPrompt", "The value \"%1\" is not a valid %2. Do you want to cast this column to a String?")
            .arg(typedText, typeName),
        QCoreApplication::translate("CastToStringPrompt", "Cast to String"),
        Alert::cancelTitle(),
    };
}

std::vector<AnyTransform> TypedCellEdit::steps() const
{
    std::vector<AnyTransform> result;
    // A question has no steps of its own; they depend on the answer.
    if (action == Action::askToCastToString || !mapping)
        return result;
    // The cast has to come before the replacement, because the old column type cannot hold the new
    // value.
    if (action == Action::castThenReplace && castType)
        result.emplace_back(ColumnCastTransform(column, *castType));
    result.emplace_back(ReplaceValuesTransform(column, {*mapping}));
    return result;
}

// Chooses the reader by column type; text that the reader refuses leads to the question about
// casting to String.
TypedCellEdit planTypedCellEdit(const std::string& column, const CastableType& type,
    const OptionalDatabaseValue& oldValue, const QString& text, const std::string& localeName)
{
    if (type.id == Id::Bool) {
        if (const std::optional<bool> flag = parseBooleanLiteral(text))
            return replacing(column, oldValue, AnyDatabaseValue(*flag));
        return asking(column, type, text);
    }
    if (isIntegerType(type.id))
        return fromNumericParse(column, type, oldValue, text, parseIntegerCellText(text, type, localeName));
    if (type.id == Id::Float || type.id == Id::Double)
        return fromNumericParse(column, type, oldValue, text, parseFloatingPointCellText(text, type, localeName));
    // Text columns take the input as typed, with no trimming.
    if (type.id == Id::String)
        return replacing(column, oldValue, AnyDatabaseValue(text.toStdString()));
    if (isTemporal(type.id)) {
        // Line breaks are not trimmed here, so the type's own conversion gets to see them.
        if (OptionalDatabaseValue value = type.toDatabaseValue(trimmedSpacesAndTabs(text).toStdString()))
            return replacing(column, oldValue, std::move(*value));
        return asking(column, type, text);
    }
    if (type.id == Id::Decimal) {
        if (std::optional<Decimal> number = Decimal::fromString(trimmedWhitespace(text).toStdString()))
            return replacing(column, oldValue, AnyDatabaseValue(std::move(*number)));
        return asking(column, type, text);
    }
    // Types without a reader above always lead to the question.
    return asking(column, type, text);
}

std::vector<AnyTransform> castColumnToStringAndReplace(
    const std::string& column, const OptionalDatabaseValue& oldValue, const QString& text)
{
    // The replacement runs after the cast, when the old value is already text, so it has to be
    // looked up by its string form. A null old value stays null, so null cells are still the ones
    // matched.
    OptionalDatabaseValue from;
    if (oldValue)
        from = AnyDatabaseValue(oldValue->toString());
    std::vector<AnyTransform> steps;
    steps.emplace_back(ColumnCastTransform(column, CastableType::String()));
    steps.emplace_back(ReplaceValuesTransform(column, {ReplaceValuesMap(from, AnyDatabaseValue(text.toStdString()))}));
    return steps;
}

} // namespace vorn
