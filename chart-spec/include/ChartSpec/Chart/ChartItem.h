#pragma once
// One item of a chart, of any of the thirteen kinds, and the registry that
// reads, writes and compares items by kind. The kinds, in registry order
// (the order tags are tried when reading):
//
//   rect  text  axis  legend  image  bar  line  area  point  cell  rule  annotation  functionPlot
//
// Reading an item reads its "type" (required text) and hands the whole
// object to the kind whose tag matches exactly; no match is data corrupted
// at "type": Unknown ChartItem type "<found>". The set of kinds is closed,
// so writing never meets an unknown kind.

#include "ChartSpec/Items/AnnotationItem.h"
#include "ChartSpec/Items/AreaMark.h"
#include "ChartSpec/Items/AxisItem.h"
#include "ChartSpec/Items/BarMark.h"
#include "ChartSpec/Items/CellMark.h"
#include "ChartSpec/Items/FunctionPlotMark.h"
#include "ChartSpec/Items/ImageItem.h"
#include "ChartSpec/Items/LegendItem.h"
#include "ChartSpec/Items/LineMark.h"
#include "ChartSpec/Items/PointMark.h"
#include "ChartSpec/Items/RectItem.h"
#include "ChartSpec/Items/RuleMark.h"
#include "ChartSpec/Items/TextItem.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace vorn::chart {

// In registry order; the enumerator's value is the kind's index.
enum class ChartItemKind { rect, text, axis, legend, image, bar, line, area, point, cell, rule, annotation, functionPlot };

inline constexpr std::array<ChartItemKind, 13> allChartItemKinds {ChartItemKind::rect, ChartItemKind::text,
    ChartItemKind::axis, ChartItemKind::legend, ChartItemKind::image, ChartItemKind::bar, ChartItemKind::line,
    ChartItemKind::area, ChartItemKind::point, ChartItemKind::cell, ChartItemKind::rule, ChartItemKind::annotation,
    ChartItemKind::functionPlot};

class ChartItem {
public:
    // Alternatives in the order of ChartItemKind.
    using Kinds = std::variant<RectItem, TextItem, AxisItem, LegendItem, ImageItem, BarMark, LineMark, AreaMark, PointMark,
        CellMark, RuleMark, AnnotationItem, FunctionPlotMark>;

    template <class Kind>
        requires std::is_constructible_v<Kinds, Kind>
    ChartItem(Kind item)
        : m_item(std::move(item))
    {
    }
    // Each of these runs the kinds' own through the variant, for thirteen
    // kinds with variants of their own: defined in ChartItem.cpp, so that the
    // sources which copy or drop a chart call them instead of instantiating
    // them again (some 300 sources include this header).
    ChartItem(const ChartItem& other);
    ChartItem(ChartItem&& other) noexcept;
    ChartItem& operator=(const ChartItem& other);
    ChartItem& operator=(ChartItem&& other) noexcept;
    ~ChartItem();

    [[nodiscard]] ChartItemKind kind() const noexcept { return static_cast<ChartItemKind>(m_item.index()); }
    // The kind's "type" tag ("bar").
    [[nodiscard]] std::string_view itemType() const;

    // The common fields: id, zIndex, visible, position, size, positionPinned.
    [[nodiscard]] const ChartItemFields& fields() const;
    [[nodiscard]] ChartItemFields& fields();
    [[nodiscard]] const std::string& id() const { return fields().id(); }

    // The data columns the item's bindings read, repeats kept; empty for the
    // kinds that bind no data.
    [[nodiscard]] std::vector<std::string> referencedFields() const;

    template <class Kind>
    [[nodiscard]] const Kind* as() const
    {
        return std::get_if<Kind>(&m_item);
    }
    template <class Kind>
    [[nodiscard]] Kind* as()
    {
        return std::get_if<Kind>(&m_item);
    }
    [[nodiscard]] const Kinds& kinds() const noexcept { return m_item; }

    // Same kind and equal as that kind.
    friend bool operator==(const ChartItem& a, const ChartItem& b);
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_item); }

private:
    Kinds m_item;
};

// The tag of a kind.
std::string_view chartItemTag(ChartItemKind kind);

ChartItem decodeChartItem(const Json& value, std::string_view what = "the item");
Json encodeChartItem(const ChartItem& item);
bool chartItemsEqual(const ChartItem& a, const ChartItem& b);

template <>
struct Codec<ChartItem> {
    static ChartItem decode(const Json& value, std::string_view what);
    static Json encode(const ChartItem& item);
};

} // namespace vorn::chart
