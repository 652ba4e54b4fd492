// The page's editing and interaction events: tags, defaults, optional
// fields and the messages of the reads that fail.

#include "ChartSpec/Interactions/EditingEvent.h"
#include "ChartSpec/Interactions/InteractionEvent.h"
#include "ChartSpecTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::chart::testing {
namespace {

// A bare key and value without braces, to be spliced into a larger object.
constexpr const char* bounds = R"("bounds":{"x":1,"y":2,"width":3,"height":4})";

// Builds a complete selectionChanged event around the fields under test. The extra text goes
// directly after the bounds, so it must begin with a comma unless it is empty.
std::string selection(const std::string& extra)
{
    return std::string(R"({"type":"selectionChanged","itemId":"t","itemType":"text","zIndex":2,)") + bounds + extra + "}";
}

TEST(EditingEvents, SelectionCapabilitiesTakeTheirDefaultsOnlyWhenAbsent)
{
    const auto none = decoded<EditingEvent>(selection(R"(,"capabilities":null)")).as<SelectionChangedEvent>();
    ASSERT_TRUE(none);
    // A null "capabilities" is read as if the key were absent.
    EXPECT_EQ(none->capabilities, SelectionCapabilities {});

    // Resizable without a list of edges means all four, in the order left, right, top, bottom.
    const auto all = decoded<EditingEvent>(selection(R"(,"capabilities":{"movable":true,"resizable":true})"));
    using E = SelectionResizeEdge;
    EXPECT_EQ(all.as<SelectionChangedEvent>()->capabilities.resizeEdges,
        (std::vector<E> {E::left, E::right, E::top, E::bottom}));
    // An empty list is a value in its own right: it stays empty and is not replaced by the four
    // edges.
    const auto empty = decoded<EditingEvent>(selection(R"(,"capabilities":{"movable":true,"resizable":true,"resizeEdges":[]})"));
    EXPECT_TRUE(empty.as<SelectionChangedEvent>()->capabilities.resizeEdges.empty());
    // When the item is not resizable, the default for missing edges is none.
    const auto fixed = decoded<EditingEvent>(selection(R"(,"capabilities":{"movable":true,"resizable":false})"));
    EXPECT_TRUE(fixed.as<SelectionChangedEvent>()->capabilities.resizeEdges.empty());

    // Written back with the defaults filled in, and no "rotatable".
    EXPECT_EQ(encodeValue(none->capabilities).dump(), R"({"movable":false,"resizable":false,"resizeEdges":[]})");
    EXPECT_EQ(decodeValue<EditingEvent>(encodeValue(all)), all);
}

// One body that must not decode. The name becomes the test's suffix, so it has to be alphanumeric.
// An empty describedAs means that only the failure is checked, not its text.
struct Failing {
    const char* name;
    std::string body;
    std::string describedAs;
};

class EditingEventReads : public ::testing::TestWithParam<Failing> { };

TEST_P(EditingEventReads, Fail)
{
    // This call already fails the test when the body decodes without an error.
    const DecodingError error = decodingErrorOf<EditingEvent>(GetParam().body);
    if (!GetParam().describedAs.empty()) {
        EXPECT_EQ(describe(error), GetParam().describedAs);
    }
}

// The bodies cover a missing or non-string type, a tag with the wrong capital, a fraction where a
// whole number is needed, null for a required field, and unknown enum names.
INSTANTIATE_TEST_SUITE_P(EditingEvents, EditingEventReads,
    ::testing::Values(Failing {"NoType", R"({"itemId":"a"})", ""}, Failing {"NumberType", R"({"type":3})", ""},
        Failing {"CapitalTag", R"({"type":"SelectionChanged"})",
            "dataCorrupted at type: Unknown EditingEvent type \"SelectionChanged\""},
        Failing {"FractionalZIndex",
            std::string(R"({"type":"selectionChanged","itemId":"t","itemType":"text","zIndex":2.5,)") + bounds + "}", ""},
        Failing {"NullItemId",
            std::string(R"({"type":"selectionChanged","itemId":null,"itemType":"text","zIndex":2,)") + bounds + "}", ""},
        Failing {"UnknownEdge", selection(R"(,"capabilities":{"movable":true,"resizable":true,"resizeEdges":["middle"]})"), ""},
        Failing {"UnknownAnchor",
            R"({"type":"itemMoved","itemId":"a","anchor":"middle","offsetX":1,"offsetY":2,"committed":true})", ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(EditingEvents, EveryKindReadsAndRoundTrips)
{
    // The order matters: the body at position i must be the event kind at index i of the variant.
    // A kind inserted in the middle of the variant needs its body at the same position here, and
    // the fixed indexes 12 and 14 below then have to move.
    const std::vector<std::string> bodies {
        selection(R"(,"rotation":null,"domainMin":0,"domainMax":10)"),
        std::string(R"({"type":"selectionBoundsChanged","itemId":"a",)") + bounds + R"(,"dragging":true})",
        R"({"type":"cornerRadiusChanged","itemId":"a","topLeft":-2,"topRight":4,"bottomRight":0,"bottomLeft":1,"committed":false})",
        R"({"type":"axisDomainChanged","itemId":"y","min":0,"max":5,"committed":true})",
        std::string(R"({"type":"textEditRequested","itemId":"t","text":"Hi",)") + bounds
            + R"(,"fontFamily":"sans-serif","fontSize":12,"fontWeight":600,"color":"#fff","textAlign":"center"})",
        R"({"type":"textEditCommitted","itemId":"t","text":"new"})",
        R"({"type":"itemMoved","itemId":"a","anchor":"center","offsetX":10,"offsetY":-4,"committed":true})",
        R"({"type":"plotMarginChanged","top":1,"right":2,"bottom":3,"left":4,"committed":false})",
        R"({"type":"annotationPlaced","kind":"box","axis":"x","values":[1,2]})",
        R"({"type":"annotationLabelMoved","labelId":"a::label","offsetX":1,"offsetY":2,"committed":true})",
        R"({"type":"axisLabelMoved","axisId":"x","offsetX":1,"offsetY":2,"committed":true})",
        R"({"type":"annotationLineChanged","annotationId":"a","lineKey":"start","value":3,"committed":true})",
        R"({"type":"legendMetricChanged","itemId":"l","gradientLength":80,"committed":true})",
        R"({"type":"markLabelPlacementChanged","itemId":"m","anchor":"top","inside":true,"offsetX":0,"offsetY":-4,"committed":true})",
        R"({"type":"selectionCleared","itemId":"whatever"})",
    };
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(bodies[i]);
        const auto event = decoded<EditingEvent>(bodies[i]);
        EXPECT_EQ(event.event.index(), i);
        // Compares events and not texts, since a body may hold keys that are not written back.
        EXPECT_EQ(decodeValue<EditingEvent>(encodeValue(event)), event);
    }
    // Body 12 gives only gradientLength, so symbolSize must read as absent and not as zero.
    const auto legend = decoded<EditingEvent>(bodies[12]).as<LegendMetricChangedEvent>();
    EXPECT_FALSE(legend->symbolSize);
    EXPECT_EQ(legend->gradientLength, 80);
    // The "itemId" in body 14 is not part of this event: it is ignored on reading and gone when
    // written.
    EXPECT_EQ(encoded(decoded<EditingEvent>(bodies[14])), R"({"type":"selectionCleared"})");
}

TEST(InteractionEvents, OptionalFieldsStayAbsentAndTagsAreExact)
{
    const auto hover = decoded<InteractionEvent>(
        R"({"type":"pointHover","interactionId":"h","phase":"move","cursorPixelX":1,"cursorPixelY":2})");
    const auto* record = hover.as<PointHoverEvent>();
    ASSERT_TRUE(record);
    // A single field that was present would make the whole expression true, so one check covers
    // all five.
    EXPECT_FALSE(record->rowIndex || record->pointPixelX || record->pointPixelY || record->distancePx || record->rowValues);
    EXPECT_EQ(hover.interactionId(), "h");

    // As with editing events, the tag must match in case: "Range" is not "range".
    EXPECT_EQ(describe(decodingErrorOf<InteractionEvent>(R"({"type":"Range"})")),
        "dataCorrupted at type: Unknown InteractionEvent type \"Range\"");
    (void)decodingErrorOf<InteractionEvent>(R"({"interactionId":"h"})");
    (void)decodingErrorOf<InteractionEvent>(R"({"type":"pointHover","interactionId":"h","phase":"move","cursorPixelY":2})");
    // Left without its closing brace so that each check below can append its own fields. "count"
    // is required and must be whole: 0 reads, while a missing count and 2.5 both fail.
    const std::string range = R"({"type":"range","interactionId":"r","phase":"cleared","pixelMinX":0,"pixelMaxX":1,"pixelMinY":0,"pixelMaxY":1)";
    EXPECT_NO_THROW((void)decoded<InteractionEvent>(range + R"(,"count":0})"));
    (void)decodingErrorOf<InteractionEvent>(range + "}");
    (void)decodingErrorOf<InteractionEvent>(range + R"(,"count":2.5})");
    // The integer 3 in the text is read into a floating-point field.
    EXPECT_EQ(decoded<InteractionEvent>(range + R"(,"count":1,"x0":3})").as<RangeEvent>()->x0, 3.0);

    const std::string select = R"({"type":"pointSelect","interactionId":"s","phase":"commit")";
    const auto nullRows = decoded<InteractionEvent>(select + R"(,"rowValues":null,"extra":true})");
    const auto emptyRows = decoded<InteractionEvent>(select + R"(,"rowValues":[]})");
    // A null list of rows means no rows were given, which is not the same as a list with nothing
    // in it.
    EXPECT_NE(nullRows, emptyRows);
    // Neither the null nor the unknown key "extra" is written back.
    EXPECT_EQ(encoded(nullRows), R"({"type":"pointSelect","interactionId":"s","phase":"commit"})");

    const std::vector<RowValue> rows {{"a", DataKind::numeric, 1.0, {}}, {"a", DataKind::numeric, 2.0, {}}};
    // Two rows share the name "a", and the first one wins: 1.0, not 2.0.
    EXPECT_EQ(findRowValue("a", rows)->number, 1.0);
    // Names are case-sensitive, and a name that isn't found gives a null pointer, as does an empty
    // list.
    EXPECT_EQ(findRowValue("A", rows), nullptr);
    EXPECT_EQ(findRowValue("a", {}), nullptr);
    // A precomposed "é" finds the column spelt with a combining accent.
    const std::vector<RowValue> accented {{"Cafe\u0301", DataKind::numeric, 3.0, {}}};
    // The two spellings differ in their bytes, so the lookup can't be a plain byte comparison. The
    // assertion comes first because the next line dereferences the result.
    ASSERT_NE(findRowValue("Caf\u00e9", accented), nullptr);
    EXPECT_EQ(findRowValue("Caf\u00e9", accented)->number, 3.0);
    EXPECT_EQ(findRowValue("CAF\u00c9", accented), nullptr) << "case still counts";
}

} // namespace
} // namespace vorn::chart::testing
