#pragma once
// 128-bit integers for 38-digit decimals (DuckDB's HUGEINT storage,
// PostgreSQL's numeric, ClickHouse's Decimal128). GCC and Clang provide them
// as an extension, which __extension__ marks as intended.

namespace cvorn {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

} // namespace cvorn
