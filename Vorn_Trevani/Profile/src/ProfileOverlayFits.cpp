/*
 * Fits theoretical distributions to a binned column and turns the fits into curves, formula texts
 * and Q-Q chart data. Everything starts from the column's summary figures and bin counts:
 * fittedDistribution yields the parameters, density evaluates them, and countScale lifts a density
 * to the height of the histogram. The Q-Q part runs the other way, from cumulative shares through
 * inverse distribution functions to expected values. A distribution that does not suit the data
 * gives an empty result at each stage, so callers have to expect a missing overlay. No state is
 * kept, so the bimodal fit is computed anew on each call that needs it.
 */
#include "VornTrevani/Profile/ProfileOverlayFits.h"

#include "VornTrevani/Profile/ProfileText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

constexpr double sqrtTwoPi = 2.5066282746310002;
constexpr int bimodalIterations = 80;
// Half the width of the Q-Q envelope, in standard errors.
constexpr double envelopeFactor = 1.959964;

// These overlays need data above zero: one takes logarithms, the other has no density below zero.
bool isPositiveOnly(ProfileDistributionOverlay overlay)
{
    return overlay == ProfileDistributionOverlay::logNormal || overlay == ProfileDistributionOverlay::exponential;
}


double normalDensity(double x, double mean, double sd)
{
    // A deviation of zero or less would divide by zero below; such a component simply contributes
    // nothing.
    if (sd <= 0)
        return 0;
    const double z = (x - mean) / sd;
    return std::exp(-0.5 * z * z) / (sd * sqrtTwoPi);
}

// The histogram's area: a density times this is in counts.
double countScale(const BinnedDistributionColumn& column)
{
    // A column without a usable bin width counts as width 1. With 200 values in bins of width 5
    // the scale is 1000, so a density of 0.08 is drawn at 80 counts.
    const double width = column.binWidth() > 0 ? column.binWidth() : 1.0;
    return static_cast<double>(column.sumFreq()) * width;
}

// Variance of the logarithm, derived from the plain mean and deviation. For mean 10 and deviation
// 5 it is ln(1.25), about 0.223. The mean must not be zero, which the callers check first.
double logNormalVariance(const BinnedDistributionColumn& column)
{
    const double m = column.meanValue;
    const double s = column.stddev;
    return std::log(s * s / (m * m) + 1);
}

} // namespace

// The positive-only overlays require the smallest value to be above zero, so a single zero in the
// column rules them out. The others are accepted here whatever the range, but may still fail to
// fit.
bool overlayAppliesTo(const BinnedDistributionColumn& column, ProfileDistributionOverlay overlay)
{
    return !isPositiveOnly(overlay) || (column.minValue > 0 && column.meanValue > 0);
}

QString displayName(ProfileDistributionOverlay overlay)
{
    switch (overlay) {
    case ProfileDistributionOverlay::normal: return profileText("Normal", "Normal");
    case ProfileDistributionOverlay::logNormal: return profileText("Log-Normal", "Log-Normal");
    case ProfileDistributionOverlay::exponential: return profileText("Exponential", "Exponential");
    case ProfileDistributionOverlay::uniform: return profileText("Uniform", "Uniform");
    case ProfileDistributionOverlay::bimodal: break;
    }
    return profileText("Bimodal", "Bimodal");
}

