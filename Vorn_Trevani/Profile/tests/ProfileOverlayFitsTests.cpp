// Fitted curves over a histogram and the Q-Q series: formulas as exact text,
// the positive-only kinds' preconditions, the mixture fit, and the Q-Q
// envelope and axis padding.

#include "VornTrevani/Profile/ProfileOverlayFits.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;
using O = ProfileDistributionOverlay;

namespace {

// Four bins of width 1 holding 40 rows: the curves' scale is 40.
BinnedDistributionColumn histogram(double min = 0, double mean = 1.25, double sd = 0.5)
{
    // The counts add up to 10 + 20 + 8 + 2 = 40 rows. Count times bin width is the area under the
    // bars, and a density has to be multiplied by it to lie over them.
    std::vector<BinnedDistributionPoint> bins{{0, 0, 1, 10}, {1, 1, 2, 20}, {2, 2, 3, 8}, {3, 3, 4, 2}};
    // Moves the bins along the axis without changing their counts. The mean does not move with
    // them, so a caller that passes another minimum passes a fitting mean as well.
    for (auto& bin : bins) {
        bin.start += min;
        bin.end += min;
    }
    return BinnedDistributionColumn(1, "x", min, min + 4, mean, sd, 0, min + 0.8, min + 1.2, min + 1.9, bins);
}

} // namespace

// The text is compared to the character, so number formatting is part of the result. The uniform
// height is 40 rows over a range of 4, hence 10.0.
TEST(ProfileOverlayFits, FormulasAreExactText)
{
    const auto column = histogram();
    EXPECT_EQ(overlayFormula(column, O::normal), "40.0 * normal(x, 1.25, 0.5)");
    EXPECT_EQ(overlayFormula(column, O::uniform), "(x >= 0.0 && x <= 4.0) ? 10.0 : 0");
    // Log-normal and exponential need a positive column.
    EXPECT_FALSE(overlayFormula(column, O::exponential));
    EXPECT_FALSE(overlayFormula(column, O::logNormal));
    // Starting at 1 instead of 0 is what makes the column positive: a minimum of exactly 0 is
    // refused above. The exponential rate is one over the mean, 1 / 2 = 0.5.
    const auto positive = histogram(1, 2, 0.5);
    EXPECT_EQ(overlayFormula(positive, O::exponential), "40.0 * (x >= 0 ? 0.5 * exp(-0.5 * x) : 0)");
    EXPECT_TRUE(overlayFormula(positive, O::logNormal));
    // Whole numbers keep a ".0" and very small ones use an exponent, so the constants in a formula
    // have one predictable spelling.
    EXPECT_EQ(formulaNumber(1e-05), "1e-05");
    EXPECT_EQ(formulaNumber(3), "3.0");
    EXPECT_EQ(formulaNumber(0.25), "0.25");
    // No deviation: no normal curve.
    EXPECT_FALSE(overlayFormula(histogram(0, 1, 0), O::normal));
}

TEST(ProfileOverlayFits, CurvesCoverTheHistogramsArea)
{
    const auto column = histogram();
    const auto domain = overlayDomain(column, O::normal);
    ASSERT_TRUE(domain);
    // Three deviations below the mean, 1.25 - 3 * 0.5 = -0.25. The domain is not cut off at the
    // column's minimum of 0, since the curve would then lose part of its area.
    EXPECT_DOUBLE_EQ(domain->first, 1.25 - 1.5);
    const auto points = overlayCurvePoints(column, O::normal, 200, domain->first, domain->second);
    ASSERT_EQ(points.size(), 200u);
    double area = 0;
    // Sums the trapezoids between neighbouring points. Three deviations on each side hold 99.73%
    // of a normal curve, so about 39.9 of the 40 rows are expected.
    for (size_t i = 1; i < points.size(); ++i)
        area += (points[i].x - points[i - 1].x) * (points[i].y + points[i - 1].y) / 2;
    EXPECT_NEAR(area, 40 * 0.9973, 0.1); // ±3 deviations of the 40 rows
    // A curve needs two points and a range with some width; otherwise the result is empty and no
    // step of zero or division by zero arises.
    EXPECT_TRUE(overlayCurvePoints(column, O::normal, 1, 0, 1).empty());
    EXPECT_TRUE(overlayCurvePoints(column, O::normal, 10, 1, 1).empty());
}

