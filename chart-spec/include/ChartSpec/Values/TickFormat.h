#pragma once
// How a number or a date is written as the text of a tick or a label.
//
// JSON: {"type": <case>, ...the members of the case}. Cases, their members
// in written order, and the defaults of members missing (or null) on reading:
//   automatic, none, dateAuto                      (no members)
//   number      decimals (0)
//   currency    prefix ("$"), decimals (0)
//   percent     decimals (0)
//   date        pattern ("%b %Y", a pattern the chart page interprets)
//   custom      pattern ("")
//   siCompact   uppercase (false)
//   dateStyle   style (required)
//   measurement dimension (required), storedUnit (required), displayUnit (none,
//               written as null), decimals (1)
//   template    prefix (""), suffix (""), inner (automatic; nests to any depth)
//
// The same module formats natively (format, formatDate) for the value-format
// picker's previews, with ICU and the locale it is given.

#include "ChartSpec/Codec/CodecFwd.h"
#include "ChartSpec/Support/Indirect.h"

#include <VornCore/Values/Date.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn::chart {

enum class DatePresetStyle { shortDate, medium, longDate, yearMonth, monthDay, time };

template <>
struct EnumText<DatePresetStyle> {
    static constexpr std::string_view typeName = "DatePresetStyle";
    static constexpr std::array<std::pair<DatePresetStyle, std::string_view>, 6> cases {{
        {DatePresetStyle::shortDate, "short"},
        {DatePresetStyle::medium, "medium"},
        {DatePresetStyle::longDate, "long"},
        {DatePresetStyle::yearMonth, "yearMonth"},
        {DatePresetStyle::monthDay, "monthDay"},
        {DatePresetStyle::time, "time"},
    }};
};

// The Unicode date pattern of a preset ("M/d/yy", "MMM d, y", ...).
std::string_view datePattern(DatePresetStyle style);

enum class UnitDimension { mass, length, duration, dataSize };

template <>
struct EnumText<UnitDimension> {
    static constexpr std::string_view typeName = "UnitDimension";
    static constexpr std::array<std::pair<UnitDimension, std::string_view>, 4> cases {{
        {UnitDimension::mass, "mass"},
        {UnitDimension::length, "length"},
        {UnitDimension::duration, "duration"},
        {UnitDimension::dataSize, "dataSize"},
    }};
};

// One unit of the catalogue: its identifier as a measurement format stores
// it, and how many base units (gram, metre, second, byte) one of it is.
struct UnitEntry {
    std::string_view id;
    double factor = 1;
    friend bool operator==(const UnitEntry&, const UnitEntry&) = default;
};

// The units of a dimension, smallest first; the first is the fallback.
// Data sizes are decimal (1 KB = 1000 B).
const std::vector<UnitEntry>& units(UnitDimension dimension);
// The largest unit whose factor is at most |baseValue|; the first unit when
// none is.
const UnitEntry& bestUnit(UnitDimension dimension, double baseValue);

struct TickFormat {
    struct Automatic {
        friend bool operator==(const Automatic&, const Automatic&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };
    struct Number {
        int64_t decimals = 0;
        friend bool operator==(const Number&, const Number&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(decimals); }
    };
    struct Currency {
        std::string prefix = "$";
        int64_t decimals = 0;
        friend bool operator==(const Currency&, const Currency&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(prefix, decimals); }
    };
    struct Percent {
        int64_t decimals = 0;
        friend bool operator==(const Percent&, const Percent&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(decimals); }
    };
    struct Date {
        std::string pattern = "%b %Y";
        friend bool operator==(const Date&, const Date&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(pattern); }
    };
    struct DateAuto {
        friend bool operator==(const DateAuto&, const DateAuto&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };
    struct Custom {
        std::string pattern;
        friend bool operator==(const Custom&, const Custom&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(pattern); }
    };
    struct SICompact {
        bool uppercase = false;
        friend bool operator==(const SICompact&, const SICompact&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(uppercase); }
    };
    struct DateStyle {
        DatePresetStyle style = DatePresetStyle::medium;
        friend bool operator==(const DateStyle&, const DateStyle&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(style); }
    };
    struct Measurement {
        UnitDimension dimension = UnitDimension::mass;
        std::string storedUnit;
        std::optional<std::string> displayUnit;
        int64_t decimals = 1;
        friend bool operator==(const Measurement&, const Measurement&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(dimension, storedUnit, displayUnit, decimals); }
    };
    struct Template;

    using Value = std::variant<Automatic, None, Number, Currency, Percent, Date, DateAuto, Custom, SICompact, DateStyle,
        Measurement, Indirect<Template>>;
    Value value;

    static TickFormat automatic() { return {Automatic {}}; }
    static TickFormat none() { return {None {}}; }
    static TickFormat number(int64_t decimals) { return {Number {decimals}}; }
    static TickFormat currency(std::string prefix, int64_t decimals) { return {Currency {std::move(prefix), decimals}}; }
    static TickFormat percent(int64_t decimals) { return {Percent {decimals}}; }
    static TickFormat date(std::string pattern) { return {Date {std::move(pattern)}}; }
    static TickFormat dateAuto() { return {DateAuto {}}; }
    static TickFormat custom(std::string pattern) { return {Custom {std::move(pattern)}}; }
    static TickFormat siCompact(bool uppercase) { return {SICompact {uppercase}}; }
    static TickFormat dateStyle(DatePresetStyle style) { return {DateStyle {style}}; }
    static TickFormat measurement(UnitDimension dimension, std::string storedUnit, std::optional<std::string> displayUnit,
        int64_t decimals);
    static TickFormat wrapped(std::string prefix, std::string suffix, TickFormat inner);

    // The template case, or nullptr.
    [[nodiscard]] const Template* templateFormat() const;

    // The Unicode number pattern of number, currency and percent formats.
    [[nodiscard]] std::optional<std::string> numberPattern() const;
    // The date pattern of dateStyle (its preset's) and dateAuto ("MMM d, y").
    [[nodiscard]] std::optional<std::string> datePattern() const;

    // The label of a number in `localeName` (an ICU locale id such as
    // "en_US"). Never fails: a formatter without output falls back to the
    // shortest round-trip text. Date formats read the value as milliseconds
    // since 1970-01-01 00:00 UTC.
    [[nodiscard]] std::string format(double value, std::string_view localeName) const;
    // The label of an instant, in the process's current time zone, with
    // datePattern() or "MMM d, y" (templates wrap their inner format's text).
    [[nodiscard]] std::string formatDate(vorn::Date date, std::string_view localeName) const;
    // A whole number below 1e15 in magnitude as its digits, any other value
    // in its shortest round-trip text.
    static std::string formatPlain(double value);

    friend bool operator==(const TickFormat&, const TickFormat&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

struct TickFormat::Template {
    std::string prefix;
    std::string suffix;
    Indirect<TickFormat> inner;
    friend bool operator==(const Template&, const Template&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(prefix, suffix, inner); }
};

template <>
struct Codec<TickFormat> {
    static TickFormat decode(const Json& value, std::string_view what);
    static Json encode(const TickFormat& format);
};

} // namespace vorn::chart