// Fits two normal components by expectation maximisation, with each bin standing for its count of
// values at its midpoint. Returns nothing for fewer than four bins, fewer than two filled ones, or
// a component that loses all its weight. Reaching the iteration limit is no failure: the last
// estimate is returned.
std::optional<BimodalFit> fitBimodalMixture(const BinnedDistributionColumn& column)
{
    if (column.bins.size() < 4)
        return std::nullopt;
    std::vector<std::pair<double, double>> data; // midpoint, weight
    double total = 0;
    for (const BinnedDistributionPoint& bin : column.bins)
        if (bin.y && *bin.y >= 1) {
            data.emplace_back((bin.start + bin.end) / 2, static_cast<double>(*bin.y));
            // Summed over the kept bins only, so that the two component weights add up to 1.
            total += static_cast<double>(*bin.y);
        }
    if (data.size() < 2 || total <= 0)
        return std::nullopt;
    const double m = column.meanValue;
    const double s = column.stddev;
    BimodalFit fit;
    // The means have to start apart: with equal means, deviations and weights every bin would be
    // split in half and the components would never separate. Equal quartiles, as in a column
    // dominated by one value, fall back to half a deviation on either side of the mean, such as 45
    // and 55 for mean 50 and deviation 10.
    if (column.percentile25 < column.percentile75) {
        fit.mean1 = column.percentile25;
        fit.mean2 = column.percentile75;
    } else {
        fit.mean1 = m - s / 2;
        fit.mean2 = m + s / 2;
    }
    // Both components start equally wide. With deviation 10 and a range of 120 this is max(5, 20)
    // = 20.
    fit.sd1 = fit.sd2 = std::max(s / 2, (column.maxValue - column.minValue) / 6);
    fit.weight1 = fit.weight2 = 0.5;
    // Smallest variance allowed, not deviation: a range of 100 gives 0.01, a deviation of 0.1. It
    // keeps a component from shrinking onto one midpoint, where its variance would be zero and its
    // density unusable.
    const double floor = std::max(std::pow((column.maxValue - column.minValue) / 1000, 2), 1e-9);
    double previous = -std::numeric_limits<double>::infinity();
    std::vector<double> r1(data.size());
    for (int iteration = 0; iteration < bimodalIterations; ++iteration) {
        double logLikelihood = 0;
        // Expectation step: r1 is the share of each bin that belongs to the first component. With
        // a = 0.03 and b = 0.01 it is 0.75, so a bin of 40 counts gives 30 to the first and 10 to
        // the second.
        for (size_t i = 0; i < data.size(); ++i) {
            const auto [x, c] = data[i];
            const double a = fit.weight1 * normalDensity(x, fit.mean1, fit.sd1);
            const double b = fit.weight2 * normalDensity(x, fit.mean2, fit.sd2);
            if (a + b > 0) {
                r1[i] = a / (a + b);
                logLikelihood += c * std::log(a + b);
            } else {
                // Both densities underflowed to zero, far from either mean. An even split avoids
                // 0/0, and the bin is left out of the likelihood because log(0) is infinite.
                r1[i] = 0.5;
            }
        }
        // Maximisation step: count-weighted totals and sums per component, from which the new
        // means follow.
        double total1 = 0, total2 = 0, sum1 = 0, sum2 = 0;
        for (size_t i = 0; i < data.size(); ++i) {
            const auto [x, c] = data[i];
            total1 += c * r1[i];
            total2 += c * (1 - r1[i]);
            sum1 += c * r1[i] * x;
            sum2 += c * (1 - r1[i]) * x;
        }
        // An empty component has no mean; dividing by its total would spoil all later steps.
        if (total1 <= 0 || total2 <= 0)
            return std::nullopt;
        const double mean1 = sum1 / total1;
        const double mean2 = sum2 / total2;
        // The variances are taken around the new means, so they need a pass of their own after the
        // sums.
        double var1 = 0, var2 = 0;
        for (size_t i = 0; i < data.size(); ++i) {
            const auto [x, c] = data[i];
            var1 += c * r1[i] * (x - mean1) * (x - mean1);
            var2 += c * (1 - r1[i]) * (x - mean2) * (x - mean2);
        }
        fit.mean1 = mean1;
        fit.mean2 = mean2;
        fit.sd1 = std::sqrt(std::max(var1 / total1, floor));
        fit.sd2 = std::sqrt(std::max(var2 / total2, floor));
        fit.weight1 = total1 / total;
        fit.weight2 = total2 / total;
        // Stops once the likelihood changes by less than a millionth of its size: from -5000, a
        // change below 0.005. The first pass has nothing to compare with, hence the finite check.
        // The parameters above are already updated when the loop ends.
        if (std::isfinite(previous) && std::abs(logLikelihood - previous) < std::max(std::abs(previous), 1.0) * 1e-6)
            break;
        previous = logLikelihood;
    }
    return fit;
}