TEST(ProfileOverlayFits, TheMixtureFindsTwoModes)
{
    std::vector<BinnedDistributionPoint> bins;
    for (int i = 0; i < 20; ++i) {
        const double mid = i + 0.5;
        // Two bells with peaks at 5 and 14, the second lower and wider, sampled at the middle of
        // each bin. They are far enough apart for the valley between them to be nearly empty.
        const double count = 100 * std::exp(-0.5 * std::pow((mid - 5) / 1.2, 2)) + 60 * std::exp(-0.5 * std::pow((mid - 14) / 1.5, 2));
        bins.push_back({i, double(i), double(i + 1), int64_t(std::lround(count))});
    }
    const BinnedDistributionColumn column(2, "x", 0, 20, 8.5, 4.6, 0, 4.5, 6, 13, bins);
    const auto fit = fitBimodalMixture(column);
    ASSERT_TRUE(fit);
    // The fit may return its two components in either order, so the smaller mean is compared with
    // 5 and the larger with 14.
    EXPECT_NEAR(std::min(fit->mean1, fit->mean2), 5, 0.3);
    EXPECT_NEAR(std::max(fit->mean1, fit->mean2), 14, 0.3);
    EXPECT_NEAR(fit->weight1 + fit->weight2, 1, 1e-9);
    // histogram() has four bins, so the condition picks the column with a single bin of 5 rows,
    // from which no mixture can be fitted.
    EXPECT_FALSE(fitBimodalMixture(histogram(0, 1, 1).bins.size() < 4 ? column : BinnedDistributionColumn(3, "x", 0, 1, 0.5, 0.2, 0, 0.2, 0.5, 0.8, {{0, 0, 1, 5}})));
}

TEST(ProfileOverlayFits, QQSeriesHasItsEnvelopeAndPaddedAxes)
{
    const auto column = histogram();
    const auto [points, envelope] = qqSeries(column, O::normal);
    ASSERT_EQ(points.size(), 4u);
    // The first bin's plotting position is 5/40.
    EXPECT_NEAR(points[0].theoretical, 1.25 + 0.5 * inverseStandardNormalCDF(0.125), 1e-12);
    EXPECT_DOUBLE_EQ(points[0].sample, 0.5);
    ASSERT_EQ(envelope.size(), 4u);
    for (const auto& sample : envelope) {
        EXPECT_LT(sample.lowerSample, sample.theoretical);
        // The band reaches equally far above and below the theoretical value, and the check before
        // it makes sure it has some width.
        EXPECT_NEAR(sample.upperSample - sample.theoretical, sample.theoretical - sample.lowerSample, 1e-9);
    }
    const auto data = qqChartData(column, O::normal);
    ASSERT_TRUE(data);
    // Starts beyond any value in the data, so the first point sets both ends.
    double lo = 1e300, hi = -1e300;
    for (const auto& p : data->points) {
        // Both coordinates go into the same range, because the chart uses one domain for its two
        // axes and a perfect fit then lies on the diagonal.
        lo = std::min({lo, p.theoretical, p.sample});
        hi = std::max({hi, p.theoretical, p.sample});
    }
    for (const auto& e : data->envelope) {
        lo = std::min(lo, e.lowerSample);
        hi = std::max(hi, e.upperSample);
    }
    // 5% of the range on each side, with the range taken as at least 1, so that points lying close
    // together still get a visible margin.
    const double pad = 0.05 * std::max(hi - lo, 1.0);
    EXPECT_DOUBLE_EQ(data->axisDomain.first, lo - pad);
    EXPECT_DOUBLE_EQ(data->axisDomain.second, hi + pad);
    EXPECT_EQ(data->comparisonName, QStringLiteral("Normal"));
    EXPECT_FALSE(qqChartData(column, O::exponential)); // not a positive column
    // Known normal quantiles, one near each tail; the tolerance of 1e-4 leaves room for an
    // approximation.
    EXPECT_NEAR(inverseStandardNormalCDF(0.975), 1.959964, 1e-4);
    EXPECT_NEAR(inverseStandardNormalCDF(0.01), -2.326348, 1e-4);
}
