#pragma once
// The plot area of a distribution chart inside its body, in points, written
// by the body during layout.

namespace vorn {

struct ChartPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};
struct ChartSize {
    double width = 1;
    double height = 1;
    friend bool operator==(const ChartSize&, const ChartSize&) = default;
};
template <class T>
struct ClosedRange {
    T lowerBound;
    T upperBound;
    friend bool operator==(const ClosedRange&, const ClosedRange&) = default;
};

} // namespace vorn
