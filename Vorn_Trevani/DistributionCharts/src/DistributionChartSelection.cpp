/*
 * Converts the chart's enums to and from their raw strings, reads a guideline's statistic from a
 * binned column, and formats percentile labels and plain numbers. Each enum has one table that
 * serves both directions, so a value written with rawValue reads back as itself.
 */
#include "VornTrevani/DistributionCharts/DistributionChartSelection.h"
#include "VornTrevani/DistributionCharts/DistributionOverlayCurve.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vorn {

namespace {

// The match is exact, including case: "iqr" is found, "IQR" gives none.
template <class Enum, size_t N>
std::optional<Enum> fromRaw(std::string_view text, const std::array<std::pair<Enum, std::string_view>, N>& table)
{
    for (const auto& [value, raw] : table)
        if (raw == text)
            return value;
    return std::nullopt;
}

// A value missing from the table gives an empty view. The others point at string literals, so they
// stay valid after the call.
template <class Enum, size_t N>
std::string_view toRaw(Enum value, const std::array<std::pair<Enum, std::string_view>, N>& table)
{
    for (const auto& [candidate, raw] : table)
        if (candidate == value)
            return raw;
    return {};
}

using G = DistributionChartGuidelineType;
// These strings are what parsing accepts, not only what is displayed; changing one stops text
// written with the old name from being read. A new enum value needs a row here and a larger array
// size.
constexpr std::array<std::pair<G, std::string_view>, 8> guidelineNames = {{{G::mean, "Mean"}, {G::stddevLeft, "Std Dev L"},
    {G::stddevRight, "Std Dev R"}, {G::median, "Median"}, {G::q1, "Q1"}, {G::q3, "Q3"}, {G::min, "Min"}, {G::max, "Max"}}};

using I = DistributionChartInfo;
constexpr std::array<std::pair<I, std::string_view>, 3> infoNames = {{{I::stddev, "stddev"}, {I::iqr, "iqr"}, {I::nulls, "nulls"}}};

using O = ProfileDistributionOverlay;
constexpr std::array<std::pair<O, std::string_view>, 5> overlayNames = {{{O::normal, "normal"}, {O::logNormal, "logNormal"},
    {O::exponential, "exponential"}, {O::uniform, "uniform"}, {O::bimodal, "bimodal"}}};

} // namespace

std::string_view rawValue(DistributionChartGuidelineType type) { return toRaw(type, guidelineNames); }
std::optional<DistributionChartGuidelineType> distributionChartGuidelineTypeFromRawValue(std::string_view text)
{
    return fromRaw(text, guidelineNames);
}
std::string_view rawValue(DistributionChartInfo info) { return toRaw(info, infoNames); }
std::optional<DistributionChartInfo> distributionChartInfoFromRawValue(std::string_view text) { return fromRaw(text, infoNames); }
std::string_view rawValue(ProfileDistributionOverlay overlay) { return toRaw(overlay, overlayNames); }
std::optional<ProfileDistributionOverlay> profileDistributionOverlayFromRawValue(std::string_view text)
{
    return fromRaw(text, overlayNames);
}

// The standard deviation lines sit one deviation either side of the mean: a mean of 50 and a
// deviation of 8 give 42 and 58.
double guidelineStatistic(const BinnedDistributionColumn& column, DistributionChartGuidelineType type)
{
    switch (type) {
    case G::mean: return column.meanValue;
    case G::stddevLeft: return column.meanValue - column.stddev;
    case G::stddevRight: return column.meanValue + column.stddev;
    case G::median: return column.median;
    case G::q1: return column.percentile25;
    case G::q3: return column.percentile75;
    case G::min: return column.minValue;
    case G::max: return column.maxValue;
    }
    return column.meanValue;
}

// Whole indexes are padded to two digits, so 5 gives "P05" and 99 gives "P99". Others keep two
// decimals, so 2.5 gives "P2.50".
QString percentileLabel(double index)
{
    if (std::trunc(index) == index)
        return QString::asprintf("P%02.0f", index);
    return QString::asprintf("P%02.2f", index);
}

// Uses the fewest digits that read back as the same double. A finite result with neither point nor
// exponent gets ".0", so 3 becomes "3.0" while 2.5 and 1e+30 stay as they are.
QString shortestDoubleText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

} // namespace vorn
