#pragma once
// One cell of a data row as the chart page reports it with a point
// selection or a point hover. Stored as given: `number` and `string` may
// both be present, one of them or neither, whatever `kind` says.
//
// JSON {"column", "kind", "number", "string"}; "number" and "string" are
// left out when absent (and a missing or null one reads as absent).

#include "ChartSpec/Values/DataTable.h"

#include <optional>
#include <string>
#include <tuple>
#include <variant>

namespace vorn::chart {

struct RowValue {
    std::string column;
    DataKind kind = DataKind::numeric;
    std::optional<double> number;
    std::optional<std::string> string;

    // The cell as a number or a text: `string` when present (even beside a
    // number, even empty), else `number`, else nothing. `kind` plays no part.
    [[nodiscard]] std::optional<std::variant<double, std::string>> value() const;

    friend bool operator==(const RowValue&, const RowValue&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(column, kind, number, string); }
};

template <>
struct Codec<RowValue> {
    static RowValue decode(const Json& value, std::string_view what);
    static Json encode(const RowValue& row);
};

} // namespace vorn::chart
