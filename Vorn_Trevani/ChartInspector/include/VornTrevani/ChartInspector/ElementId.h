#pragma once
// What a selected element's id names. Ids come from the chart page and from
// stored charts, so they are outside input: every form is read here, by one
// function that the panels, the element kinds, the structure outline and
// the element edits all go through, and an id that names nothing known reads
// as `unknown` — a panel handed one stays as it was. An item whose own id
// holds "::" (a chart stored elsewhere may have one) is still found whole:
// callers look the whole id up among the items before reading it here.
//
//   <item id>                      an item
//   <item id>::<part>              a part, split at the first "::": legend
//                                  "title", "symbols", "labels", "gradient";
//                                  axis "line", "ticks", "label" (also an
//                                  annotation's label); a mark's "labels"
//   <annotation id>::comp::<key>   one line of an annotation ("line",
//                                  "startLine", "endLine", "top", "right",
//                                  "bottom", "left")
//   grid-<axis edge>               the grid of the first axis at the edge;
//                                  an edge of another name is a grid of no
//                                  axis (its panel shows the default grid
//                                  and edits nothing)
//   __background__                 the chart background
//
// Names compare exactly (case-sensitive). Pure; any thread.

#include "ChartSpec/Codec/CodecFwd.h"
#include "ChartSpec/Items/AxisStyle.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn::inspector {

enum class ElementIdKind { unknown, item, part, annotationLine, grid, background };

// Which part "<item>::<part>" names; whether the item is a legend, an axis,
// an annotation or a mark is the chart's to say.
enum class ElementPart { title, symbols, labels, gradient, line, ticks, label };

struct ElementId {
    ElementIdKind kind = ElementIdKind::unknown;
    std::string itemId;                 // item, part, annotationLine
    std::optional<ElementPart> part;    // part
    std::string lineKey;                // annotationLine
    std::optional<chart::AxisEdge> edge; // grid (none: no such edge)

    friend bool operator==(const ElementId&, const ElementId&) = default;
};

[[nodiscard]] ElementId parseElementId(std::string_view id);

// The part names a legend has, and those an axis has ("label" is the axis
// title, shown in the text panel).
[[nodiscard]] bool isLegendPart(ElementPart part);
[[nodiscard]] bool isAxisPart(ElementPart part);

} // namespace vorn::inspector
