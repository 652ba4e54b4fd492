#pragma once
// The engine's record of a column type, exchanged by value with the core.
//
// A plain value: copies share the immutable extra information, so copying is
// cheap and a copy handed to another thread is safe to read. Building a record
// never fails; a record that the engine cannot execute (an array without a
// size, say) is rejected later, when a query is built from it.

#include <cstdint>
#include <memory>
#include <string>

namespace cvorn {

// The engine's numbering of column types. It is part of the exchange format
// and differs from the core's declaration order; ids outside this table may
// arrive from the engine and read as INVALID.
enum class CCastableTypeId : int32_t {
    INVALID = 0,
    TINYINT = 1,
    SMALLINT = 2,
    INTEGER = 3,
    BIGINT = 4,
    UTINYINT = 5,
    USMALLINT = 6,
    UINTEGER = 7,
    UBIGINT = 8,
    FLOAT = 9,
    DOUBLE = 10,
    DECIMAL = 11,
    STRING = 12,
    BOOL = 13,
    TIME = 14,
    TIME_TZ = 15,
    DATE = 16,
    TIMESTAMP = 17,
    TIMESTAMP_S = 18,
    TIMESTAMP_MS = 19,
    TIMESTAMP_NS = 20,
    TIMESTAMP_TZ = 21,
    ARRAY = 22,
    LIST = 23,
};

class CCastableType;

// Extra information of decimal, array and list types. Each part may be empty;
// the factories of CCastableType fill the parts their kind needs. Never
// changed once built.
struct CExtraTypeInfo {
    std::shared_ptr<const int32_t> precision;
    std::shared_ptr<const int32_t> scale;
    std::shared_ptr<const CCastableType> elementType;
    std::shared_ptr<const int64_t> size;
};

class CCastableType {
public:
    // Precision and scale of the engine's default decimal, DECIMAL(18,3).
    static constexpr uint8_t defaultDecimalPrecision = 18;
    static constexpr uint8_t defaultDecimalScale = 3;

    // An INVALID type without extra information.
    CCastableType() = default;
    // A type of `id` without extra information (also for DECIMAL, ARRAY, LIST).
    explicit CCastableType(CCastableTypeId id);
    // A type of `id` with the given extra information, as it stands.
    CCastableType(CCastableTypeId id, std::shared_ptr<const CExtraTypeInfo> extraTypeInfo);

    // The engine's default decimal.
    static CCastableType DECIMAL();
    static CCastableType DECIMAL(uint8_t precision, uint8_t scale);
    // A fixed-size array of `size` elements of `element`.
    static CCastableType ARRAY(const CCastableType& element, int64_t size);
    static CCastableType LIST(const CCastableType& element);

    [[nodiscard]] CCastableTypeId id() const noexcept { return m_id; }
    // Empty for the simple kinds.
    [[nodiscard]] const std::shared_ptr<const CExtraTypeInfo>& extraTypeInfo() const noexcept { return m_info; }

    // The DuckDB SQL spelling of the type ("INTEGER", "DECIMAL(10,2)",
    // "VARCHAR[]", "TIMESTAMP WITH TIME ZONE"); "INVALID" for an id outside
    // the table and for an array or list without its element type.
    [[nodiscard]] std::string ToString() const;

    // A hash that is the same in every run: the id widened with its sign, and
    // with extra information present, XOR the precision << 1, the scale << 2,
    // the size << 3 and the element type's hash << 4 (each when present).
    [[nodiscard]] uint64_t hash() const noexcept;

    // Structural equality: same id and equal extra information part by part.
    friend bool operator==(const CCastableType& a, const CCastableType& b) noexcept;

private:
    CCastableTypeId m_id = CCastableTypeId::INVALID;
    std::shared_ptr<const CExtraTypeInfo> m_info;
};

} // namespace cvorn