// Estimates the parameters of one overlay, from the summary figures for all but the bimodal one,
// which needs the bins. Nothing is returned where a parameter would be undefined, so density and
// the formulas can divide by what they get.
std::optional<FittedOverlayDistribution> fittedDistribution(const BinnedDistributionColumn& column, ProfileDistributionOverlay overlay)
{
    const double m = column.meanValue;
    const double s = column.stddev;
    switch (overlay) {
    case ProfileDistributionOverlay::normal:
        if (s > 0)
            return NormalFit{m, s};
        return std::nullopt;
    case ProfileDistributionOverlay::logNormal: {
        if (!overlayAppliesTo(column, overlay) || m <= 0 || s <= 0)
            return std::nullopt;
        const double v = logNormalVariance(column);
        // Written as a negation so that NaN is refused too. The variance can also round to zero
        // when the deviation is tiny against the mean, as adding 1 then swallows the ratio.
        if (!(v > 0))
            return std::nullopt;
        // The mean of the logarithm lies half a variance below the logarithm of the mean. Mean 10
        // and deviation 5 give about 2.191 and 0.472.
        return LogNormalFit{std::log(m) - v / 2, std::sqrt(v)};
    }
    case ProfileDistributionOverlay::exponential:
        // The rate is the reciprocal of the mean, so mean 4 gives 0.25.
        if (overlayAppliesTo(column, overlay) && m > 0)
            return ExponentialFit{1 / m};
        return std::nullopt;
    case ProfileDistributionOverlay::uniform:
        if (column.minValue < column.maxValue)
            return UniformFit{column.minValue, column.maxValue};
        return std::nullopt;
    case ProfileDistributionOverlay::bimodal:
        if (const auto fit = fitBimodalMixture(column))
            return *fit;
        return std::nullopt;
    }
    return std::nullopt;
}

// Height of the fitted curve at x for a total area of 1, and zero outside the range the
// distribution covers. Multiply by countScale to get counts. The last branch assumes the bimodal
// fit, so a new alternative of the variant needs a branch before it, or std::get throws.
double density(const FittedOverlayDistribution& fit, double x)
{
    if (const auto* f = std::get_if<NormalFit>(&fit))
        return normalDensity(x, f->mean, f->sd);
    if (const auto* f = std::get_if<LogNormalFit>(&fit)) {
        if (x <= 0 || f->sigma <= 0)
            return 0;
        const double z = (std::log(x) - f->mu) / f->sigma;
        return std::exp(-0.5 * z * z) / (x * f->sigma * sqrtTwoPi);
    }
    if (const auto* f = std::get_if<ExponentialFit>(&fit))
        return x >= 0 && f->rate > 0 ? f->rate * std::exp(-f->rate * x) : 0;
    if (const auto* f = std::get_if<UniformFit>(&fit))
        return f->lower < f->upper && x >= f->lower && x <= f->upper ? 1 / (f->upper - f->lower) : 0;
    const auto& b = std::get<BimodalFit>(fit);
    return b.weight1 * normalDensity(x, b.mean1, b.sd1) + b.weight2 * normalDensity(x, b.mean2, b.sd2);
}

// The stretch of x over which an overlay is worth drawing. Normal and log-normal reach three
// deviations either way, the latter measured on the logarithm, so mean 10 and deviation 5 give
// about 2.17 to 36.9 rather than a negative start.
std::optional<std::pair<double, double>> overlayDomain(const BinnedDistributionColumn& column, ProfileDistributionOverlay overlay)
{
    if (!overlayAppliesTo(column, overlay))
        return std::nullopt;
    const double m = column.meanValue;
    const double s = column.stddev;
    switch (overlay) {
    case ProfileDistributionOverlay::normal:
        if (s > 0)
            return std::pair(m - 3 * s, m + 3 * s);
        return std::nullopt;
    case ProfileDistributionOverlay::logNormal: {
        if (m <= 0 || s <= 0)
            return std::nullopt;
        const double v = logNormalVariance(column);
        if (!(v > 0))
            return std::nullopt;
        const double mu = std::log(m) - v / 2;
        return std::pair(std::exp(mu - 3 * std::sqrt(v)), std::exp(mu + 3 * std::sqrt(v)));
    }
    case ProfileDistributionOverlay::exponential:
        // At five means less than one percent of the distribution is left.
        if (m > 0)
            return std::pair(0.0, 5 * m);
        return std::nullopt;
    case ProfileDistributionOverlay::uniform:
        if (column.minValue <= column.maxValue)
            return std::pair(column.minValue, column.maxValue);
        return std::nullopt;
    case ProfileDistributionOverlay::bimodal:
        // Takes the outermost edge on each side, since the wider component may reach past the
        // other one on both.
        if (const auto b = fitBimodalMixture(column))
            return std::pair(std::min(b->mean1 - 3 * b->sd1, b->mean2 - 3 * b->sd2),
                std::max(b->mean1 + 3 * b->sd1, b->mean2 + 3 * b->sd2));
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<DistributionOverlayPoint> overlayCurvePoints(const BinnedDistributionColumn& column,
    ProfileDistributionOverlay overlay, int count, double lower, double upper)
{
    // At least two points are needed, because the step divides by count - 1.
    if (count < 2 || !overlayAppliesTo(column, overlay) || upper - lower <= 0)
        return {};
    const auto fit = fittedDistribution(column, overlay);
    if (!fit)
        return {};
    const double scale = countScale(column);
    std::vector<DistributionOverlayPoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Both ends are included: five points from 0 to 100 fall at 0, 25, 50, 75 and 100.
        const double x = lower + i * (upper - lower) / (count - 1);
        double y = 0;
        if (overlay == ProfileDistributionOverlay::uniform)
            y = x >= column.minValue && x <= column.maxValue ? scale / (column.maxValue - column.minValue) : 0;
        else
            y = scale * density(*fit, x);
        points.push_back({x, y});
    }
    return points;
}

// Writes the shortest text that reads back as the same double, regardless of locale. A whole
// number gets a decimal part, so 200 becomes 200.0.
std::string formulaNumber(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".eEn") == std::string::npos) // no point, exponent, inf or nan
        text += ".0";
    return text;
}

