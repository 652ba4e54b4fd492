// Every form of a selected element's id, read by one function; anything
// else names nothing, so the panel it is handed stays as it was.

#include "VornTrevani/ChartPanels/ElementId.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::panels;

namespace {

// The four builders fill ElementId by position: kind, id, part, annotation key, grid edge. Fields
// that a form does not use are spelled out as empty, so an expected value states what must be
// absent as well as what must be there.
ElementId item(std::string id)
{
    return {ElementIdKind::item, std::move(id), std::nullopt, {}, std::nullopt};
}
ElementId part(std::string id, ElementPart which)
{
    return {ElementIdKind::part, std::move(id), which, {}, std::nullopt};
}
ElementId line(std::string id, std::string key)
{
    return {ElementIdKind::annotationLine, std::move(id), std::nullopt, std::move(key), std::nullopt};
}
// The edge is optional because a grid id with an unknown edge still names a grid: "grid-middle"
// expects the grid kind with no edge, not the empty result.
ElementId grid(std::optional<chart::AxisEdge> edge)
{
    return {ElementIdKind::grid, {}, std::nullopt, {}, edge};
}
// A default-built id is the answer for a rejected string, including the empty one.
const ElementId nothing;

} // namespace

// The rows fix the order of the reading. "::comp::" is looked for before "::", which is why
// "a::comp::" is rejected for its empty key instead of being tried as a part. After "::" the whole
// remainder must be a part name, so "labels::x" fails although it begins with one. A string
// without a separator that is neither a grid nor the background is an item.
TEST(ElementId, EveryFormReadsAndAnythingElseNamesNothing)
{
    const struct {
        const char* id;
        ElementId expected;
    } cases[] = {
        {"a1::comp::startLine", line("a1", "startLine")},
        {"box::comp::left", line("box", "left")},
        {"a::comp::b::comp::top", nothing}, // split at the first "::comp::": key "b::comp::top"
        {"a::comp::", nothing},
        {"::comp::top", nothing},
        {"a1::labels", part("a1", ElementPart::labels)},
        {"a1::label", part("a1", ElementPart::label)},
        {"legend-1::title", part("legend-1", ElementPart::title)},
        {"legend-1::gradient", part("legend-1", ElementPart::gradient)},
        {"legend-1::Title", nothing}, // case-sensitive
        {"legend-1::labels::x", nothing},
        {"::title", nothing},
        {"a::b::ticks", nothing}, // split at the first "::": part "b::ticks"
        {"x-axis::ticks", part("x-axis", ElementPart::ticks)},
        {"grid-left", grid(chart::AxisEdge::left)},
        {"grid-verticalCenter", grid(chart::AxisEdge::verticalCenter)},
        {"grid-middle", grid(std::nullopt)},
        {"grid-", grid(std::nullopt)},
        {"__background__", {ElementIdKind::background, {}, std::nullopt, {}, std::nullopt}},
        {"legend-1", item("legend-1")},
        {"", nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseElementId(c.id), c.expected) << c.id;
}

// The two predicates must never both hold for a part. The names are easy to confuse: "labels"
// belongs to legends, while "label" belongs to axes.
TEST(ElementId, LegendAndAxisPartsAreApart)
{
    for (const ElementPart p : {ElementPart::title, ElementPart::symbols, ElementPart::labels, ElementPart::gradient}) {
        EXPECT_TRUE(isLegendPart(p));
        EXPECT_FALSE(isAxisPart(p));
    }
    for (const ElementPart p : {ElementPart::line, ElementPart::ticks, ElementPart::label}) {
        EXPECT_TRUE(isAxisPart(p));
        EXPECT_FALSE(isLegendPart(p));
    }
}
