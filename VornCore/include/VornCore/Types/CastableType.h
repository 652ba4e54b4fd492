#pragma once
// The column type of a frame: one of 24 kinds, plus the extra information
// that decimals, fixed-size arrays and lists carry.
//
// CastableType is a plain value. Its ExtraTypeInfo is built in one piece and
// shared, immutable, between copies, so copies are cheap and may be read on
// any thread. Everything here is pure and never fails, except reading JSON,
// which throws DecodingError for a document that holds no valid type.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Types/CastableTypeId.h"

#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Duck/DuckLogicalType.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>

namespace vorn {

inline constexpr std::array<CastableTypeId, 24> allCastableTypeIds = {
    CastableTypeId::Invalid, CastableTypeId::Bool, CastableTypeId::TinyInt, CastableTypeId::SmallInt,
    CastableTypeId::Integer, CastableTypeId::BigInt, CastableTypeId::UTinyInt, CastableTypeId::USmallInt,
    CastableTypeId::UInteger, CastableTypeId::UBigInt, CastableTypeId::Float, CastableTypeId::Double,
    CastableTypeId::String, CastableTypeId::Decimal, CastableTypeId::Time, CastableTypeId::TimeTZ,
    CastableTypeId::Date, CastableTypeId::Timestamp, CastableTypeId::TimestampS, CastableTypeId::TimestampMS,
    CastableTypeId::TimestampNS, CastableTypeId::TimestampTZ, CastableTypeId::Array, CastableTypeId::List,
};

// The raw value: the persisted text and the display name ("Time (time zone)").
std::string_view rawValue(CastableTypeId id);
// Exactly the 24 raw values, case included; anything else gives nothing.
std::optional<CastableTypeId> castableTypeIdFromRawValue(std::string_view text);

// The engine's number of a kind, and back; engine numbers outside the table
// (0, negative, above 23) give Invalid.
cvorn::CCastableTypeId toCCastableTypeId(CastableTypeId id);
CastableTypeId castableTypeIdFromCCastableTypeId(cvorn::CCastableTypeId id);

struct ExtraTypeInfo;
class AnyDatabaseValue;

class CastableType {
public:
    // The type of kind `id` without extra information.
    explicit CastableType(CastableTypeId id);
    // The type of kind `id` with `typeInfo` (may be null: no extra information).
    CastableType(CastableTypeId id, std::shared_ptr<const ExtraTypeInfo> typeInfo);
    CastableType(CastableTypeId id, ExtraTypeInfo typeInfo);
    // Reads the engine's record: its id by the engine table, and extra
    // information for decimals (precision, scale), arrays (element, size) and
    // lists (element) only; an unknown engine id gives Invalid.
    explicit CastableType(const cvorn::CCastableType& cCastableType);

    // One factory per kind that needs no extra information.
    static CastableType Bool() { return CastableType(CastableTypeId::Bool); }
    static CastableType TinyInt() { return CastableType(CastableTypeId::TinyInt); }
    static CastableType SmallInt() { return CastableType(CastableTypeId::SmallInt); }
    static CastableType Integer() { return CastableType(CastableTypeId::Integer); }
    static CastableType BigInt() { return CastableType(CastableTypeId::BigInt); }
    static CastableType UTinyInt() { return CastableType(CastableTypeId::UTinyInt); }
    static CastableType USmallInt() { return CastableType(CastableTypeId::USmallInt); }
    static CastableType UInteger() { return CastableType(CastableTypeId::UInteger); }
    static CastableType UBigInt() { return CastableType(CastableTypeId::UBigInt); }
    static CastableType Float() { return CastableType(CastableTypeId::Float); }
    static CastableType Double() { return CastableType(CastableTypeId::Double); }
    static CastableType String() { return CastableType(CastableTypeId::String); }
    static CastableType Time() { return CastableType(CastableTypeId::Time); }
    static CastableType TimeTZ() { return CastableType(CastableTypeId::TimeTZ); }
    static CastableType Date() { return CastableType(CastableTypeId::Date); }
    static CastableType Timestamp() { return CastableType(CastableTypeId::Timestamp); }
    static CastableType TimestampS() { return CastableType(CastableTypeId::TimestampS); }
    static CastableType TimestampMS() { return CastableType(CastableTypeId::TimestampMS); }
    static CastableType TimestampNS() { return CastableType(CastableTypeId::TimestampNS); }
    static CastableType TimestampTZ() { return CastableType(CastableTypeId::TimestampTZ); }

    CastableTypeId id;
    // Absent for the simple kinds; never changed once shared.
    std::shared_ptr<const ExtraTypeInfo> typeInfo;

    // True when the column menus may offer a cast from this type's kind to
    // `target`'s kind. Extra information plays no part; no kind casts to itself.
    [[nodiscard]] bool canCast(const CastableType& target) const;
    // True when every type of `sources` can be cast to `target` (true when empty).
    template <std::ranges::input_range Sources>
    [[nodiscard]] static bool allCanCast(const CastableType& target, const Sources& sources)
    {
        return std::ranges::all_of(sources, [&](const CastableType& source) { return source.canCast(target); });
    }

