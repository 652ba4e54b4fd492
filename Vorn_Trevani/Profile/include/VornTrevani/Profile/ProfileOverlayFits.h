#pragma once
// The mathematics behind a numeric column's chart choices: the five
// reference distributions fitted to a histogram (from its mean, deviation,
// quartiles and bins; the two-component normal mixture by expectation
// maximisation over the bins), each curve sampled in histogram counts or
// written as a formula for the chart page's function plots, and the Q-Q
// series against a fitted distribution with its pointwise 95 % envelope.
//
// Pure functions of one BinnedDistributionColumn; any thread.

#include "VornTrevani/DistributionCharts/DistributionOverlayCurve.h"

#include <VornCore/Preview/BinnedDistributionColumn.h>

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorn {

inline constexpr ProfileDistributionOverlay allProfileDistributionOverlays[] = {ProfileDistributionOverlay::normal,
    ProfileDistributionOverlay::logNormal, ProfileDistributionOverlay::exponential, ProfileDistributionOverlay::uniform,
    ProfileDistributionOverlay::bimodal};

[[nodiscard]] QString displayName(ProfileDistributionOverlay overlay);
// Whether the overlay can be fitted to the column: log-normal and
// exponential need a positive minimum and mean.
[[nodiscard]] bool overlayAppliesTo(const BinnedDistributionColumn& column, ProfileDistributionOverlay overlay);

struct NormalFit { double mean = 0, sd = 0; };
struct LogNormalFit { double mu = 0, sigma = 0; };
struct ExponentialFit { double rate = 0; };
struct UniformFit { double lower = 0, upper = 0; };
struct BimodalFit { double weight1 = 0, mean1 = 0, sd1 = 0, weight2 = 0, mean2 = 0, sd2 = 0; };
using FittedOverlayDistribution = std::variant<NormalFit, LogNormalFit, ExponentialFit, UniformFit, BimodalFit>;

[[nodiscard]] std::optional<FittedOverlayDistribution> fittedDistribution(
    const BinnedDistributionColumn& column, ProfileDistributionOverlay overlay);
[[nodiscard]] std::optional<BimodalFit> fitBimodalMixture(const BinnedDistributionColumn& column);
[[nodiscard]] double density(const FittedOverlayDistribution& fit, double x);
[[nodiscard]] std::optional<std::pair<double, double>> overlayDomain(
    const BinnedDistributionColumn& column, ProfileDistributionOverlay overlay);
[[nodiscard]] std::vector<DistributionOverlayPoint> overlayCurvePoints(const BinnedDistributionColumn& column,
    ProfileDistributionOverlay overlay, int count, double lower, double upper);
// The curve as the chart page's function-plot text, numbers in their
// shortest round-trip form with ".0" on whole numbers ("40.0 * normal(x, 1.25, 0.5)").
[[nodiscard]] std::optional<std::string> overlayFormula(const BinnedDistributionColumn& column, ProfileDistributionOverlay overlay);
[[nodiscard]] std::string formulaNumber(double value);

struct QQPoint {
    double theoretical = 0;
    double sample = 0;
    friend bool operator==(const QQPoint&, const QQPoint&) = default;
};
struct QQEnvelopeSample {
    double theoretical = 0;
    double lowerSample = 0;
    double upperSample = 0;
    friend bool operator==(const QQEnvelopeSample&, const QQEnvelopeSample&) = default;
};
struct QQChartData {
    QString comparisonName;
    std::vector<QQPoint> points;
    std::vector<QQEnvelopeSample> envelope;
    // Both axes.
    std::pair<double, double> axisDomain;
    friend bool operator==(const QQChartData&, const QQChartData&) = default;
};

[[nodiscard]] std::pair<std::vector<QQPoint>, std::vector<QQEnvelopeSample>> qqSeries(
    const BinnedDistributionColumn& column, ProfileDistributionOverlay against);
// None without points.
[[nodiscard]] std::optional<QQChartData> qqChartData(const BinnedDistributionColumn& column, ProfileDistributionOverlay against);
[[nodiscard]] double inverseStandardNormalCDF(double p);
[[nodiscard]] std::optional<double> bimodalQuantile(const BimodalFit& fit, double p);

} // namespace vorn
