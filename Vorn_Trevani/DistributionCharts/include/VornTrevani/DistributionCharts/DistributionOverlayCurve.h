#pragma once
// A fitted reference distribution drawn over a histogram by the profiling
// views. The histogram model only stores these; profiling fits them.

#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

enum class ProfileDistributionOverlay { normal, logNormal, exponential, uniform, bimodal };

// "normal", "logNormal", "exponential", "uniform", "bimodal".
[[nodiscard]] std::string_view rawValue(ProfileDistributionOverlay overlay);
[[nodiscard]] std::optional<ProfileDistributionOverlay> profileDistributionOverlayFromRawValue(std::string_view text);

struct DistributionOverlayPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const DistributionOverlayPoint&, const DistributionOverlayPoint&) = default;
};

struct DistributionOverlayCurve {
    ProfileDistributionOverlay overlay = ProfileDistributionOverlay::normal;
    std::vector<DistributionOverlayPoint> points;
    friend bool operator==(const DistributionOverlayCurve&, const DistributionOverlayCurve&) = default;
};

} // namespace vorn
