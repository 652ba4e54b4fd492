#pragma once
// The text style of a frame's table: font family, size and default column
// width. Stored in the frame record under "settings" as
// {"font", "fontSize", "columnsWidth"}, all three required.

#include "VornTrevani/Document/CanvasGeometry.h"

#include <VornCore/Foundation/JsonFwd.h>

#include <optional>
#include <string_view>

namespace vorn {

enum class FontType { mono, timesNewRoman, calibri, system };

[[nodiscard]] std::string_view rawValue(FontType font) noexcept;
[[nodiscard]] std::optional<FontType> fontTypeFromRawValue(std::string_view text) noexcept;

struct DataFrameSettings {
    FontType font = FontType::mono;
    double fontSize = 12;      // points
    double columnsWidth = 100; // points

    friend bool operator==(const DataFrameSettings&, const DataFrameSettings&) = default;

    // A non-finite size or width is written as its default and reported.
    [[nodiscard]] Json toJson(const NonFiniteReporter& report = {}) const;
    static DataFrameSettings fromJson(const Json& value);
};

} // namespace vorn
