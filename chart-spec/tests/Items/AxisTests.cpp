/*
 * Checks the JSON form of axis items and of the style, sort and visible window types they work
 * with. Most tests decode a short document and compare it with a value built in code, or encode a
 * value and look at its keys. Several encode and decode again, because some settings share a
 * stored number or are left out at their default and must still come back unchanged. The tick
 * rotation has its own table, since two keys together decide it.
 */
#include "ChartSpec/Items/AxisItem.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

TEST(AxisStyle, AnEmptyObjectReadsAsTheDefaultStyle)
{
    EXPECT_EQ(decoded<AxisStyle>("{}"), AxisStyle::defaultStyle());
    const Json written = encodeValue(AxisStyle::defaultStyle());
    EXPECT_EQ(written.size(), 28u);
    // An unset labelColor leaves its key out, whereas an unset labelWidth is written as null.
    EXPECT_EQ(written.count("labelColor"), 0u);
    // Automatic rotation is written as the number 0, and the mode beside it tells it from a fixed
    // angle of zero.
    EXPECT_EQ(written["tickRotation"], 0);
    EXPECT_EQ(written["tickRotationMode"], "auto");
    EXPECT_TRUE(written["labelWidth"].is_null());
    EXPECT_EQ(AxisStyle::defaultStyle().tickMaxWidth, 0);
    EXPECT_EQ(AxisStyle::defaultStyle().axisColor, Color::srgb(0, 0, 0, 0.4));
}

// A style document and the rotation it must give.
struct RotationCase {
    const char* json;
    std::optional<TickRotation> rotation; // none: the read fails with a type mismatch
};

class AxisStyleRotation : public ::testing::TestWithParam<RotationCase> { };

TEST_P(AxisStyleRotation, FollowsTheRotationRule)
{
    if (!GetParam().rotation) {
        EXPECT_EQ(decodingErrorOf<AxisStyle>(GetParam().json).kind(), DecodingError::Kind::typeMismatch);
        return;
    }
    const AxisStyle style = decoded<AxisStyle>(GetParam().json);
    EXPECT_EQ(style.tickRotation, *GetParam().rotation);
    // Writing and reading again must keep the rotation, whichever mix of keys the document used.
    EXPECT_EQ(decoded<AxisStyle>(encoded(style)), style);
}

// The text "auto" wins over the mode. A non-zero number is fixed whatever the mode says, so 45
// with "auto" is fixed(45). Zero or a missing rotation is fixed when the mode is "fixed", and
// otherwise automatic. An unknown mode such as "sideways" is accepted as not fixed, but a rotation
// text other than "auto" is a type mismatch.
INSTANTIATE_TEST_SUITE_P(Documents, AxisStyleRotation,
    ::testing::Values(RotationCase {R"({"tickRotation":"auto","tickRotationMode":"fixed"})", TickRotation::automatic()},
        RotationCase {R"({"tickRotation":45,"tickRotationMode":"auto"})", TickRotation::fixed(45)},
        RotationCase {R"({"tickRotation":0,"tickRotationMode":"fixed"})", TickRotation::fixed(0)},
        RotationCase {R"({"tickRotation":0})", TickRotation::automatic()},
        RotationCase {R"({"tickRotationMode":"fixed"})", TickRotation::fixed(0)},
        RotationCase {R"({"tickRotation":null,"tickRotationMode":"sideways"})", TickRotation::automatic()},
        RotationCase {R"({"tickRotation":"fixed"})", std::nullopt}));

TEST(AxisStyle, FixedZeroAndAutoDiffer)
{
    AxisStyle fixedZero = AxisStyle::defaultStyle();
    // The angle is zero in both styles, so the two differ by mode alone. Losing the mode on
    // writing would turn this one back into the default.
    fixedZero.tickRotation = TickRotation::fixed(0);
    EXPECT_NE(fixedZero, AxisStyle::defaultStyle());
    EXPECT_EQ(decoded<AxisStyle>(encoded(fixedZero)), fixedZero);
    EXPECT_EQ(decoded<AxisStyle>(R"({"labelWidth":null,"labelColor":null})").labelWidth, std::nullopt);
    EXPECT_EQ(decodingErrorOf<AxisStyle>(R"({"tickTextAnchor":"center"})").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingErrorOf<AxisStyle>(R"({"tickTextAnchor":"Middle"})").kind(), DecodingError::Kind::dataCorrupted);
}

