#pragma once

// The format strings of Arrow's C data interface that the batch readers know,
// by name: one character for a primitive type, a prefix followed by its
// parameters for a parameterised one ("d:38,2", "w:16", "tsu:UTC", "+w:3",
// "+ud:0,1"). A reader that switches on a primitive's one character names
// the type beside each case.

#include <string_view>

namespace vorn::arrowformat {

// Primitive types.
inline constexpr std::string_view boolean = "b";
inline constexpr std::string_view int8 = "c";
inline constexpr std::string_view uint8 = "C";
inline constexpr std::string_view int16 = "s";
inline constexpr std::string_view uint16 = "S";
inline constexpr std::string_view int32 = "i";
inline constexpr std::string_view uint32 = "I";
inline constexpr std::string_view int64 = "l";
inline constexpr std::string_view uint64 = "L";
inline constexpr std::string_view float32 = "f";
inline constexpr std::string_view float64 = "g";

// Variable-width texts and bytes: 32-bit offsets, or 64-bit for "large".
inline constexpr std::string_view utf8 = "u";
inline constexpr std::string_view largeUtf8 = "U";
inline constexpr std::string_view binary = "z";
inline constexpr std::string_view largeBinary = "Z";

// Dates, times and intervals.
inline constexpr std::string_view date32Days = "tdD";
inline constexpr std::string_view date64Millis = "tdm";
inline constexpr std::string_view time32Seconds = "tts";
inline constexpr std::string_view time32Millis = "ttm";
inline constexpr std::string_view time64Micros = "ttu";
inline constexpr std::string_view time64Nanos = "ttn";
inline constexpr std::string_view intervalMonths = "tiM";
inline constexpr std::string_view intervalDayTime = "tiD";
inline constexpr std::string_view intervalMonthDayNano = "tin";

// Nested types.
inline constexpr std::string_view list = "+l";
inline constexpr std::string_view structure = "+s";
inline constexpr std::string_view map = "+m";

// The 16-byte fixed-size binary the engine hands a UUID as.
inline constexpr std::string_view uuid = "w:16";

// Prefixes of the parameterised formats; what follows a prefix is its
// parameters.
inline constexpr std::string_view timestampPrefix = "ts"; // unit, then ':' and the zone
inline constexpr std::string_view timePrefix = "tt";
inline constexpr std::string_view intervalPrefix = "ti";
inline constexpr std::string_view durationPrefix = "tD";
inline constexpr std::string_view decimalPrefix = "d:"; // precision,scale[,bit width]
inline constexpr std::string_view fixedSizeBinaryPrefix = "w:"; // width in bytes
inline constexpr std::string_view fixedSizeListPrefix = "+w:"; // element count
inline constexpr std::string_view sparseUnionPrefix = "+us:"; // the members' type ids
inline constexpr std::string_view denseUnionPrefix = "+ud:";

} // namespace vorn::arrowformat