    [[nodiscard]] bool isWholeNumber() const;
    [[nodiscard]] bool isNumeric() const;
    [[nodiscard]] bool isUnsigned() const;
    // Every temporal kind, times included.
    [[nodiscard]] bool isDate() const;
    [[nodiscard]] bool isDecimal() const;
    // Fixed-size arrays only; a list is not an array.
    [[nodiscard]] bool isArray() const;
    [[nodiscard]] bool isInvalid() const;

    // Range of the integer kinds; absent for every other kind. Signed kinds
    // have no maxValueUnsigned, unsigned kinds no maxValue.
    [[nodiscard]] std::optional<int64_t> minValue() const;
    [[nodiscard]] std::optional<int64_t> maxValue() const;
    [[nodiscard]] std::optional<uint64_t> maxValueUnsigned() const;

    // The user-facing name: "Decimal(10,2)", "Integer[]", "Double[3]".
    [[nodiscard]] std::string description() const;
    // The engine type text shown under column names: "DECIMAL(10, 2)", "INTEGER[]".
    [[nodiscard]] std::string stringTypeRepresentation() const;

    // A cell value of this type read from text the user typed, or nothing when
    // the text does not fit: "true"/"false" for Bool; a decimal integer with an
    // optional sign, in range, for the integer kinds; the C library's strict
    // floating-point reading for Float and Double; the text itself, unchecked,
    // for String, Decimal, Time and TimeTZ; TemporalStringParser for dates and
    // timestamps; nothing for Invalid, Array and List. Never throws.
    // (Include VornCore/Values/AnyDatabaseValue.h to use the result.)
    [[nodiscard]] std::optional<AnyDatabaseValue> toDatabaseValue(std::string_view text) const;

    // Which limit of the engine's type record this type's own information
    // exceeds (an element type is not looked at): a decimal's precision or
    // scale, where given, outside 0…255; an array's size, where given, past
    // the largest signed 64-bit number.
    enum class EngineLimit { none, decimalDigits, arraySize };
    [[nodiscard]] EngineLimit exceededEngineLimit() const noexcept;

    // A new engine record of this type, owned by the caller. A decimal whose
    // precision or scale lies outside 0…255, and an array or list without its
    // element (or an array without a size that fits 64 signed bits), give the
    // engine's INVALID record.
    [[nodiscard]] cvorn::CCastableType toCCastableType() const;
    // A new DuckDB logical type, owned by the caller. Types DuckDB cannot hold
    // (a decimal outside 1…38 digits or with a scale above its precision, an
    // array without element or of a size DuckDB refuses, a list without element)
    // give DuckDB's INVALID type rather than an error.
    [[nodiscard]] cvorn::DuckLogicalType toLogicalType() const;

    // {"id": raw value, "typeInfo": {…} only when present}
    [[nodiscard]] Json toJson() const;
    // Throws DecodingError when "id" is missing or not one of the 24 raw
    // values, or a member of "typeInfo" has the wrong kind of value.
    static CastableType fromJson(const Json& value);

    // Equal hashes for equal types; the same in every run.
    [[nodiscard]] uint64_t hash() const noexcept;

    // Same id, and type information both absent or equal; the cast table is
    // not compared.
    friend bool operator==(const CastableType& a, const CastableType& b);
};

// The one name of a type that the user reads, wherever a type is shown: its
// display name (description(): "String", "Double", "Decimal(10,2)"); a type
// the application does not support (Invalid) reads as the engine's own text
// when it is known ("INTERVAL"). Engine spellings (stringTypeRepresentation)
// are for the model, analytics and engine messages, never for a label.
[[nodiscard]] std::string typeDisplayName(const CastableType& type, std::string_view engineText = {});

// Prints description().
std::ostream& operator<<(std::ostream& out, const CastableType& type);

// Extra information of a type. All parts optional; the kind says which apply.
struct ExtraTypeInfo {
    // Decimal: total number of digits, and digits after the decimal point.
    std::optional<int64_t> precision;
    std::optional<int64_t> scale;
    // Array and list: the element type.
    std::optional<CastableType> nestedType;
    // Array: the fixed number of elements.
    std::optional<uint64_t> size;

    // {"precision", "scale", "nestedType", "size"}, each only when present.
    [[nodiscard]] Json toJson() const;
    // Each member may be missing or null; a value of the wrong kind (a text
    // for "precision", a negative "size") throws DecodingError.
    static ExtraTypeInfo fromJson(const Json& value);

    friend bool operator==(const ExtraTypeInfo& a, const ExtraTypeInfo& b) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::CastableType> {
    size_t operator()(const vorn::CastableType& type) const noexcept { return static_cast<size_t>(type.hash()); }
};
