#pragma once
// The section builder's operations behind a mark's data-backed colour and
// range sections: reading and changing a colour scale (its categories, their
// titles and order, recolouring, palettes and ramps), and the edit of a
// mark that a colour-mapping or range-bound commit makes. The commit itself
// (replacing the item in the live chart with undo) is the exploration's; an
// edit here stops at the changed mark and the patch that shows it.
//
// A scale's effective palette: an ordinal scale with 2 to 200 domain entries
// has one colour per entry, its palette repeated; any other scale has its
// palette as it is. Category i is entry i of it.
//
// Pure; any thread (titles are translated and ordered on the calling thread).

#include "VornTrevani/ChartInspector/GradientStops.h"

#include "ChartSpec/Chart/ChartItem.h"
#include "ChartSpec/Patches/PropertyPatch.h"
#include "ChartSpec/Values/Bindings.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorn::InspectorSectionBuilder {

using Domain = std::optional<std::vector<chart::LiteralValue>>;

[[nodiscard]] std::vector<chart::Color> cycledPalette(chart::ColorScaleKind kind, const std::vector<chart::Color>& palette,
    const Domain& domain);
// The domain entry of an ordinal scale with 2 to 200 entries (a number in its
// shortest text, so 3 shows "3" and 1000001 "1000001"); "Color 1", "Color 2" …
// otherwise.
[[nodiscard]] QString categoryTitle(chart::ColorScaleKind kind, const Domain& domain, int index);
// The categories sorted by title as people sort names (runs of digits by
// their value: "2" before "10").
[[nodiscard]] std::vector<int> categoryOrder(chart::ColorScaleKind kind, const std::vector<chart::Color>& palette,
    const Domain& domain);
// Category `index` recoloured (an index outside the categories changes
// nothing); the effective palette becomes the range.
[[nodiscard]] chart::ColorScaleSpec scaleSettingCategoryColor(const chart::ColorScaleSpec& scale, int index,
    const chart::Color& color);
// colours[i] for category order[i]; extra colours are ignored, categories
// without one keep theirs; at least two colours (the only one twice, or grey).
[[nodiscard]] chart::ColorScaleSpec scaleApplyingColorsInOrder(const chart::ColorScaleSpec& scale,
    const std::vector<chart::Color>& colors, const std::vector<int>& order);
// These colours as the palette: the only one twice, or grey twice when none.
[[nodiscard]] chart::ColorScaleSpec scaleSettingPalette(chart::ColorScaleKind kind, const Domain& domain,
    const std::vector<chart::Color>& colors);
// Evenly from 0 to 1 (one colour at 0 and 1; none: grey at both).
[[nodiscard]] inspector::ColorStops paletteStops(const std::vector<chart::Color>& palette);
// The stops' colours in position order.
[[nodiscard]] std::vector<chart::Color> paletteColors(const inspector::ColorStops& stops);
// The first and last entries when there are two or more and both are numbers.
[[nodiscard]] std::optional<std::pair<double, double>> numericDomainExtent(const Domain& domain);

// Which colour binding of a mark a colour-mapping edit changes: the fill of
// bars, areas, cells and points, the stroke of lines and areas.
enum class ColorTarget { fill, stroke };
// Which end of a data range a committed bound is.
enum class DataRangeBound { minimum, maximum };
// Which number binding a range edit changes: the opacity of areas, cells,
// lines and points, the marker size of points.
enum class RangeChannel { opacity, markerSize };

struct ItemEdit {
    chart::ChartItem item;
    std::optional<chart::PropertyPatch> patch;
};

using ScaleTransform = std::function<chart::ColorScaleSpec(const chart::ColorScaleSpec&)>;

// The mark with its field-bound colour scale transformed, and the "fill" or
// "stroke" patch of the new binding; none for another item, a target the
// mark lacks, or a binding not bound to a column.
[[nodiscard]] std::optional<ItemEdit> colorScaleEdit(const chart::ChartItem& item, ColorTarget target,
    const ScaleTransform& transform);
// The mark with one bound of its field-bound range set, never past the other
// (pushing past collapses the range to one value); none for another item, a
// constant binding, or a value that is no number. The whole chart shows it
// (no patch).
[[nodiscard]] std::optional<chart::ChartItem> rangeBoundEdit(const chart::ChartItem& item, RangeChannel channel,
    DataRangeBound bound, double value);

} // namespace vorn::InspectorSectionBuilder
