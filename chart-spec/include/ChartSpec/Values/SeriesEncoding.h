#pragma once
// One split of a bar, line or area mark's rows into series.
// JSON {"field", "layout", "domain", "innerPadding"}, all written (an absent
// domain as null); "field" and "layout" required, a missing or null "domain"
// is none and "innerPadding" 0.1.

#include "ChartSpec/Codec/CodecFwd.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

enum class SeriesLayout { stacked, grouped, split };

template <>
struct EnumText<SeriesLayout> {
    static constexpr std::string_view typeName = "SeriesLayout";
    static constexpr std::array<std::pair<SeriesLayout, std::string_view>, 3> cases {{
        {SeriesLayout::stacked, "stacked"},
        {SeriesLayout::grouped, "grouped"},
        {SeriesLayout::split, "split"},
    }};
};

struct SeriesEncoding {
    // The data column whose values name the series.
    std::string field;
    SeriesLayout layout = SeriesLayout::stacked;
    // The series values in the wanted order; none leaves the order to the page.
    std::optional<std::vector<std::string>> domain;
    double innerPadding = 0.1;

    friend bool operator==(const SeriesEncoding&, const SeriesEncoding&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(field, layout, domain, innerPadding); }
};

template <>
struct Codec<SeriesEncoding> {
    static SeriesEncoding decode(const Json& value, std::string_view what);
    static Json encode(const SeriesEncoding& series);
};

} // namespace vorn::chart
