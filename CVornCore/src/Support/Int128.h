#pragma once
// 128-bit integers for 38-digit decimals (DuckDB's HUGEINT storage,
// PostgreSQL's numeric, ClickHouse's Decimal128). GCC and Clang provide them
// as an extension, which __extension__ marks as intended.

#include <string>

namespace cvorn {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// The text of the decimal whose unscaled value is `unscaled` at `scale`, as
// DuckDB writes a DECIMAL ("-12.50", "0.05", "170"): every value of the
// 128 bits, including those wider than 38 digits, which DuckDB's own
// formatting refuses.
inline std::string decimalText(Int128 unscaled, unsigned scale)
{
    const bool negative = unscaled < 0;
    // The magnitude in unsigned arithmetic: -2^127 has no signed opposite.
    UInt128 magnitude = negative ? UInt128(0) - UInt128(unscaled) : UInt128(unscaled);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (scale > 0) {
        if (digits.size() <= scale)
            digits.insert(digits.begin(), scale + 1 - digits.size(), '0');
        digits.insert(digits.end() - scale, '.');
    }
    return negative ? "-" + digits : digits;
}

} // namespace cvorn
