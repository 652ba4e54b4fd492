/*
 * Turns an item's run-time kind into its compile-time type and runs the matching code for it.
 * Names, referenced fields, equality, decoding and encoding all pass through withKind, which calls
 * a generic visitor with an empty tag carrying the type. Decoding goes from the JSON "type" text
 * to a kind and then to that type's codec; encoding starts from the kind the item holds. The
 * shared fields need no kind, so they are reached by visiting the variant directly.
 */
#include "ChartSpec/Chart/ChartItem.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Support/Precondition.h"

namespace vorn::chart {

namespace {

// The tag only names the type, so dispatching constructs no item.
template <class Kind>
using KindTag = std::type_identity<Kind>;

// The registry: the one place that maps every kind to its type. Everything
// that depends on an item's kind goes through it, so a new kind is a new
// enumerator here and nowhere else (-Wswitch reports a missing case).
template <class Visit>
decltype(auto) withKind(ChartItemKind kind, Visit&& visit)
{
    // The visitor is instantiated for every case, and the deduced return type must be the same in
    // each. A visitor whose branches differ by kind must therefore name one common result type.
    switch (kind) {
    case ChartItemKind::rect:
        return visit(KindTag<RectItem> {});
    case ChartItemKind::text:
        return visit(KindTag<TextItem> {});
    case ChartItemKind::axis:
        return visit(KindTag<AxisItem> {});
    case ChartItemKind::legend:
        return visit(KindTag<LegendItem> {});
    case ChartItemKind::image:
        return visit(KindTag<ImageItem> {});
    case ChartItemKind::bar:
        return visit(KindTag<BarMark> {});
    case ChartItemKind::line:
        return visit(KindTag<LineMark> {});
    case ChartItemKind::area:
        return visit(KindTag<AreaMark> {});
    case ChartItemKind::point:
        return visit(KindTag<PointMark> {});
    case ChartItemKind::cell:
        return visit(KindTag<CellMark> {});
    case ChartItemKind::rule:
        return visit(KindTag<RuleMark> {});
    case ChartItemKind::annotation:
        return visit(KindTag<AnnotationItem> {});
    case ChartItemKind::functionPlot:
        return visit(KindTag<FunctionPlotMark> {});
    }
    // Only a value outside the enumeration gets here; ChartItem never holds one.
    preconditionFailure("a chart item kind outside the registry");
}

template <class Tag>
using KindOf = typename Tag::type;

} // namespace

// decodeChartItem matches against this same text, so changing a type's tag also changes which
// stored items can be read.
std::string_view chartItemTag(ChartItemKind kind)
{
    return withKind(kind, [](auto tag) { return KindOf<decltype(tag)>::tag; });
}

std::string_view ChartItem::itemType() const { return chartItemTag(kind()); }

const ChartItemFields& ChartItem::fields() const
{
    // Each alternative must convert to ChartItemFields. The spelled-out return type makes the
    // visitor return a reference into the stored item rather than a copy of its shared part.
    return std::visit([](const auto& item) -> const ChartItemFields& { return item; }, m_item);
}

ChartItemFields& ChartItem::fields()
{
    return std::visit([](auto& item) -> ChartItemFields& { return item; }, m_item);
}

std::vector<std::string> ChartItem::referencedFields() const
{
    return withKind(kind(), [&](auto tag) {
        using Kind = KindOf<decltype(tag)>;
        // Kinds without a const referencedFields() member give an empty list. The test is made at
        // compile time and by name, so renaming that member in one kind raises no error; its
        // fields just drop out of Chart::referencedFields.
        if constexpr (requires(const Kind& item) { item.referencedFields(); })
            return std::get<Kind>(m_item).referencedFields();
        else
            return std::vector<std::string> {};
    });
}

bool chartItemsEqual(const ChartItem& a, const ChartItem& b)
{
    // The kinds must match before the dispatch, because both items are then read as the one type
    // and the results dereferenced.
    if (a.kind() != b.kind())
        return false;
    return withKind(a.kind(), [&](auto tag) {
        using Kind = KindOf<decltype(tag)>;
        return *a.as<Kind>() == *b.as<Kind>();
    });
}

// The declarations promise what the variant's own members give.
static_assert(std::is_nothrow_move_constructible_v<ChartItem::Kinds>);
// Without these checks a kind whose move can throw would still compile, and the throw would end in
// std::terminate inside the noexcept moves below.
static_assert(std::is_nothrow_move_assignable_v<ChartItem::Kinds>);

ChartItem::ChartItem(const ChartItem& other) = default;
ChartItem::ChartItem(ChartItem&& other) noexcept = default;
ChartItem& ChartItem::operator=(const ChartItem& other) = default;
ChartItem& ChartItem::operator=(ChartItem&& other) noexcept = default;
ChartItem::~ChartItem() = default;

bool operator==(const ChartItem& a, const ChartItem& b) { return chartItemsEqual(a, b); }

ChartItem decodeChartItem(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const std::string tag = reader.read<std::string>("type");
    // The comparison is exact, including letter case, and a kind can be read only if
    // allChartItemKinds lists it. The whole object goes on to the kind's codec, which reads its
    // members from the same level as "type".
    for (const ChartItemKind kind : allChartItemKinds) {
        if (chartItemTag(kind) == tag)
            return withKind(kind, [&](auto kindTag) { return ChartItem(Codec<KindOf<decltype(kindTag)>>::decode(value, what)); });
    }
    reader.failAt("type", DecodingError::Kind::dataCorrupted, "Unknown ChartItem type \"" + tag + "\"");
}

Json encodeChartItem(const ChartItem& item)
{
    return withKind(item.kind(), [&](auto tag) {
        using Kind = KindOf<decltype(tag)>;
        // The type comes from the item's own kind, so as<Kind>() names the alternative it holds.
        return Codec<Kind>::encode(*item.as<Kind>());
    });
}


ChartItem Codec<ChartItem>::decode(const Json& value, std::string_view what) { return decodeChartItem(value, what); }

Json Codec<ChartItem>::encode(const ChartItem& item) { return encodeChartItem(item); }

} // namespace vorn::chart
