#pragma once
// Which body a frame shows: its preview table or its grid of column
// distributions. Stored in the frame record under "view" as the raw string.

#include <VornCore/Foundation/JsonFwd.h>

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class FrameView {
    preview,       // "preview"
    distributions, // "distributions"
};

inline constexpr std::array<FrameView, 2> allFrameViews{FrameView::preview, FrameView::distributions};

[[nodiscard]] std::string_view rawValue(FrameView view) noexcept;
// Exact, case-sensitive match of a raw value.
[[nodiscard]] std::optional<FrameView> frameViewFromRawValue(std::string_view text) noexcept;
[[nodiscard]] Json toJson(FrameView view);
// Throws DecodingError for a non-string or a string that names no case.
[[nodiscard]] FrameView frameViewFromJson(const Json& value);

} // namespace vorn
