#pragma once
// The requests and answers of the chart page's column classifier and
// aggregation advisor (the chart view's classifyColumns and
// aggregationAdvice queries). The page decides; these records are the
// contract both sides read and write alike.
//
// JSON: records are objects with their keys in the order of the fields below;
// an absent optional is left out (never null); on reading, a missing or null
// optional is absent, a missing or null required member fails the whole
// message, unknown keys are ignored. The aggregate function's key is "func".
// Writing fails only for an AggregationAdvice whose fanOut is not finite.

#include "ChartSpec/Values/DataTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

enum class AdvisorShelfChannel { x, y, color, size, group, detail };
enum class AdvisorColumnRole { dimension, measure, identifier };
enum class AdvisorAggregateFunction { sum, mean, count, countDistinct, min, max, median };

template <>
struct EnumText<AdvisorShelfChannel> {
    static constexpr std::string_view typeName = "AdvisorShelfChannel";
    static constexpr std::array<std::pair<AdvisorShelfChannel, std::string_view>, 6> cases {{
        {AdvisorShelfChannel::x, "x"},
        {AdvisorShelfChannel::y, "y"},
        {AdvisorShelfChannel::color, "color"},
        {AdvisorShelfChannel::size, "size"},
        {AdvisorShelfChannel::group, "group"},
        {AdvisorShelfChannel::detail, "detail"},
    }};
};

template <>
struct EnumText<AdvisorColumnRole> {
    static constexpr std::string_view typeName = "AdvisorColumnRole";
    static constexpr std::array<std::pair<AdvisorColumnRole, std::string_view>, 3> cases {{
        {AdvisorColumnRole::dimension, "dimension"},
        {AdvisorColumnRole::measure, "measure"},
        {AdvisorColumnRole::identifier, "identifier"},
    }};
};

template <>
struct EnumText<AdvisorAggregateFunction> {
    static constexpr std::string_view typeName = "AdvisorAggregateFunction";
    static constexpr std::array<std::pair<AdvisorAggregateFunction, std::string_view>, 7> cases {{
        {AdvisorAggregateFunction::sum, "sum"},
        {AdvisorAggregateFunction::mean, "mean"},
        {AdvisorAggregateFunction::count, "count"},
        {AdvisorAggregateFunction::countDistinct, "countDistinct"},
        {AdvisorAggregateFunction::min, "min"},
        {AdvisorAggregateFunction::max, "max"},
        {AdvisorAggregateFunction::median, "median"},
    }};
};

// One column handed to the classifier.
struct ColumnStat {
    std::string name;
    AdvisorShelfChannel channel = AdvisorShelfChannel::x;
    DataKind kind = DataKind::numeric;
    int64_t distinctCount = 0;
    std::optional<bool> isInteger;

    friend bool operator==(const ColumnStat&, const ColumnStat&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(name, channel, kind, distinctCount, isInteger); }
};

// A column with the class the classifier gave it ("role" written last).
struct ClassifiedColumn {
    std::string name;
    AdvisorShelfChannel channel = AdvisorShelfChannel::x;
    DataKind kind = DataKind::numeric;
    int64_t distinctCount = 0;
    std::optional<bool> isInteger;
    AdvisorColumnRole role = AdvisorColumnRole::dimension;

    friend bool operator==(const ClassifiedColumn&, const ClassifiedColumn&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(name, channel, kind, distinctCount, isInteger, role); }
};

// JSON {"column", "channel"?, "func"}.
struct ShelfAggregate {
    std::string column;
    std::optional<AdvisorShelfChannel> channel;
    AdvisorAggregateFunction function = AdvisorAggregateFunction::sum;

    friend bool operator==(const ShelfAggregate&, const ShelfAggregate&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(column, channel, function); }
};

struct AggregationAdvice {
    bool shouldAggregate = false;
    std::vector<std::string> groupingColumns;
    std::vector<ShelfAggregate> shelfAggregates;
    std::string reason;
    std::optional<double> fanOut;

    friend bool operator==(const AggregationAdvice&, const AggregationAdvice&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(shouldAggregate, groupingColumns, shelfAggregates, reason, fanOut); }
};

struct ClassifyColumnsQuery {
    int64_t rowCount = 0;
    std::vector<ColumnStat> columns;

    friend bool operator==(const ClassifyColumnsQuery&, const ClassifyColumnsQuery&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(rowCount, columns); }
};

// JSON {"classifications": [...]}; a bare array is no answer.
struct ClassifyColumnsResult {
    std::vector<ClassifiedColumn> classifications;

    friend bool operator==(const ClassifyColumnsResult&, const ClassifyColumnsResult&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(classifications); }
};

struct AggregationAdviceQuery {
    int64_t rowCount = 0;
    std::vector<ClassifiedColumn> columns;
    std::optional<int64_t> groupKeyDistinctCount;

    friend bool operator==(const AggregationAdviceQuery&, const AggregationAdviceQuery&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(rowCount, columns, groupKeyDistinctCount); }
};

#define VORN_CHART_MESSAGE_CODEC(Type)                                                                                   \
    template <>                                                                                                        \
    struct Codec<Type> {                                                                                               \
        static Type decode(const Json& value, std::string_view what);                                                  \
        static Json encode(const Type& value);                                                                         \
    }

VORN_CHART_MESSAGE_CODEC(ColumnStat);
VORN_CHART_MESSAGE_CODEC(ClassifiedColumn);
VORN_CHART_MESSAGE_CODEC(ShelfAggregate);
VORN_CHART_MESSAGE_CODEC(AggregationAdvice);
VORN_CHART_MESSAGE_CODEC(ClassifyColumnsQuery);
VORN_CHART_MESSAGE_CODEC(ClassifyColumnsResult);
VORN_CHART_MESSAGE_CODEC(AggregationAdviceQuery);

} // namespace vorn::chart