// The overlay as an expression in x, with the scale included, giving the same heights as
// overlayCurvePoints. Returns nothing without a fit or with a scale that is not finite and
// positive.
std::optional<std::string> overlayFormula(const BinnedDistributionColumn& column, ProfileDistributionOverlay overlay)
{
    const auto fit = fittedDistribution(column, overlay);
    const double scale = countScale(column);
    if (!fit || !std::isfinite(scale) || scale <= 0)
        return std::nullopt;
    const auto n = formulaNumber;
    if (const auto* f = std::get_if<NormalFit>(&*fit))
        return n(scale) + " * normal(x, " + n(f->mean) + ", " + n(f->sd) + ")";
    if (const auto* f = std::get_if<LogNormalFit>(&*fit))
        return n(scale) + " * (x > 0 ? (1 / (x * " + n(f->sigma) + " * sqrt(2 * PI))) * exp(-0.5 * pow((log(x) - "
            + n(f->mu) + ") / " + n(f->sigma) + ", 2)) : 0)";
    if (const auto* f = std::get_if<ExponentialFit>(&*fit))
        return n(scale) + " * (x >= 0 ? " + n(f->rate) + " * exp(-" + n(f->rate) + " * x) : 0)";
    // Scale and density are merged into one constant: scale 1000 over 0 to 50 gives 20.0.
    if (const auto* f = std::get_if<UniformFit>(&*fit))
        return "(x >= " + n(f->lower) + " && x <= " + n(f->upper) + ") ? " + n(scale / (f->upper - f->lower)) + " : 0";
    const auto& b = std::get<BimodalFit>(*fit);
    return n(scale) + " * (" + n(b.weight1) + " * normal(x, " + n(b.mean1) + ", " + n(b.sd1) + ") + " + n(b.weight2)
        + " * normal(x, " + n(b.mean2) + ", " + n(b.sd2) + "))";
}

