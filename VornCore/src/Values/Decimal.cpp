/*
 * Keeps a decimal number as a sign, a string of significant digits and a power of ten. Both ways
 * of building one strip trailing zeros, so equal numbers share one form: 1500 and 1.5e3 are both
 * digits 15 with exponent 2. Zero leaves the members at their defaults, and description writes
 * plain notation without an exponent.
 */
#include "VornCore/Values/Decimal.h"

#include <cstdlib>

namespace vorn {

namespace {

constexpr int32_t maximumWrittenDigits = 1000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

Decimal::Decimal(int64_t value)
{
    if (value == 0)
        return;
    m_negative = value < 0;
    // Negating in unsigned arithmetic is defined for the minimum too, whose magnitude 2^63 does
    // not fit int64_t.
    uint64_t magnitude = m_negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    m_digits = std::to_string(magnitude);
    while (m_digits.size() > 1 && m_digits.back() == '0') {
        m_digits.pop_back();
        ++m_exponent;
    }
}

std::optional<Decimal> Decimal::fromString(std::string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string digits;
    int64_t exponent = 0;
    bool sawDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        digits += text[i];
        sawDigit = true;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            digits += text[i];
            // The point is not stored; each digit after it lowers the exponent. 12.50 gathers 1250
            // with -2, which the stripping below turns into 125 with -1.
            --exponent;
            sawDigit = true;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        if (i == text.size() || !isDigit(text[i]))
            return std::nullopt;
        int64_t written = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            written = written * 10 + (text[i] - '0');
            // Giving up here keeps the sum from overflowing however many digits follow. It applies
            // to zero as well, so 0e5000 is refused.
            if (written > maximumWrittenDigits * 4)
                return std::nullopt;
        }
        exponent += negativeExponent ? -written : written;
    }
    if (i != text.size())
        return std::nullopt;

    Decimal out;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return out; // zero, whatever its sign or exponent
    digits.erase(0, first);
    // Cannot empty the string, since the first digit is now not zero.
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    // Refuse numbers whose plain notation would be absurdly long.
    const int64_t length = static_cast<int64_t>(digits.size());
    // The last test limits the integer digits: 1e999 has 1 + 999 = 1000 and passes, 1e1000 has
    // 1001 and fails. The bounds also make the cast to int32_t below lossless.
    if (exponent > maximumWrittenDigits || -exponent > maximumWrittenDigits || length + exponent > maximumWrittenDigits)
        return std::nullopt;
    out.m_negative = negative;
    out.m_digits = std::move(digits);
    out.m_exponent = static_cast<int32_t>(exponent);
    return out;
}

std::string Decimal::description() const
{
    std::string out = m_negative ? "-" : "";
    const auto length = static_cast<int64_t>(m_digits.size());
    if (m_exponent >= 0)
        return out + m_digits + std::string(static_cast<size_t>(m_exponent), '0');
    // How many digits stand before the point: 12345 with exponent -2 has 3 and gives 123.45, while
    // 5 with -3 has -2, so two zeros follow the point and give 0.005.
    const int64_t integerDigits = length + m_exponent;
    if (integerDigits > 0)
        return out + m_digits.substr(0, static_cast<size_t>(integerDigits)) + "." + m_digits.substr(static_cast<size_t>(integerDigits));
    return out + "0." + std::string(static_cast<size_t>(-integerDigits), '0') + m_digits;
}

} // namespace vorn
