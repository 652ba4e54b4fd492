#pragma once
// Free text on a chart (tag "text"): a title, a caption, a note. It binds no
// data. JSON after the common keys: "text", "font", "color" (required), then
// "alignment" ("leading"), "rotation" (0, degrees), "verticalAlignment"
// ("top") when missing or null.

#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Items/Font.h"

#include <string>
#include <tuple>

namespace vorn::chart {

struct TextItem : ChartItemFields {
    static constexpr std::string_view tag = "text";

    std::string text;
    Font font;
    Color color = Color::srgb(0, 0, 0, 1);
    TextAlignment alignment = TextAlignment::leading;
    double rotation = 0;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::top;

    // Opaque black, leading, top, unrotated. An empty id stops the program.
    TextItem(std::string id, ItemPosition position, std::string text, Font font);
    explicit TextItem(ChartItemFields fields);

    friend bool operator==(const TextItem&, const TextItem&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(), std::tie(text, font, color, alignment, rotation, verticalAlignment));
    }
};

template <>
struct Codec<TextItem> {
    static TextItem decode(const Json& value, std::string_view what);
    static Json encode(const TextItem& item);
};

} // namespace vorn::chart
