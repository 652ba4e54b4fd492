/*
 * Reads numbers from plain ASCII text and writes them back without regard to locale, and also
 * limits and rounds them. Reading checks the whole literal with shapeOf before from_chars sees it,
 * and uses the same result to tell a literal that is too large from one that is too small. The
 * remaining functions define a result for NaN and the infinities, so callers need not filter them
 * out first.
 */
#include "VornTrevani/Controls/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace vorn {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of the literal's leading significant digit, enough to
// tell an overflowing literal from an underflowing one.
struct LiteralShape {
    bool valid = false;
    bool allZero = true;
    long long leadingExponent = 0;
};

// Accepts one optional sign, digits with an optional point, and an optional exponent. At least one
// digit is needed before the exponent, so "5." and ".5" pass while "." does not. Every early
// return leaves valid false.
LiteralShape shapeOf(const std::string& text)
{
    LiteralShape shape;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    long long integerDigits = 0;
    long long leadingZeroFraction = 0;
    bool seenDigit = false;
    bool seenSignificant = false;
    while (i < text.size() && isDigit(text[i])) {
        seenDigit = true;
        // Leading zeros are not counted, so "007" has one integer digit.
        if (text[i] != '0' || seenSignificant) {
            seenSignificant = true;
            ++integerDigits;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            seenDigit = true;
            if (text[i] != '0')
                seenSignificant = true;
            else if (!seenSignificant)
                ++leadingZeroFraction;
            ++i;
        }
    }
    if (!seenDigit)
        return shape;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        if (i >= text.size() || !isDigit(text[i]))
            return shape;
        while (i < text.size() && isDigit(text[i])) {
            // The exponent stops growing once it reaches nine digits, so a very long one can't
            // overflow, yet it stays far beyond the range of a double.
            if (exponent < 100000000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negative)
            exponent = -exponent;
    }
    // Anything left over, such as a trailing space or letter, makes the whole literal invalid.
    if (i != text.size())
        return shape;
    shape.valid = true;
    shape.allZero = !seenSignificant;
    // "123" gives 3, "0.05" gives -1 and "1e-400" gives 1 - 400 = -399.
    shape.leadingExponent = (integerDigits > 0 ? integerDigits : -leadingZeroFraction) + exponent;
    return shape;
}

} // namespace

std::optional<double> readNumber(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    const std::string ascii = text.toStdString();
    const LiteralShape shape = shapeOf(ascii);
    if (!shape.valid)
        return std::nullopt;
    // from_chars takes no leading "+"; the shape check above already
    // refused everything else it would accept beyond a plain literal.
    const char* begin = ascii.data();
    const char* end = ascii.data() + ascii.size();
    // Reading the first character is fine because a valid shape has at least one digit. "+-5"
    // can't slip through as -5 either, since shapeOf takes only one sign.
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports the same error for both ends of the range. "1e-400" has exponent -399
        // and becomes zero with its sign kept, while "1e400" has 401 and is refused.
        if (shape.allZero || shape.leadingExponent <= 0)
            return ascii.front() == '-' ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString decimalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Below 2^53 every whole number is exact in a double, so fixed notation is used there; 5
    // becomes "5.0", while 0.00001 becomes "1e-05". This split also keeps the fixed text well
    // within the buffer.
    const bool exponentForm = magnitude != 0 && (magnitude < 1e-4 || magnitude >= 9007199254740992.0);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
        exponentForm ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!exponentForm && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString wholeText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("0");
    const double truncated = std::trunc(value);
    // 2^63 is the first double past the largest 64-bit integer.
    constexpr double limit = 9223372036854775808.0;
    // Casting a double outside the target range is undefined, so such values, infinities included,
    // are pinned to the nearest limit. The lower test is strict because -2^63 itself fits.
    long long whole = 0;
    if (truncated >= limit)
        whole = std::numeric_limits<long long>::max();
    else if (truncated < -limit)
        whole = std::numeric_limits<long long>::min();
    else
        whole = static_cast<long long>(truncated);
    return QString::number(whole);
}

double clampNumber(double value, double minimum, double maximum)
{
    constexpr double largest = std::numeric_limits<double>::max();
    // A NaN bound or one infinite in its own direction means no bound. A bound infinite in the
    // opposite direction becomes the extreme finite value on that side.
    const double low = std::isfinite(minimum) ? minimum : (std::isnan(minimum) || minimum < 0 ? -largest : largest);
    const double high = std::isfinite(maximum) ? maximum : (std::isnan(maximum) || maximum > 0 ? largest : -largest);
    // NaN becomes 0 when neither side is bounded, and otherwise the lower bound.
    if (std::isnan(value))
        return low == -largest && high == largest ? 0 : low;
    double clamped = value;
    if (clamped < low)
        clamped = low;
    // The upper bound is tested last, so it wins if the bounds are crossed: 5 with a minimum of 10
    // and a maximum of 3 gives 3.
    if (clamped > high)
        clamped = high;
    return clamped;
}

int roundedToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Ties go away from zero, so 2.5 gives 3 and -2.5 gives -3. The limits are tested before the
    // cast, which would be undefined for a value outside int.
    const double rounded = std::round(value);
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

} // namespace vorn
