// The canvas's geometry without any view: placement modes and the rectangle
// new items go into, drag collisions and the sheet they offer, resizing from
// a border, zoom steps, scrolling at the edge while dragging, and the curve
// of a connection.

#include "VornTrevani/Canvas/CanvasPlacement.h"
#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Canvas/CanvasSelectionRules.h"
#include "VornTrevani/Canvas/ConnectionGeometry.h"
#include "VornTrevani/Canvas/ConnectionHandles.h"
#include "VornTrevani/Canvas/DragCollision.h"
#include "VornTrevani/Canvas/EdgeScrolling.h"
#include "VornTrevani/Canvas/LiveContentPlan.h"
#include "VornTrevani/Canvas/ElementResizing.h"
#include "VornTrevani/Canvas/SelectionTool.h"
#include "VornTrevani/Canvas/ZoomSteps.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

std::string describe(const QRectF& r)
{
    // std::to_string writes six decimals, so two rectangles compare equal as text when they agree
    // to that precision, and a failure prints both in plain numbers.
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", "
        + std::to_string(r.height()) + ")";
}

} // namespace

// --- Placement modes and where new items go.

struct CopyCase {
    const char* name;
    // Each mode is checked against one and the same visible rectangle, so the expected values can
    // be read against each other.
    CopyMode mode;
    QRectF expected;
};

