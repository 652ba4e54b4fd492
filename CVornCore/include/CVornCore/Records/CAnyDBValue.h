#pragma once
// The engine's cell value: one value of one engine column type, or NULL.
//
// A plain value type: copies are deep and independent, so a record built on
// one thread may be handed to another. Records are built by the core right
// before an engine call and read by the SQL compiler, which binds them as
// parameters; nothing here touches DuckDB.
//
// Reading a value through the getter of another storage (getBigInt() of a
// VARCHAR, any getter of NULL) is a programmer error and throws
// std::logic_error naming both types; it never reads garbage.

#include "CVornCore/Records/CCastableType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace cvorn {

class CAnyDBValue {
public:
    using List = std::vector<CAnyDBValue>;

    // NULL (type INVALID).
    CAnyDBValue() = default;

    explicit CAnyDBValue(int8_t value) : m_type(CCastableTypeId::TINYINT), m_value(value) { }
    explicit CAnyDBValue(int16_t value) : m_type(CCastableTypeId::SMALLINT), m_value(value) { }
    explicit CAnyDBValue(int32_t value) : m_type(CCastableTypeId::INTEGER), m_value(value) { }
    explicit CAnyDBValue(int64_t value) : m_type(CCastableTypeId::BIGINT), m_value(value) { }
    explicit CAnyDBValue(uint8_t value) : m_type(CCastableTypeId::UTINYINT), m_value(value) { }
    explicit CAnyDBValue(uint16_t value) : m_type(CCastableTypeId::USMALLINT), m_value(value) { }
    explicit CAnyDBValue(uint32_t value) : m_type(CCastableTypeId::UINTEGER), m_value(value) { }
    explicit CAnyDBValue(uint64_t value) : m_type(CCastableTypeId::UBIGINT), m_value(value) { }
    explicit CAnyDBValue(float value) : m_type(CCastableTypeId::FLOAT), m_value(value) { }
    explicit CAnyDBValue(double value) : m_type(CCastableTypeId::DOUBLE), m_value(value) { }
    explicit CAnyDBValue(bool value) : m_type(CCastableTypeId::BOOL), m_value(value) { }
    // UTF-8 bytes, taken as they are.
    explicit CAnyDBValue(std::string value) : m_type(CCastableTypeId::STRING), m_value(std::move(value)) { }
    // Without this a string literal would become a BOOLEAN.
    explicit CAnyDBValue(const char* value) : CAnyDBValue(std::string(value ? value : "")) { }
    CAnyDBValue(std::nullptr_t) = delete;

    static CAnyDBValue fromNull() { return {}; }
    // Days since 1970-01-01.
    static CAnyDBValue DATE(int32_t days);
    // Counts of microseconds, milliseconds, nanoseconds or seconds since
    // 1970-01-01 00:00:00 UTC; TIMESTAMP_TZ is an instant in microseconds.
    static CAnyDBValue TIMESTAMP(int64_t microseconds);
    static CAnyDBValue TIMESTAMP_MS(int64_t milliseconds);
    static CAnyDBValue TIMESTAMP_NS(int64_t nanoseconds);
    static CAnyDBValue TIMESTAMP_S(int64_t seconds);
    static CAnyDBValue TIMESTAMP_TZ(int64_t microseconds);
    // Microseconds since midnight.
    static CAnyDBValue TIME(int64_t microseconds);
    // Time of day << 24 | (57599 − offset seconds), DuckDB's own packing.
    static CAnyDBValue TIME_TZ(uint64_t bits);
    // A decimal number in plain notation ("-12.50"), kept as text.
    static CAnyDBValue DECIMAL(std::string text);
    // Variable-length list and fixed-size array; elements may be NULL.
    static CAnyDBValue LIST(List elements);
    static CAnyDBValue ARRAY(List elements);

    [[nodiscard]] bool isNull() const noexcept { return std::holds_alternative<std::monostate>(m_value); }
    // INVALID for NULL.
    [[nodiscard]] CCastableTypeId getType() const noexcept { return m_type; }

    [[nodiscard]] int8_t getTinyInt() const;
    [[nodiscard]] int16_t getSmallInt() const;
    // INTEGER, and DATE as its day count.
    [[nodiscard]] int32_t getInt() const;
    // BIGINT, TIME and the timestamps as their counts.
    [[nodiscard]] int64_t getBigInt() const;
    [[nodiscard]] uint8_t getUTinyInt() const;
    [[nodiscard]] uint16_t getUSmallInt() const;
    [[nodiscard]] uint32_t getUInt() const;
    // UBIGINT, and TIME_TZ as its bits.
    [[nodiscard]] uint64_t getUBigInt() const;
    [[nodiscard]] float getFloat() const;
    [[nodiscard]] double getDouble() const;
    // VARCHAR, and DECIMAL as its text.
    [[nodiscard]] const std::string& getString() const;
    [[nodiscard]] bool getBool() const;
    // The elements of a LIST or ARRAY; valid as long as this value.
    [[nodiscard]] const List& getList() const;

    // Same type and the same stored value (floats by ==, so NaN never equals).
    friend bool operator==(const CAnyDBValue&, const CAnyDBValue&) = default;

private:
    using Storage = std::variant<std::monostate, bool, int8_t, int16_t, int32_t, int64_t, uint8_t, uint16_t, uint32_t,
        uint64_t, float, double, std::string, List>;

    template <class T>
    CAnyDBValue(CCastableTypeId type, T value)
        : m_type(type)
        , m_value(std::move(value))
    {
    }

    template <class T>
    const T& read(const char* getter) const;

    CCastableTypeId m_type = CCastableTypeId::INVALID;
    Storage m_value;
};

// The NULL record.
inline CAnyDBValue CAnyDBValue_fromNull() { return CAnyDBValue::fromNull(); }

} // namespace cvorn
