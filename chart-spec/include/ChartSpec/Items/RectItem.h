#pragma once
// A plain filled shape (tag "rect"), painted by one mark style; it binds no
// data. JSON: the common keys, then "style" (required).

#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Items/MarkStyle.h"

#include <string>
#include <tuple>

namespace vorn::chart {

struct RectItem : ChartItemFields {
    static constexpr std::string_view tag = "rect";

    MarkStyle style;

    // An empty id stops the program.
    RectItem(std::string id, ItemPosition position, MarkStyle style);
    RectItem(ChartItemFields fields, MarkStyle style);

    friend bool operator==(const RectItem&, const RectItem&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tuple_cat(ChartItemFields::members(), std::tie(style)); }
};

template <>
struct Codec<RectItem> {
    static RectItem decode(const Json& value, std::string_view what);
    static Json encode(const RectItem& item);
};

} // namespace vorn::chart
