#pragma once
// What the range menu of a committed selection copies: a summary text, the
// event as pretty JSON with sorted keys, and a two-line CSV. Pure functions.
//
// A data value is written as a date (YYYY-MM-DD, UTC) only when it lies on a
// temporal axis (the caller says so); otherwise numbers are the shortest
// text that reads back as the same double, so 1234.5678 stays 1234.5678 and
// a large count of milliseconds on a numeric axis is not turned into a date.

#include <ChartSpec/Interactions/InteractionEvent.h>

#include <QString>

#include <optional>

namespace vorn::charts {

struct RangeMenuAxes {
    bool xIsTemporal = false;
    bool yIsTemporal = false;
};

// "" for an absent or non-finite value.
QString rangeValueText(std::optional<double> value, bool temporal);
QString rangeSummaryText(const chart::InteractionEvent& event, RangeMenuAxes axes = {});
// Empty when the event cannot be encoded (a non-finite number).
QString rangeJsonText(const chart::InteractionEvent& event);
QString rangeCsvText(const chart::InteractionEvent& event, RangeMenuAxes axes = {});

} // namespace vorn::charts