TEST(AxisSortAndWindow, JsonForms)
{
    const auto sort = decoded<AxisSort>(R"({"by":"field","order":"desc"})");
    // A sort by field is accepted without naming the field, which stays absent and is left out on
    // writing.
    EXPECT_EQ(sort, (AxisSort {AxisSortBy::field, AxisSortOrder::desc, std::nullopt, std::nullopt}));
    EXPECT_EQ(encoded(sort), R"({"by":"field","order":"desc"})");
    EXPECT_EQ(encoded(AxisSort::byField("s", AxisSortOrder::asc, AxisSortAggregate::mean)),
        R"({"by":"field","order":"asc","field":"s","aggregate":"mean"})");
    EXPECT_EQ(AxisSort::byCategory(AxisSortOrder::desc), (AxisSort {AxisSortBy::category, AxisSortOrder::desc, std::nullopt, std::nullopt}));
    EXPECT_EQ(decodingErrorOf<AxisSort>(R"({"order":"asc"})").kind(), DecodingError::Kind::keyNotFound);
    // Clamping lifts the start to 0 and keeps the count at 5; it does not shorten the window by
    // the three places cut off.
    EXPECT_EQ(AxisVisibleWindow::clamped(-3, 5), (AxisVisibleWindow {0, 5}));
    // Decoding does not clamp, so a negative start from a document survives.
    EXPECT_EQ(decoded<AxisVisibleWindow>(R"({"startIndex":-3,"count":5})"), (AxisVisibleWindow {-3, 5}));
    EXPECT_EQ(decodingErrorOf<AxisVisibleWindow>(R"({"startIndex":1})").kind(), DecodingError::Kind::keyNotFound);
}

TEST(AxisItem, ANewAxisWritesFifteenKeys)
{
    AxisItem axis("x-axis", AxisEdge::bottom, ScaleType::linear);
    EXPECT_EQ(keysOf(encodeValue(axis)),
        (std::vector<std::string> {"type", "id", "zIndex", "visible", "position", "size", "axisEdge", "scaleType", "domain", "label",
            "tickCount", "tickFormat", "grid", "style", "bandPadding"}));
    axis.positionPinned = true;
    EXPECT_EQ(keysOf(encodeValue(axis))[6], "positionPinned");
    // Clearing the pin must remove its key again, which brings the count back to fifteen.
    axis.positionPinned = false;
    EXPECT_EQ(encodeValue(axis).size(), 15u);
}

TEST(AxisItem, TheRequiredKeysAloneReadAsANewAxis)
{
    const AxisItem item = decoded<AxisItem>(
        R"({"type":"axis","id":"x-axis","position":{"type":"absolute","x":0,"y":0},"axisEdge":"bottom","scaleType":"linear","domain":{"type":"auto"},"label":null})");
    // Comparing with a constructed axis keeps the reader's defaults and the constructor's in step.
    // A default changed in one place alone fails here.
    EXPECT_EQ(item, AxisItem("x-axis", AxisEdge::bottom, ScaleType::linear));
    EXPECT_EQ(item.tickFormat, TickFormat::none());
    EXPECT_EQ(item.tickCount, TickCount::automatic(80));
    EXPECT_TRUE(encodeValue(item)["label"].is_null());
}

TEST(AxisItem, InsetIsWrittenOnlyWhenASideIsNotZero)
{
    AxisItem axis("y", AxisEdge::left, ScaleType::linear);
    // The sides are given in the order top, right, bottom, left, so the 4 is the bottom inset.
    axis.inset = EdgeInsets {0, 0, 4, 0};
    EXPECT_EQ(encodeValue(axis)["inset"].dump(), R"({"top":0,"right":0,"bottom":4,"left":0})");
    EXPECT_EQ(decoded<AxisItem>(encoded(axis)), axis);
    // Negative zero compares equal to zero, so these insets count as none and the key is left out.
    axis.inset = EdgeInsets {-0.0, 0, 0, -0.0};
    EXPECT_EQ(encodeValue(axis).count("inset"), 0u);
    EXPECT_EQ(decoded<AxisItem>(encoded(axis)).inset, EdgeInsets::zero());
}

TEST(AxisItem, RequiredKeysAndNestedErrors)
{
    // The position is what this document lacks, and an axis does not replace it with a default.
    EXPECT_EQ(decodingErrorOf<AxisItem>(
                  R"({"type":"axis","id":"x","axisEdge":"bottom","scaleType":"linear","domain":{"type":"auto"}})")
                  .kind(),
        DecodingError::Kind::keyNotFound);
    EXPECT_EQ(describe(decodingErrorOf<AxisItem>(
                  R"({"type":"axis","id":"x","position":{"type":"absolute","x":0,"y":0},"axisEdge":"middle","scaleType":"linear","domain":{"type":"auto"}})")),
        "dataCorrupted at axisEdge: Cannot initialize AxisEdge from invalid String value middle");
    // The colour has no "b". The error raised there carries the whole path from the item down,
    // through style to axisColor.
    EXPECT_EQ(pathOf(decodingErrorOf<AxisItem>(
                  R"({"type":"axis","id":"x","position":{"type":"absolute","x":0,"y":0},"axisEdge":"top","scaleType":"log","domain":{"type":"auto"},"style":{"axisColor":{"r":0,"g":0}}})")),
        "style.axisColor");
}

} // namespace