class CopyModes : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyModes, NameTheirPartOfTheVisibleCanvas)
{
    // Width and height differ, so a mode that mixed up the two axes would give a wrong rectangle.
    // Center takes 60 percent of each side: 1200 by 720, with the origin moved by (2000 - 1200) /
    // 2 = 400 and (1200 - 720) / 2 = 240 to (4400, 4240).
    const QRectF visible(4000, 4000, 2000, 1200);
    EXPECT_EQ(describe(copyRect(visible, GetParam().mode)), describe(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyModes,
    testing::Values(CopyCase{"Full", CopyMode::Full, {4000, 4000, 2000, 1200}},
        CopyCase{"Center", CopyMode::Center, {4400, 4240, 1200, 720}},
        CopyCase{"HalfTop", CopyMode::HalfTop, {4000, 4000, 2000, 600}},
        CopyCase{"HalfLeft", CopyMode::HalfLeft, {4000, 4000, 1000, 1200}},
        CopyCase{"HalfRight", CopyMode::HalfRight, {5000, 4000, 1000, 1200}},
        CopyCase{"HalfBottom", CopyMode::HalfBottom, {4000, 4600, 2000, 600}},
        CopyCase{"QuarterTopLeft", CopyMode::QuarterTopLeft, {4000, 4000, 1000, 600}},
        CopyCase{"QuarterTopRight", CopyMode::QuarterTopRight, {5000, 4000, 1000, 600}},
        CopyCase{"QuarterBottomLeft", CopyMode::QuarterBottomLeft, {4000, 4600, 1000, 600}},
        CopyCase{"QuarterBottomRight", CopyMode::QuarterBottomRight, {5000, 4600, 1000, 600}}),
    [](const auto& row) { return std::string(row.param.name); });

struct PlacementCase {
    const char* name;
    // No value and an empty rectangle are different inputs. Without a value the result is 1400 by
    // 900, with an empty rectangle it is the minimum of 840 by 540; both are centred on (5000,
    // 5000).
    std::optional<QRectF> visible;
    QRectF expected;
};

class NewItemPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(NewItemPlacement, IsTheMiddleOfWhatIsVisibleAtLeast840By540)
{
    EXPECT_EQ(describe(placementRect(GetParam().visible)), describe(GetParam().expected));
}

// The middle part is the Center share of 60 percent. For LargeWindow that is 1200 by 900 at (4400,
// 4300), above the minimum and used as it is. For SmallWindow it is 600 by 480 at (300, 360), so
// both sides are raised to 840 by 540 while the origin stays, and the result is no longer centred.
INSTANTIATE_TEST_SUITE_P(Cases, NewItemPlacement,
    testing::Values(PlacementCase{"NoSurface", std::nullopt, {4300, 4550, 1400, 900}},
        PlacementCase{"NothingVisible", QRectF(), {4580, 4730, 840, 540}},
        // A small window keeps the middle part's origin and grows right and down.
        PlacementCase{"SmallWindow", QRectF(100, 200, 1000, 800), {300, 360, 840, 540}},
        PlacementCase{"LargeWindow", QRectF(4000, 4000, 2000, 1500), {4400, 4300, 1200, 900}}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Drag collisions.

struct CollisionCase {
    const char* name;
    QRectF dragged;
    std::optional<CanvasEdge> draggedEdge; // none: no collision
    // Must be set in every row that has a draggedEdge, because the test dereferences it as soon as
    // a collision is found.
    std::optional<FrameCombination::Kind> sheet;
    // Tells which frame becomes frameIdA of the combination. In the rows below a union puts the
    // dragged frame first whether it is above or below, while a join puts the left frame first,
    // whichever of the two is dragged.
    bool draggedIsA = true;
};

class DragCollisions : public testing::TestWithParam<CollisionCase> {};

// T is the still frame at (1000, 1000, 600, 500); D is dragged.
TEST_P(DragCollisions, OfferTheSheetThatCombinesTheFacingFrames)
{
    const Uuid dragged = Uuid::random(), still = Uuid::random();
    // The last field of each element says whether it is a frame; both are here, so only the
    // rectangles decide the outcome.
    const auto collision
        = findDragCollision({dragged, GetParam().dragged, true}, {{still, QRectF(1000, 1000, 600, 500), true}});
    // An assertion, because the lines after the early return dereference both the collision and
    // the expected edge.
    ASSERT_EQ(collision.has_value(), GetParam().draggedEdge.has_value());
    if (!collision)
        return;
    EXPECT_EQ(collision->edge1, *GetParam().draggedEdge);
    // The colliding edges face each other: a frame dragged in from the right meets the still one
    // with its leading edge, against that one's trailing edge.
    EXPECT_EQ(collision->edge2, oppositeEdge(*GetParam().draggedEdge));
    EXPECT_EQ(collision->elementId1, dragged);
    EXPECT_EQ(collision->elementId2, still);
    const auto combination = combinationFor(*collision);
    ASSERT_TRUE(combination);
    EXPECT_EQ(combination->kind, *GetParam().sheet);
    EXPECT_EQ(combination->frameIdA, GetParam().draggedIsA ? dragged : still);
    EXPECT_EQ(combination->frameIdB, GetParam().draggedIsA ? still : dragged);
}

// The still frame covers x 1000 to 1600 and y 1000 to 1500, and the gap is measured between the
// facing edges. A dragged frame at x 1615 is 15 away and collides, at 1616 it is 16 away and does
// not. On the left, 390 + 600 = 990 leaves a gap of 10; above, 100 + 895 = 995 leaves 5.
INSTANTIATE_TEST_SUITE_P(Cases, DragCollisions,
    testing::Values(
        CollisionCase{"BelowIsAUnionWithTheDraggedFirst", {1000, 1505, 600, 400}, CanvasEdge::top,
            FrameCombination::Kind::union_, true},
        CollisionCase{"AboveIsAUnionWithTheDraggedFirst", {1000, 100, 600, 895}, CanvasEdge::bottom,
            FrameCombination::Kind::union_, true},
        CollisionCase{"TenRightIsAJoinWithTheStillFirst", {1610, 1000, 600, 500}, CanvasEdge::leading,
            FrameCombination::Kind::join, false},
        CollisionCase{"TenLeftIsAJoinWithTheDraggedFirst", {390, 1000, 600, 500}, CanvasEdge::trailing,
            FrameCombination::Kind::join, true},
        CollisionCase{"FifteenApartCollides", {1615, 1000, 600, 500}, CanvasEdge::leading,
            FrameCombination::Kind::join, false},
        CollisionCase{"SixteenApartDoesNot", {1616, 1000, 600, 500}, std::nullopt, std::nullopt},
        CollisionCase{"TwentyApartDoesNot", {1620, 1000, 600, 500}, std::nullopt, std::nullopt},
        // Side by side but far below: the extents along the edge do not overlap.
        CollisionCase{"OffsetAlongTheEdgeDoesNot", {1610, 1600, 600, 500}, std::nullopt, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DragCollision, OnlyFramesCollideAndTheFirstCandidateWins)
{
    const Uuid dragged = Uuid::random(), chart = Uuid::random(), first = Uuid::random(), second = Uuid::random();
    // Ten to the right of a frame ending at x 1600, close enough to collide. Its own right border
    // is at 2210, so the second candidate at 2220 is just as near, and only the order of the list
    // can decide between the two.
    const QRectF beside(1610, 1000, 600, 500);
    // A dragged chart collides with nothing; a chart next to the frame is no candidate.
    EXPECT_FALSE(findDragCollision({dragged, beside, false}, {{first, {1000, 1000, 600, 500}, true}}));
    EXPECT_FALSE(findDragCollision({dragged, beside, true}, {{chart, {1000, 1000, 600, 500}, false}}));
    // The chart has the same rectangle as the first frame and stands before it in the list, so it
    // has to be passed over rather than end the search.
    const auto collision = findDragCollision({dragged, beside, true},
        {{chart, {1000, 1000, 600, 500}, false}, {first, {1000, 1000, 600, 500}, true},
            {second, {2220, 1000, 600, 500}, true}});
    ASSERT_TRUE(collision);
    EXPECT_EQ(collision->elementId2, first);
    // A collision of the other kind offers no sheet.
    DragCollision other = *collision;
    // Only the type changes; edges and ids stay those of a valid pair of frames, so the refusal
    // can come from nothing but the type.
    other.collitionType = CollitionType::frameToChart;
    EXPECT_FALSE(combinationFor(other));
}

// In JSON a case is an object whose key names it. Keys that name no case are ignored, so "select"
// beside "other" still reads as select. What counts is the number of known keys: none, as in {} or
// {"pan":{}}, and two, as in select with drag, are both errors.
TEST(CanvasEnumerations, ReadExactlyOneCaseKey)
{
    EXPECT_EQ(selectionToolFromJson(Json::parse(R"({"drag":{}})")), SelectionTool::drag);
    EXPECT_EQ(selectionToolFromJson(toJson(SelectionTool::select)), SelectionTool::select);
    EXPECT_EQ(selectionToolFromJson(Json::parse(R"({"select":{},"other":{}})")), SelectionTool::select);
    EXPECT_EQ(collitionTypeFromJson(toJson(CollitionType::frameToChart)), CollitionType::frameToChart);
    for (const char* bad : {R"({"select":{},"drag":{}})", R"({})", R"({"pan":{}})"}) {
        // Caught by hand instead of with EXPECT_THROW, because the message and the kind are
        // checked as well.
        try {
            (void)selectionToolFromJson(Json::parse(bad));
            // Reached only when the payload was accepted, which would otherwise pass unnoticed.
            ADD_FAILURE() << bad << " was read";
        } catch (const DecodingError& error) {
            EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.") << bad;
            EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
        }
    }
    EXPECT_THROW((void)collitionTypeFromJson(Json::parse(R"({"frameToFrame":{},"frameToChart":{}})")), DecodingError);
    // An array is refused with the same exception type even though it contains the name of a case.
    EXPECT_THROW((void)selectionToolFromJson(Json::parse(R"(["select"])")), DecodingError);
}

// --- Resizing from a border.

struct ResizeCase {
    const char* name;
    QRectF start;
    ResizableEdge edge;
    // When set, the border opposite the grabbed one moves by the same amount the other way, so the
    // centre stays where it is.
    bool symmetric;
    // How far the pointer moved, not how much the size changes: 100 to the right widens at the
    // trailing border but narrows at the leading one.
    QPointF delta;
    QRectF expected;
};

class BorderResizing : public testing::TestWithParam<ResizeCase> {};

// The limit of 500 applies to the sides being resized, and the border that is not grabbed stays in
// place when it takes effect.
TEST_P(BorderResizing, MovesTheGrabbedSidesAndKeepsAtLeast500)
{
    const auto result = resizedFrame(GetParam().start, GetParam().edge, GetParam().symmetric, GetParam().delta);
    ASSERT_TRUE(result);
    EXPECT_EQ(describe(*result), describe(GetParam().expected));
}

// LeadingStopsAt500 would leave 800 - 400 = 400, so the width becomes 500 and x is counted back
// from the fixed right border: 1800 - 500 = 1300. Top ignores the 70 sideways and keeps the bottom
// at 1600, so y is 1600 - 500 = 1100. SymmetricBottom loses 100 at both ends, which leaves 400;
// raised to 500 around the centre at 1300, it starts at 1050.
INSTANTIATE_TEST_SUITE_P(Cases, BorderResizing,
    testing::Values(
        ResizeCase{"Trailing", {1000, 1000, 800, 600}, ResizableEdge::trailing, false, {100, 0}, {1000, 1000, 900, 600}},
        ResizeCase{"Leading", {1000, 1000, 800, 600}, ResizableEdge::leading, false, {100, 0}, {1100, 1000, 700, 600}},
        ResizeCase{"LeadingStopsAt500", {1000, 1000, 800, 600}, ResizableEdge::leading, false, {400, 0},
            {1300, 1000, 500, 600}},
        ResizeCase{"TopLeadingCorner", {1000, 1000, 800, 600}, ResizableEdge::topLeading, false, {-50, -50},
            {950, 950, 850, 650}},
        ResizeCase{"BottomTrailingCorner", {1000, 1000, 800, 600}, ResizableEdge::bottomTrailing, false, {30, 40},
            {1000, 1000, 830, 640}},
        ResizeCase{"Top", {1000, 1000, 800, 600}, ResizableEdge::top, false, {70, 200}, {1000, 1100, 800, 500}},
        ResizeCase{"SymmetricTrailing", {1000, 1000, 800, 600}, ResizableEdge::trailing, true, {50, 0},
            {950, 1000, 900, 600}},
        ResizeCase{"SymmetricBottom", {1000, 1000, 800, 600}, ResizableEdge::bottom, true, {0, -100},
            {1000, 1050, 800, 500}},
        // A narrow element snaps to 500 wide on a side border before the pointer moves...
        ResizeCase{"NarrowOnASide", {1000, 1000, 300, 600}, ResizableEdge::leading, false, {0, 0},
            {800, 1000, 500, 600}},
        // ...but keeps its width when only its height is resized.
        ResizeCase{"NarrowOnTheBottom", {1000, 1000, 300, 600}, ResizableEdge::bottom, false, {0, 0},
            {1000, 1000, 300, 600}},
        ResizeCase{"BackToTheStart", {1000, 1000, 800, 600}, ResizableEdge::topTrailing, false, {0, 0},
            {1000, 1000, 800, 600}}),
    [](const auto& row) { return std::string(row.param.name); });

// A result without a value means that no usable rectangle came out, so a caller has to check
// before applying it.
TEST(BorderResizing, RefusesRectanglesThatCannotBeShown)
{
    EXPECT_FALSE(resizedFrame({1000, 1000, 800, 600}, ResizableEdge::trailing, false, {qInf(), 0}));
    EXPECT_FALSE(resizedFrame({1000, 1000, 800, 600}, ResizableEdge::bottom, true, {0, qQNaN()}));
    // Only the height is resized here, so the limit of 500 does not lift the width and it stays 0.
    EXPECT_FALSE(resizedFrame({1000, 1000, 0, 600}, ResizableEdge::bottom, false, {0, 10}));
}

// --- Zoom steps.

struct ZoomCase {
    // In percent, and not necessarily a preset itself: 110 lies between 100 and 125, and zooming
    // goes to either of them.
    int level;
    // No value means that there is no preset further in that direction.
    std::optional<int> in;
    std::optional<int> out;
};

class ZoomStepping : public testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomStepping, LandsOnTheNeighbouringPreset)
{
    EXPECT_EQ(zoomInLevel(GetParam().level), GetParam().in) << GetParam().level;
    EXPECT_EQ(zoomOutLevel(GetParam().level), GetParam().out) << GetParam().level;
}

// 25 is the lowest preset and 400 the highest. A level outside that range can only come back: 10
// zooms in to 25 and 500 zooms out to 400. The level is also the test's name, and gtest needs
// those to be unique, so each level may appear once.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomStepping,
    testing::Values(ZoomCase{100, 125, 75}, ZoomCase{110, 125, 100}, ZoomCase{30, 50, 25}, ZoomCase{60, 75, 50},
        ZoomCase{300, 400, 200}, ZoomCase{400, std::nullopt, 300}, ZoomCase{25, 50, std::nullopt},
        ZoomCase{10, 25, std::nullopt}, ZoomCase{500, std::nullopt, 400}),
    [](const auto& row) { return "Level" + std::to_string(row.param.level); });

// --- Scrolling at the edge while dragging.

TEST(EdgeScrolling, StepsFastestOnTheEdgeAndStaysOnTheSurface)
{
    // The step falls in a straight line from 30 on the edge to 5 at a distance of 30: step = 30 -
    // distance / 30 * 25. Halfway, at 15, that is 30 - 12.5 = 17.5.
    EXPECT_DOUBLE_EQ(edgeScrollStep(0), 30);
    EXPECT_DOUBLE_EQ(edgeScrollStep(15), 17.5);
    EXPECT_DOUBLE_EQ(edgeScrollStep(30), 5);
    const QRectF visible(1000, 1000, 800, 600);
    const QSizeF surface(10000, 10000);
    // The pointer's height of 1300 is the middle of 1000 to 1600, too far from the top and bottom
    // to scroll, so only x moves: 1000 - 30 = 970.
    EXPECT_EQ(edgeScrolledOrigin({1000, 1300}, visible, surface), QPointF(970, 1000));
    EXPECT_EQ(edgeScrolledOrigin({1015, 1300}, visible, surface), QPointF(982.5, 1000));
    // At exactly 30 from the edge nothing scrolls, although edgeScrollStep(30) still gives 5: the
    // zone ends just before that distance.
    EXPECT_EQ(edgeScrolledOrigin({1030, 1300}, visible, surface), QPointF(1000, 1000));
    // Both axes scroll independently. The pointer is 10 from the right border at 1800 and 5 from
    // the bottom one at 1600, so x moves by about 21.67 and y by about 25.83.
    EXPECT_EQ(edgeScrolledOrigin({1790, 1595}, visible, surface), QPointF(1000 + 30 - 10.0 / 30 * 25, 1000 + 30 - 5.0 / 30 * 25));
    // Beyond the edge the step falls back to 5.
    EXPECT_EQ(edgeScrolledOrigin({900, 1300}, visible, surface), QPointF(995, 1000));
    // Never below 0, never past the surface.
    EXPECT_EQ(edgeScrolledOrigin({5, 5}, QRectF(10, 10, 800, 600), surface), QPointF(0, 0));
    // The furthest origin is the surface less the visible size: 10000 - 800 = 9200 and 10000 - 600
    // = 9400. The pointer is 5 past the border and the origin still moves by 10, so the fallback
    // step of 5 does not yet apply this close to it.
    EXPECT_EQ(edgeScrolledOrigin({9995, 9995}, QRectF(9190, 9390, 800, 600), surface), QPointF(9200, 9400));
}

// --- The curve of a connection.

struct FacingCase {
    const char* name;
    QPointF direction; // from the source's centre to the target's
    CanvasEdge edge;
};

class FacingEdges : public testing::TestWithParam<FacingCase> {};

TEST_P(FacingEdges, FollowTheAngleBetweenTheCentres)
{
    // y grows downwards, as usual in Qt, so a direction of (0, 500) points at a target below and
    // gives the bottom edge.
    const QPointF from(1000, 1000);
    EXPECT_EQ(facingEdge(from, from + GetParam().direction), GetParam().edge);
}

// The diagonals are the boundaries: each belongs to the edge clockwise of it.
INSTANTIATE_TEST_SUITE_P(Cases, FacingEdges,
    testing::Values(FacingCase{"Right", {500, 0}, CanvasEdge::trailing},
        FacingCase{"DownRightDiagonalIsBottom", {500, 500}, CanvasEdge::bottom},
        FacingCase{"UpRightDiagonalIsTrailing", {500, -500}, CanvasEdge::trailing},
        FacingCase{"Down", {0, 500}, CanvasEdge::bottom},
        FacingCase{"DownLeftDiagonalIsLeading", {-500, 500}, CanvasEdge::leading},
        FacingCase{"Up", {0, -500}, CanvasEdge::top},
        FacingCase{"UpLeftDiagonalIsTop", {-500, -500}, CanvasEdge::top},
        FacingCase{"Left", {-500, 0}, CanvasEdge::leading}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ConnectionCurve, LeavesAndEntersFiveOffTheFacingEdgesBendingOut80)
{
    // The centres are (1200, 1150) and (2200, 1250), so the way is mostly to the right and the
    // curve runs from trailing to leading. It starts in the middle of the source's right side, 5
    // out: 1400 + 5 = 1405. The first control point is 80 further out at 1485. The target mirrors
    // this: 2000 - 5 = 1995, then 1995 - 80 = 1915.
    const ConnectionCurve curve = connectionCurve({1000, 1000, 400, 300}, {2000, 1100, 400, 300});
    EXPECT_EQ(curve.sourceEdge, CanvasEdge::trailing);
    EXPECT_EQ(curve.targetEdge, CanvasEdge::leading);
    EXPECT_EQ(curve.start, QPointF(1405, 1150));
    EXPECT_EQ(curve.control1, QPointF(1485, 1150));
    EXPECT_EQ(curve.end, QPointF(1995, 1250));
    EXPECT_EQ(curve.control2, QPointF(1915, 1250));
    const auto below = connectionCurve({1000, 1000, 400, 300}, {1000, 2000, 400, 300});
    EXPECT_EQ(below.sourceEdge, CanvasEdge::bottom);
    EXPECT_EQ(below.start, QPointF(1200, 1305));
    EXPECT_EQ(below.end, QPointF(1200, 1995));
    EXPECT_EQ(below.control2, QPointF(1200, 1915));
    // The tip is the given point. The arms reach 6 away from the element and 4 to each side, so at
    // a leading edge the chevron points right, into the element, and at a bottom edge it points
    // up.
    EXPECT_EQ(chevron(CanvasEdge::leading, {100, 100}), (std::array<QPointF, 3>{{{94, 96}, {100, 100}, {94, 104}}}));
    EXPECT_EQ(chevron(CanvasEdge::bottom, {100, 100}), (std::array<QPointF, 3>{{{96, 106}, {100, 100}, {104, 106}}}));
}

// --- Selecting with clicks and the band.

struct HandleCase {
    QPointF point;
    // No value means that the point catches no handle.
    std::optional<CanvasEdge> expected;
};

class ConnectionHandleCatch : public ::testing::TestWithParam<HandleCase> {};

TEST_P(ConnectionHandleCatch, FindsTheHandleNearItsBarOutsideTheElement)
{
    const QRectF element(1000, 1000, 800, 600);
    EXPECT_EQ(connectionHandleAt(element, GetParam().point), GetParam().expected);
}

// The top bar covers x 1380 to 1420 and y 988 to 996. A point 40 beside it and 3 above, (1460,
// 985), still catches it, while 180 beside it or 28 above it does not. (1400, 1003) is only 7
// below the bar, but it lies inside the element, and that rules it out.
INSTANTIATE_TEST_SUITE_P(ConnectionHandles, ConnectionHandleCatch,
    ::testing::Values(HandleCase{{1400, 992}, CanvasEdge::top}, HandleCase{{1460, 985}, CanvasEdge::top},
        HandleCase{{1400, 1608}, CanvasEdge::bottom}, HandleCase{{992, 1300}, CanvasEdge::leading},
        HandleCase{{1808, 1250}, CanvasEdge::trailing}, HandleCase{{1400, 1003}, std::nullopt},
        HandleCase{{1600, 992}, std::nullopt}, HandleCase{{1400, 960}, std::nullopt}));

TEST(ConnectionHandles, BarsAre40By8FourPointsOffEachSide)
{
    const QRectF element(1000, 1000, 800, 600);
    // Centred on the side: 1400 - 20 = 1380. The bar lies wholly outside, so y is the top less the
    // gap and the bar's thickness: 1000 - 4 - 8 = 988. Below the element only the gap counts: 1600
    // + 4 = 1604.
    EXPECT_EQ(connectionHandleRect(element, CanvasEdge::top), QRectF(1380, 988, 40, 8));
    EXPECT_EQ(connectionHandleRect(element, CanvasEdge::bottom), QRectF(1380, 1604, 40, 8));
    EXPECT_EQ(connectionHandleRect(element, CanvasEdge::leading), QRectF(988, 1280, 8, 40));
    EXPECT_EQ(connectionHandleRect(element, CanvasEdge::trailing), QRectF(1804, 1280, 8, 40));
}

TEST(CanvasSelection, ClicksSelectAloneToggleWithShiftAndKeepAGroupForADrag)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    EXPECT_EQ(selectionAfterClick({}, a, false), std::set<Uuid>{a});
    EXPECT_EQ(selectionAfterClick({b}, a, false), std::set<Uuid>{a});
    // No value means "leave the selection alone", which is not the same as an empty set.
    // Collapsing the selection to one item here would lose the group just as a drag of it begins.
    EXPECT_EQ(selectionAfterClick({a, b}, a, false), std::nullopt) << "a click on one of several keeps them all";
    EXPECT_EQ(selectionAfterClick({a, b}, c, true), (std::set<Uuid>{a, b, c}));
    EXPECT_EQ(selectionAfterClick({a, b}, a, true), std::set<Uuid>{b});
    // An empty set is a real result: Shift on the only selected item clears the selection.
    EXPECT_EQ(selectionAfterClick({a}, a, true), std::set<Uuid>{});
}

TEST(CanvasSelection, ArrowKeysStepThroughTheVisibleItemsAndWrap)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), gone = Uuid::random();
    const std::vector<Uuid> visible{a, b, c};
    struct Case {
        std::set<Uuid> selected;
        // forward stands for the Right key and its absence for Left; extending stands for Shift.
        bool forward, extending;
        Uuid target;
        std::set<Uuid> selection;
    };
    const Case cases[] = {
        {{a}, true, false, b, {b}},
        {{c}, true, false, a, {a}},   // after the last comes the first
        {{a}, false, false, c, {c}},  // before the first comes the last
        {{a}, true, true, b, {a, b}}, // Shift adds
        {{}, true, false, c, {c}},    // nothing selected: Right takes the last
        {{}, false, false, a, {a}},   // and Left the first
    };
    for (const Case& test : cases) {
        const auto result = neighbourSelection(visible, test.selected, test.forward, test.extending);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->target, test.target);
        EXPECT_EQ(result->selection, test.selection);
    }
    // Anchors in the set's own order: the last for Right, the first for Left.
    const std::set<Uuid> two{a, c};
    // The ids are random, so either a or c may come first in the set. The expected neighbours are
    // worked out from the actual order, otherwise the test would fail on some runs.
    const Uuid last = *two.rbegin(), first = *two.begin();
    // The neighbours in the visible order a, b, c, with wrapping, and only for the two ids in the
    // set: after c comes a, and before a comes c.
    const auto after = [&](const Uuid& id) { return id == a ? b : a; };
    const auto before = [&](const Uuid& id) { return id == a ? c : b; };
    EXPECT_EQ(neighbourSelection(visible, two, true, false)->target, after(last));
    EXPECT_EQ(neighbourSelection(visible, two, false, false)->target, before(first));
    EXPECT_FALSE(neighbourSelection(visible, {gone}, true, false)) << "an anchor that is not visible";
    // With nothing visible there is no item to step to, so there is no result even though an empty
    // selection is otherwise accepted.
    EXPECT_FALSE(neighbourSelection({}, {}, true, false));
}

TEST(CanvasSelection, TheBandSelectsWhatItTouchesInAnyDirection)
{
    // "before" is the earlier selection and not one of the elements, so it can only be in a result
    // because it was kept.
    const Uuid a = Uuid::random(), b = Uuid::random(), before = Uuid::random();
    const std::vector<SelectableElement> elements{{a, {1000, 1000, 400, 300}}, {b, {2000, 1000, 400, 300}}};
    // Dragged up and left from below the first element's bottom right corner.
    EXPECT_EQ(selectionInBand(elements, {1500, 1500}, {1390, 1290}, false, {before}), std::set<Uuid>{a});
    // Without extending, the band replaces the earlier selection, so "before" is gone from the
    // result; the next call extends and keeps it.
    EXPECT_EQ(selectionInBand(elements, {900, 900}, {2100, 1100}, false, {before}), (std::set<Uuid>{a, b}));
    EXPECT_EQ(selectionInBand(elements, {1500, 1500}, {1390, 1290}, true, {before}), (std::set<Uuid>{a, before}));
    // This band covers x 1500 to 1900, the gap between the elements, which end at 1400 and begin
    // at 2000. The result is an empty set, so the earlier selection is cleared.
    EXPECT_EQ(selectionInBand(elements, {1500, 900}, {1900, 1500}, false, {before}), std::set<Uuid>{});
}

// --- Which cards show live content.

TEST(LiveContent, NearCardsGoLiveNearestFirstAFewPerTurnAndFarOnesDrop)
{
    // The visible part ends at x 2000. Half its width further, at 2500, is the limit for making a
    // live card; a whole width further, at 3000, is the limit for keeping one. Between the two a
    // card stays as it is, so scrolling back and forth a little does not make and drop it over and
    // over.
    const QRectF visible(1000, 1000, 1000, 500);
    const Uuid middle = Uuid::random(), edge = Uuid::random(), near = Uuid::random(), far = Uuid::random(),
               keptFar = Uuid::random(), droppedFar = Uuid::random(), empty = Uuid::random();
    const std::vector<LiveContentCandidate> candidates{
        {edge, QRectF(1900, 1400, 400, 300)},       // overlaps the visible corner
        {near, QRectF(2200, 1000, 200, 200)},       // off screen, within half a width
        {far, QRectF(2600, 1000, 200, 200)},        // beyond half a width: not made
        {middle, QRectF(1400, 1200, 200, 100)},     // centred
        {keptFar, QRectF(2700, 1000, 200, 200)},    // live, still within a whole width
        {droppedFar, QRectF(3100, 1000, 200, 200)}, // live, beyond a whole width
        {empty, QRectF(1500, 1200, 0, 0)},          // no size: never live
    };
    // The arguments after the candidates are the ids already live, the visible part, and how many
    // cards may be made in one turn.
    const LiveContentPlan first = planLiveContent(candidates, {keptFar, droppedFar}, visible, 2);
    // Ordered by distance, not by place in the list, where edge comes first. Three cards qualify
    // and two fit into the turn, so near has to wait and morePending is set.
    EXPECT_EQ(first.toMake, (std::vector<Uuid>{middle, edge}));
    EXPECT_TRUE(first.morePending);
    EXPECT_EQ(first.toDrop, std::vector<Uuid>{droppedFar});

    // The next turn counts the cards just made as live. Only near is left to make; far does not
    // count as pending, because it is out of reach.
    const LiveContentPlan second = planLiveContent(candidates, {middle, edge, keptFar}, visible, 2);
    EXPECT_EQ(second.toMake, std::vector<Uuid>{near});
    EXPECT_FALSE(second.morePending);
    EXPECT_TRUE(second.toDrop.empty());

    // A card that lost its size, and a canvas not laid out yet.
    const LiveContentPlan shrunk = planLiveContent({{middle, QRectF(1400, 1200, 0, 0)}}, {middle}, visible, 2);
    EXPECT_EQ(shrunk.toDrop, std::vector<Uuid>{middle});
    // An empty visible rectangle makes nothing live, even though several candidates have a size.
    const LiveContentPlan unlaid = planLiveContent(candidates, {}, QRectF(), 2);
    EXPECT_TRUE(unlaid.toMake.empty());
}
