#pragma once
// One cell of a frame: a value of exactly one of a closed set of kinds.
//
// An immutable value type; copies share nothing mutable (a list's elements are
// shared read-only), so values may be made, compared, printed and converted on
// any thread. The engine's NULL is never a cell value: a cell that may be NULL
// is an OptionalDatabaseValue, absent for NULL.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Types/CastableTypeId.h"
#include "VornCore/Values/Date.h"
#include "VornCore/Values/Decimal.h"
#include "VornCore/Values/HighPrecisionDate.h"
#include "VornCore/Values/Time.h"
#include "VornCore/Values/TimeWithTimeZone.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace vorn {

// The platform's word-sized integer: a kind of its own, never equal to an
// int64_t value of the same number.
struct PlatformInt {
    int64_t value = 0;
    friend constexpr bool operator==(PlatformInt, PlatformInt) noexcept = default;
};

class AnyDatabaseValue;
using DatabaseValueList = std::vector<AnyDatabaseValue>;

class AnyDatabaseValue {
public:
    // The kinds, in the order of the variant below.
    enum class Kind {
        platformInt,
        int8,
        int16,
        int32,
        int64,
        uint8,
        uint16,
        uint32,
        uint64,
        float32,
        float64,
        string,
        boolean,
        date,
        decimal,
        list,
        highPrecisionDate,
        time,
        timeWithTimeZone,
    };

    explicit AnyDatabaseValue(PlatformInt value) : m_value(value) { }
    explicit AnyDatabaseValue(int8_t value) : m_value(value) { }
    explicit AnyDatabaseValue(int16_t value) : m_value(value) { }
    explicit AnyDatabaseValue(int32_t value) : m_value(value) { }
    explicit AnyDatabaseValue(int64_t value) : m_value(value) { }
    explicit AnyDatabaseValue(uint8_t value) : m_value(value) { }
    explicit AnyDatabaseValue(uint16_t value) : m_value(value) { }
    explicit AnyDatabaseValue(uint32_t value) : m_value(value) { }
    explicit AnyDatabaseValue(uint64_t value) : m_value(value) { }
    // `long long` is another type than int64_t on this platform; same kind.
    template <class T>
        requires(std::same_as<T, long long> && !std::same_as<long long, int64_t>)
    explicit AnyDatabaseValue(T value) : m_value(static_cast<int64_t>(value)) { }
    template <class T>
        requires(std::same_as<T, unsigned long long> && !std::same_as<unsigned long long, uint64_t>)
    explicit AnyDatabaseValue(T value) : m_value(static_cast<uint64_t>(value)) { }
    explicit AnyDatabaseValue(float value) : m_value(value) { }
    explicit AnyDatabaseValue(double value) : m_value(value) { }
    explicit AnyDatabaseValue(std::string value) : m_value(std::move(value)) { }
    explicit AnyDatabaseValue(std::string_view value) : m_value(std::string(value)) { }
    // A null pointer gives the empty string.
    explicit AnyDatabaseValue(const char* value) : m_value(std::string(value ? value : "")) { }
    AnyDatabaseValue(std::nullptr_t) = delete;
    // Other pointers must not quietly become a boolean.
    template <class T>
        requires(!std::same_as<std::remove_cv_t<T>, char>)
    AnyDatabaseValue(T*) = delete;
    explicit AnyDatabaseValue(bool value) : m_value(value) { }
    explicit AnyDatabaseValue(Date value) : m_value(value) { }
    explicit AnyDatabaseValue(Decimal value) : m_value(std::move(value)) { }
    explicit AnyDatabaseValue(DatabaseValueList elements)
        : m_value(std::make_shared<const DatabaseValueList>(std::move(elements)))
    {
    }
    explicit AnyDatabaseValue(HighPrecisionDate value) : m_value(value) { }
    explicit AnyDatabaseValue(Time value) : m_value(value) { }
    explicit AnyDatabaseValue(TimeWithTimeZone value) : m_value(value) { }

    [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(m_value.index()); }

    // The wrapped value when it is exactly of kind T (int64_t does not answer
    // for PlatformInt, nor double for float); nullptr otherwise. The pointer
    // lives as long as this value.
    template <class T>
    [[nodiscard]] const T* as() const noexcept
    {
        if constexpr (std::is_same_v<T, DatabaseValueList>) {
            const auto* list = std::get_if<ListStorage>(&m_value);
            return list ? list->get() : nullptr;
        } else {
            return std::get_if<T>(&m_value);
        }
    }

    [[nodiscard]] bool isString() const noexcept { return std::holds_alternative<std::string>(m_value); }

    // The display text, as the engine writes the value: integers in
    // decimal; doubles and floats as their shortest round-trip text ("19.0",
    // "14998.95", "1e+16"); lists as "[a, 'b, c', 'NULL']" (an element's
    // text quoted where it would read as something else there); the other
    // kinds as their description.
    [[nodiscard]] std::string toString() const;
    // As a column of `asType`: a Date as "yyyy-MM-dd" for Date columns and as
    // "yyyy-MM-dd HH:mm:ss" for the timestamp columns, in UTC; else toString().
    [[nodiscard]] std::string toString(CastableTypeId asType) const;

    // The bare JSON value (no type tag). Throws EncodingError for a float or
    // double that is not finite, which JSON cannot hold.
    [[nodiscard]] Json toJson() const;
    // Tries the kinds in a fixed order (narrowest signed integer first, then
    // unsigned 64-bit, float, double, string, boolean, timestamp, time, time
    // with zone, list); throws DecodingError "Unknown database value type"
    // when none reads, null included.
    static AnyDatabaseValue fromJson(const Json& value);

    // Same kind and equal by that kind's rule: strings by canonical
    // equivalence, floats numerically (NaN is unequal to itself), lists
    // element by element, timestamps by instant across precisions.
    friend bool operator==(const AnyDatabaseValue& a, const AnyDatabaseValue& b);

private:
    using ListStorage = std::shared_ptr<const DatabaseValueList>;
    using Storage = std::variant<PlatformInt, int8_t, int16_t, int32_t, int64_t, uint8_t, uint16_t, uint32_t,
        uint64_t, float, double, std::string, bool, Date, Decimal, ListStorage, HighPrecisionDate, Time,
        TimeWithTimeZone>;

    Storage m_value;
};

using OptionalDatabaseValue = std::optional<AnyDatabaseValue>;

// A JSON array with null for each absent entry.
Json toJson(const std::vector<OptionalDatabaseValue>& values);
// Reads such an array; null entries become absent values.
std::vector<OptionalDatabaseValue> optionalValuesFromJson(const Json& value);

} // namespace vorn