double inverseStandardNormalCDF(double p)
{
    // Acklam's rational approximation (no refinement step).
    static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
        1.383577518672690e+02, -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
        6.680131188771972e+01, -1.328068155288572e+01};
    static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
        -2.549732539343734e+00, 4.374664141464968e+00, 2.938163982698783e+00};
    static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
        3.754408661907416e+00};
    constexpr double low = 0.02425;
    constexpr double high = 1 - low;
    // The tails use a formula of their own, in the root of the logarithm. The upper one mirrors
    // the lower, with 1 - p and the sign turned.
    if (p < low) {
        const double q = std::sqrt(-2 * std::log(p));
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    if (p > high) {
        const double q = std::sqrt(-2 * std::log(1 - p));
        return -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    // Measured from the middle, so p = 0.5 gives exactly zero.
    const double q = p - 0.5;
    const double r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q
        / (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

// A mixture has no closed inverse, so the value is found by bisecting its cumulative distribution.
// Both deviations must be above zero, which the variance floor of fitBimodalMixture ensures.
std::optional<double> bimodalQuantile(const BimodalFit& fit, double p)
{
    const auto cdf = [&](double x) {
        return fit.weight1 * 0.5 * (1 + std::erf((x - fit.mean1) / (fit.sd1 * std::sqrt(2.0))))
            + fit.weight2 * 0.5 * (1 + std::erf((x - fit.mean2) / (fit.sd2 * std::sqrt(2.0))));
    };
    const double spread = 8 * std::max(fit.sd1, fit.sd2);
    double lo = std::min(fit.mean1, fit.mean2) - spread;
    double hi = std::max(fit.mean1, fit.mean2) + spread;
    // Bisection needs p strictly between the values at both ends; beyond eight deviations there is
    // no answer.
    if (p <= cdf(lo) || cdf(hi) <= p)
        return std::nullopt;
    // The cumulative share stays below p at lo and at or above p at hi. Sixty halvings shrink any
    // ordinary interval to the limit of double precision.
    for (int step = 0; step < 60; ++step) {
        const double mid = (lo + hi) / 2;
        (cdf(mid) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Pairs each filled bin's midpoint with the value the fitted distribution expects at the same
// cumulative share. Both lists are empty if the overlay does not apply or cannot be fitted.
std::pair<std::vector<QQPoint>, std::vector<QQEnvelopeSample>> qqSeries(
    const BinnedDistributionColumn& column, ProfileDistributionOverlay against)
{
    const double total = static_cast<double>(column.sumFreq());
    if (!overlayAppliesTo(column, against) || total < 1)
        return {};
    const auto fit = fittedDistribution(column, against);
    if (!fit)
        return {};
    std::vector<QQPoint> points;
    std::vector<QQEnvelopeSample> envelope;
    double running = 0;
    for (const BinnedDistributionPoint& bin : column.bins) {
        if (!bin.y || *bin.y < 1)
            continue;
        const double c = static_cast<double>(*bin.y);
        // The bin is placed at the middle of its own counts: bins of 10, 30 and 60 get 0.05, 0.25
        // and 0.70. The clamp keeps the inverse functions off 0 and 1, where they are infinite.
        const double p = std::clamp((running + c / 2) / total, 1e-6, 0.999999);
        // Added before any skip below, so that a dropped point does not shift the shares of the
        // later bins.
        running += c;
        std::optional<double> t;
        // Each branch inverts the distribution at p. An exponential with rate 0.25 gives about
        // 2.77 at p = 0.5.
        if (const auto* normal = std::get_if<NormalFit>(&*fit))
            t = normal->mean + normal->sd * inverseStandardNormalCDF(p);
        else if (const auto* logNormal = std::get_if<LogNormalFit>(&*fit))
            t = std::exp(logNormal->mu + logNormal->sigma * inverseStandardNormalCDF(p));
        else if (const auto* exponential = std::get_if<ExponentialFit>(&*fit))
            t = -std::log(1 - p) / exponential->rate;
        else if (const auto* uniform = std::get_if<UniformFit>(&*fit))
            t = uniform->lower + p * (uniform->upper - uniform->lower);
        else
            t = bimodalQuantile(std::get<BimodalFit>(*fit), p);
        if (!t || !std::isfinite(*t))
            continue;
        points.push_back({*t, (bin.start + bin.end) / 2});
        const double f = density(*fit, *t);
        // Standard error of a sample quantile. For 100 values, p = 0.5 and a standard normal it is
        // 0.05 / 0.399, about 0.125, so the envelope reaches about 0.246 either way.
        const double se = std::sqrt(p * (1 - p) / total) / f;
        // Where the density vanishes the error is infinite. The point stays but gets no envelope
        // sample, so the two lists may differ in length and must not be matched by index.
        if (std::isfinite(f) && f > 0 && std::isfinite(se))
            envelope.push_back({*t, *t - envelopeFactor * se, *t + envelopeFactor * se});
    }
    return {std::move(points), std::move(envelope)};
}

// Adds a name and one common range that covers theoretical values, sample values and envelope.
// Returns nothing when there is no point to show.
std::optional<QQChartData> qqChartData(const BinnedDistributionColumn& column, ProfileDistributionOverlay against)
{
    auto [points, envelope] = qqSeries(column, against);
    if (points.empty())
        return std::nullopt;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const QQPoint& point : points) {
        lo = std::min({lo, point.theoretical, point.sample});
        hi = std::max({hi, point.theoretical, point.sample});
    }
    for (const QQEnvelopeSample& sample : envelope) {
        lo = std::min(lo, sample.lowerSample);
        hi = std::max(hi, sample.upperSample);
    }
    // Five percent of the spread on each side, so 20 to 80 becomes 17 to 83. The spread counts as
    // at least 1, which keeps the range from having no width when all values coincide.
    const double pad = 0.05 * std::max(hi - lo, 1.0);
    return QQChartData{displayName(against), std::move(points), std::move(envelope), {lo - pad, hi + pad}};
}

} // namespace vorn
