#pragma once
// A picture on a chart (tag "image"): a document image asset named by its
// id, drawn at the item's position and size. The model keeps the asset id
// and the picture's natural size; the bytes stay in the document's assets.
//
// JSON after the common keys: "assetId" (required), "naturalWidth",
// "naturalHeight", "rotation" (0), "style" (the default style).
// ImageStyle JSON {"opacity" (1), "fit" ("contain"), "cornerRadius" (0)}.
// No value is validated.

#include "ChartSpec/Items/ChartItemFields.h"

#include <string>
#include <tuple>

namespace vorn::chart {

enum class ImageFit { contain, cover, stretch };

template <>
struct EnumText<ImageFit> {
    static constexpr std::string_view typeName = "ImageFit";
    static constexpr std::array<std::pair<ImageFit, std::string_view>, 3> cases {{
        {ImageFit::contain, "contain"},
        {ImageFit::cover, "cover"},
        {ImageFit::stretch, "stretch"},
    }};
};

struct ImageStyle {
    double opacity = 1;
    ImageFit fit = ImageFit::contain;
    double cornerRadius = 0;

    friend bool operator==(const ImageStyle&, const ImageStyle&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(opacity, fit, cornerRadius); }
};

struct ImageItem : ChartItemFields {
    static constexpr std::string_view tag = "image";

    std::string assetId;
    double naturalWidth = 0;
    double naturalHeight = 0;
    double rotation = 0;
    ImageStyle style;

    // An empty id or asset id stops the program.
    ImageItem(std::string id, ItemPosition position, std::string assetId, double naturalWidth, double naturalHeight);
    explicit ImageItem(ChartItemFields fields);

    friend bool operator==(const ImageItem&, const ImageItem&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(), std::tie(assetId, naturalWidth, naturalHeight, rotation, style));
    }
};

template <>
struct Codec<ImageStyle> {
    static ImageStyle decode(const Json& value, std::string_view what);
    static Json encode(const ImageStyle& style);
};

template <>
struct Codec<ImageItem> {
    static ImageItem decode(const Json& value, std::string_view what);
    static Json encode(const ImageItem& item);
};

} // namespace vorn::chart
