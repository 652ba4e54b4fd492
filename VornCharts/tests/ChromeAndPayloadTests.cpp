// The selection chrome's geometry and gestures, the range menu's texts, the
// inline editor's set-up, the payload stores and the data conversions.

#include "VornCharts/ChartData.h"
#include "ChartSpec/Codec/JsonCodec.h"
#include "VornCharts/ChartPayloadStores.h"
#include "VornCharts/InlineTextConfig.h"
#include "VornCharts/RangeMenuTexts.h"
#include "VornCharts/SelectionOverlayModel.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QRegularExpression>

#include <cmath>

namespace vorn::charts::testing {
namespace {

using E = SelectionEdge;
using Z = SelectionHitZone;
// Only the four sides are listed. A corner needs no entry of its own: it is offered when both
// sides that meet there are in the set.
const SelectionEdges allSides {E::left, E::right, E::top, E::bottom};

TEST(SelectionHitZones, FollowTheRulesInTheirOrder)
{
    const QRectF rect(0, 0, 100, 50);
    // The 6 passed below is the grab distance. (3, 2) lies within 6 of both the left and the top
    // side, so it is the corner; with only left and right allowed the same point falls back to the
    // left side. (50, -4) lies outside the item, so once the top side is not allowed it is nothing
    // at all, not a move.
    const struct {
        QPointF point;
        SelectionEdges allowed;
        Z zone;
    } cases[] = {
        {{3, 2}, allSides, Z::resize(E::topLeft)},
        {{50, -4}, allSides, Z::resize(E::top)},
        {{-5, 25}, allSides, Z::resize(E::left)},
        {{50, 25}, allSides, Z::move()},
        {{120, 25}, allSides, Z::none()},
        {{3, 2}, {E::left, E::right}, Z::resize(E::left)},
        {{50, -4}, {E::left, E::right}, Z::none()},
        {{50, 25}, {}, Z::move()},
        {{-5, 25}, {}, Z::none()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resizeZone(c.point, rect, 6, c.allowed), c.zone) << c.point.x() << "," << c.point.y();
    // Grab strips of 6 on both sides would leave only 4 of these 16 pixels for moving. On so
    // narrow an item a point inside moves it, even 2 pixels from the side, and the side is grabbed
    // from outside.
    const QRectF narrow(0, 0, 16, 100);
    EXPECT_EQ(resizeZone({2, 50}, narrow, 6, allSides), Z::move());
    EXPECT_EQ(resizeZone({-2, 50}, narrow, 6, allSides), Z::resize(E::left));
    // Rotation is taken only outside a corner and only near it: 10 pixels out each way (about 14
    // from the corner) turns, 13 each way (about 18) does not, and a point inside the item never
    // does.
    EXPECT_EQ(rotateZone({-10, -10}, rect), Z::rotate(E::topLeft));
    EXPECT_EQ(rotateZone({-13, -13}, rect), Z::none());
    EXPECT_EQ(rotateZone({5, 5}, rect), Z::none());
    const auto handles = visibleHandles(rect, {E::top, E::left});
    // An assertion rather than an expectation, because the lines below index the list. The two
    // sides yield three handles, with their shared corner first.
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles[0].first, E::topLeft);
    EXPECT_EQ(handles[1].first, E::top);
    EXPECT_EQ(handles[2].first, E::left);
}

// GoogleTest builds a new fixture for each test, so no drag or muting carries over between tests.
// Within one test the model keeps its state, which is why the tests call configure again to start
// from known bounds.
struct Overlay : ::testing::Test {
    SelectionOverlayModel model;
    void configure(QRectF bounds, SelectionEdges edges = allSides, bool rotatable = false, bool resizable = true)
    {
        SelectionOverlayConfiguration config;
        // updateItemFrame matches frames against this id: a frame sent for another item must leave
        // the model alone.
        config.itemId = QStringLiteral("item");
        config.bounds = bounds;
        config.resizable = resizable;
        config.resizeEdges = edges;
        config.rotatable = rotatable;
        model.setConfiguration(config);
    }
};

TEST_F(Overlay, ResizeDragsMoveOnlyWhatTheirHandleControls)
{
    configure({100, 100, 200, 100});
    // The middle of the right side: x is 100 + 200, y is halfway down. The move of 2 pixels that
    // follows is too small to start a drag, so neither the drag nor the release reports anything.
    model.press({300, 150});
    EXPECT_FALSE(model.drag({302, 150}, {})) << "under the threshold";
    EXPECT_FALSE(model.release());
    EXPECT_EQ(model.configuration()->bounds, QRectF(100, 100, 200, 100));

    model.press({300, 150});
    // The pointer moves by (10, 20), but the right handle controls the width alone: 200 becomes
    // 210 and the 20 pixels down are dropped.
    model.drag({310, 170}, {});
    EXPECT_EQ(model.configuration()->bounds, QRectF(100, 100, 210, 100)) << "y and height stay";
    const auto final = model.release();
    ASSERT_TRUE(final);
    EXPECT_TRUE(final->isFinal);

    configure({100, 100, 200, 100});
    model.press({300, 150});
    // With command held the opposite side mirrors the move, so the centre stays at x = 200: the
    // right side goes out by 10, the left side goes from 100 to 90, and the width grows by 20.
    model.drag({310, 150}, {.command = true});
    EXPECT_EQ(model.configuration()->bounds, QRectF(90, 100, 220, 100));
    (void)model.release();

    configure({100, 100, 200, 100});
    model.press({100, 150});
    // The left side is pulled 400 pixels to the right across an item 200 wide. The width would
    // become -200; it stops at 1 instead of turning the item inside out.
    model.drag({500, 150}, {});
    EXPECT_DOUBLE_EQ(model.configuration()->bounds.width(), 1) << "stops at the minimum size";
}

TEST_F(Overlay, KeepingTheAspectRatioHoldsTwoToOneAndStaysFiniteForAFlatItem)
{
    configure({0, 0, 200, 100});
    model.press({200, 100});
    // Dragged freely, the corner would give 260 by 110, a ratio of about 2.36. With shift the
    // starting ratio of 200 to 100 is kept.
    model.drag({260, 110}, {.shift = true});
    const QRectF r = model.configuration()->bounds;
    EXPECT_DOUBLE_EQ(r.width() / r.height(), 2.0);
    (void)model.release();

    // With a height of 0 the ratio of width to height has no finite value. The test asks only that
    // no infinity or NaN reaches the reported bounds, not which bounds come out.
    configure({50, 50, 200, 0});
    model.press({250, 50});
    const auto report = model.drag({280, 90}, {.shift = true});
    ASSERT_TRUE(report);
    EXPECT_TRUE(std::isfinite(report->bounds.x()) && std::isfinite(report->bounds.y()) && std::isfinite(report->bounds.width())
        && std::isfinite(report->bounds.height()));
}

TEST_F(Overlay, RotationSnapsWithShiftAndReportsOnlyWhenItTurned)
{
    configure({0, 0, 100, 100}, {}, true);
    const QPointF centre(50, 50);
    auto pointAt = [&](double degrees) {
        const double radians = degrees * M_PI / 180;
        return QPointF(centre.x() + 80 * std::cos(radians), centre.y() + 80 * std::sin(radians));
    };
    // The angle of the press point (-10, -10) as seen from the centre (50, 50), which is -135
    // degrees. Each case adds its turn to it.
    const double start = std::atan2(-60.0, -60.0) * 180 / M_PI; // beyond the top-left corner
    // With shift the turn snaps to steps of 15 degrees: 7 goes back to 0, while 7.5 and 8 go up to
    // 15. Without shift the angle is kept but brought into the range from 0 to 360, so -10 reads
    // 350. A drag that snaps back to 0 still reports.
    const struct {
        double turn;
        bool shift;
        double degrees;
    } cases[] = {{7, true, 0}, {8, true, 15}, {7.5, true, 15}, {-10, false, 350}};
    for (const auto& c : cases) {
        configure({0, 0, 100, 100}, {}, true);
        model.press({-10, -10});
        const QPointF from(-10, -10);
        // The pointer stays on the circle it was pressed on (radius about 84.85), so that only its
        // angle changes.
        const double radius = std::hypot(from.x() - 50, from.y() - 50);
        const double radians = (start + c.turn) * M_PI / 180;
        const auto report = model.drag({50 + radius * std::cos(radians), 50 + radius * std::sin(radians)}, {.shift = c.shift});
        ASSERT_TRUE(report);
        // The angle has been through sine, cosine and back, so it is compared within a tolerance.
        EXPECT_NEAR(report->degrees, c.degrees, 1e-6) << c.turn;
        (void)model.release();
    }
    (void)pointAt;
    // A press on a rotation corner released without a drag has turned nothing, so there is no
    // report to send.
    configure({0, 0, 100, 100}, {}, true);
    model.press({-10, -10});
    EXPECT_FALSE(model.release());
    configure({0, 0, 100, 100}, {}, false);
    EXPECT_EQ(model.hitZone({-10, -10}), Z::none());
}

TEST_F(Overlay, PagesFrameIsTakenExceptWhatTheDragControlsAndMutingStopsTheMouse)
{
    configure({100, 100, 200, 100});
    model.updateItemFrame(QStringLiteral("other"), QRectF(0, 0, 1, 1), 0);
    EXPECT_EQ(model.configuration()->bounds, QRectF(100, 100, 200, 100));
    model.press({200, 100});
    model.drag({200, 80}, {});
    // The frame arrives in the middle of a drag of the top side, which has moved y from 100 to 80
    // and the height to 120. Those two stay with the drag, while x and width, which the top handle
    // does not control, are taken from the page: 5 and 7.
    model.updateItemFrame(QStringLiteral("item"), QRectF(5, 6, 7, 8), 0);
    EXPECT_EQ(model.configuration()->bounds, QRectF(5, 80, 7, 120));
    (void)model.release();

    // Hit-testing calls the middle of an item a move, yet the overlay leaves the mouse there to
    // the page. Only the zone at the allowed right side is taken, here 1 pixel inside it.
    configure({100, 100, 200, 100}, {E::right});
    EXPECT_FALSE(model.takesMouseAt({200, 150})) << "the middle goes to the page";
    EXPECT_TRUE(model.takesMouseAt({299, 150}));
    model.setMuted(true);
    EXPECT_FALSE(model.takesMouseAt({299, 150}));
    EXPECT_TRUE(model.handlesToPaint().empty());
    // An item that is not resizable still follows the drag with live reports, but its release
    // yields no final one, so a caller cannot count on a final report after every drag.
    configure({100, 100, 200, 100}, allSides, false, false);
    model.setMuted(false);
    model.press({300, 150});
    EXPECT_TRUE(model.drag({320, 150}, {})) << "live bounds";
    EXPECT_FALSE(model.release()) << "no final report when not resizable";
}

// The overlay's mask is exactly where it takes the mouse: every pixel it
// holds is a handle's or a rotation corner's, and every one it leaves goes to
// the page (a pixel on a zone's very border may go either way). A small
// text's middle is the page's, so dragging it moves it there.
TEST_F(Overlay, TheMaskIsWhereTheOverlayTakesTheMouseAndNothingMore)
{
    struct Case {
        const char* name;
        QRectF bounds;
        SelectionEdges edges;
        bool rotatable;
        double rotation;
    };
    const Case cases[] = {
        {"a small text", {400, 200, 110, 16}, {}, true, 0},
        {"a turned text", {400, 200, 110, 16}, {}, true, 30},
        {"a rectangle", {100, 100, 200, 100}, allSides, false, 0},
        {"a thin rectangle", {100, 100, 200, 12}, allSides, false, 0},
        {"a turned picture", {100, 100, 160, 90}, allSides, true, 45},
        {"a gradient bar", {100, 100, 120, 12}, {E::right, E::bottom}, false, 0},
    };
    for (const Case& c : cases) {
        configure(c.bounds, c.edges, c.rotatable);
        // The fixture's configure has no rotation argument, so the configuration is copied back,
        // given its angle and set again.
        SelectionOverlayConfiguration config = *model.configuration();
        config.rotation = c.rotation;
        model.setConfiguration(config);
        const QRegion mask = model.mouseRegion();
        // The margin must hold the turned shapes and the zones around them. The picture of 160 by
        // 90 at 45 degrees reaches about 88 pixels above its centre, and the area reaches 105.
        const QRect area = c.bounds.toAlignedRect().adjusted(-60, -60, 60, 60);
        // The mask holds whole pixels while takesMouseAt tests a point, so each pixel is asked
        // about at its centre.
        const auto takes = [&](int x, int y) { return model.takesMouseAt(QPointF(x + 0.5, y + 0.5)); };
        // A pixel counts as border when any pixel up to 2 away gets a different answer; a
        // disagreement there is tolerated.
        const auto onBorder = [&](int x, int y) {
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (takes(x + dx, y + dy) != takes(x, y))
                        return true;
            return false;
        };
        int mismatches = 0;
        // The ends are included because QRect's bottom() and right() name the last row and column
        // inside the rectangle.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (mask.contains(QPoint(x, y)) != takes(x, y) && !onBorder(x, y))
                    ++mismatches;
        EXPECT_EQ(mismatches, 0) << c.name;
        EXPECT_FALSE(mask.contains(c.bounds.center().toPoint())) << c.name << ": its middle is the page's";
    }
    configure({400, 200, 110, 16}, {}, true);
    // The top right corner is at (510, 200); the point lies 8 pixels beyond it each way.
    EXPECT_TRUE(model.mouseRegion().contains(QPoint(510 + 8, 200 - 8))) << "outside a corner it turns";
    model.setMuted(true);
    EXPECT_TRUE(model.mouseRegion().isEmpty()) << "muted, it takes nothing";
}

TEST(RangeMenu, CopiesTextJsonAndCsv)
{
    chart::RangeEvent range {"r", chart::InteractionPhase::commit, 3.0, 7.25, 12, 0, 10, 0, 20};
    const chart::InteractionEvent event {range};
    // Whole numbers lose their decimals in the summary and the CSV: 3.0 is written as 3.
    EXPECT_EQ(rangeSummaryText(event), QStringLiteral("X range: 3\u20267.25\nRows: 12"));
    EXPECT_EQ(rangeCsvText(event), QStringLiteral("x0,x1,count\n3,7.25,12"));
    range.x0 = 1234.5678;
    range.x1 = 1700000000000;
    EXPECT_EQ(rangeSummaryText({range}), QStringLiteral("X range: 1234.5678\u20261700000000000\nRows: 12"))
        << "a numeric axis keeps its numbers";
    // Milliseconds since the epoch, exactly one day apart (86400000). They are shown as dates only
    // because xIsTemporal is set; the case before shows the same start value as a plain number.
    range.x0 = 1700000000000;
    range.x1 = 1700086400000;
    EXPECT_EQ(rangeSummaryText({range}, {.xIsTemporal = true}), QStringLiteral("X range: 2023-11-14\u20262023-11-15\nRows: 12"));
    // A missing bound leaves its CSV cell empty but keeps the comma, so the later columns stay in
    // place.
    range.x0.reset();
    EXPECT_TRUE(rangeCsvText({range}).startsWith(QStringLiteral("x0,x1,count\n,")));
    const QString json = rangeJsonText({range});
    QStringList keys;
    // Collects the text between the first two quotes of each key line, which relies on the JSON
    // being indented with one key to a line. The list shows that the keys come out sorted and that
    // a missing x0 is left out rather than written as null.
    for (const QString& line : json.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String(" : ")))
            keys.append(line.trimmed().section(QLatin1Char('"'), 1, 1));
    }
    EXPECT_EQ(keys, (QStringList {"count", "interactionId", "phase", "pixelMaxX", "pixelMaxY", "pixelMinX", "pixelMinY", "type", "x1"}));
    // The hover has no row: the CSV leaves that cell empty and the summary shows a dash. Cursor
    // positions keep a decimal here (104.0), unlike the range's bounds.
    chart::PointHoverEvent hover {"h", chart::HoverPhase::move, std::nullopt, 104, 3.5};
    EXPECT_EQ(rangeCsvText({hover}), QStringLiteral("rowIndex,cursorPixelX,cursorPixelY\n,104.0,3.5"));
    EXPECT_EQ(rangeSummaryText({hover}), QStringLiteral("Hover row: \u2014"));
}

TEST(InlineText, ColoursAndFontsReadLikeThePagesCss)
{
    const QColor label(1, 2, 3);
    // Cases that expect `label` are texts the parser must turn down, falling back to the colour it
    // was given. A part of rgb() that is not a number is skipped, so (10, x, 20, 30) still yields
    // three values, while two values are too few. The last three have six characters after the
    // hash, but with a prefix, a sign or a space that a lenient number parser would let through.
    const struct {
        const char* text;
        QColor colour;
    } cases[] = {{"#f00", QColor(255, 0, 0)}, {"#FF0000", QColor(255, 0, 0)}, {"  #00ff00\t", QColor(0, 255, 0)},
        {"#12345", label}, {"#ggg", label}, {"rgb(0, 0, 255)", QColor(0, 0, 255)}, {"RGBA(255, 0, 0, 0.5)", QColor(255, 0, 0, 128)},
        {"rgb(10, x, 20, 30)", QColor(10, 20, 30)}, {"rgb(1,2)", label}, {"red", label},
        {"#0x12ab", label}, {"#+12345", label}, {"# 1234a", label}};
    for (const auto& c : cases) {
        const QColor got = parseChartColor(QString::fromLatin1(c.text), label);
        EXPECT_EQ(got.rgb(), c.colour.rgb()) << c.text;
        // QColor's rgb() leaves the alpha out, so it is compared apart. The tolerance is needed
        // because 0.5 is stored as a step of 255: 128 / 255 is about 0.502.
        EXPECT_NEAR(got.alphaF(), c.colour.alphaF(), 0.01) << c.text;
    }
    // A family that is not installed is passed over; a generic system name
    // is the system font at once, without asking what is installed.
    QStringList asked;
    const auto installed = [&](const QString& family) {
        asked.append(family);
        return family == QLatin1String("Serif") || family == QLatin1String("Segoe UI");
    };
    // Serif counts as installed here, but system-ui comes before it and ends the search. An empty
    // result stands for the system font.
    EXPECT_EQ(resolvedFontFamily(QStringLiteral("'Not Installed', system-ui, Serif"), installed), std::nullopt);
    EXPECT_EQ(asked, QStringList {QStringLiteral("Not Installed")});
    asked.clear();
    EXPECT_EQ(resolvedFontFamily(QStringLiteral("sans-serif"), installed), std::nullopt);
    EXPECT_TRUE(asked.isEmpty());
    // Quotes and blanks around a name are dropped and an empty entry is skipped. The first
    // installed family wins, so Serif is not reached.
    EXPECT_EQ(resolvedFontFamily(QStringLiteral(" \"Nope\" ,, \t'Segoe UI' , Serif"), installed), QStringLiteral("Segoe UI"));
    EXPECT_EQ(resolvedFontFamily(QString(), installed), std::nullopt);
    EXPECT_EQ(resolvedFontFamily(QStringLiteral("Gone, Missing"), installed), std::nullopt);

    // The weight: fontWeight, else 700 when bold; CSS buckets to Qt's.
    InlineTextEditorConfig config;
    config.bold = true;
    EXPECT_EQ(effectiveFontWeight(config), 700);
    // An explicit weight wins over the bold flag, even when it is lighter.
    config.fontWeight = 300;
    EXPECT_EQ(effectiveFontWeight(config), 300);
    EXPECT_EQ(qtFontWeight(700), QFont::Bold);
    // Weights between the hundreds go to the nearest one: 149 falls to 100 (Thin) and 850 rises to
    // 900 (Black).
    EXPECT_EQ(qtFontWeight(149), QFont::Thin);
    EXPECT_EQ(qtFontWeight(850), QFont::Black);

    // The page's request: 599 is not bold, 600 is; no fixedWidth fits the width.
    chart::TextEditRequestedEvent request;
    request.fontWeight = 599;
    // An alignment the field does not offer falls back to left.
    request.textAlign = "justify";
    EXPECT_FALSE(inlineTextConfig(request, label).bold);
    EXPECT_EQ(inlineTextConfig(request, label).horizontalAlignment, Qt::AlignLeft);
    EXPECT_EQ(inlineTextConfig(request, label).widthSizing, InlineTextSizing::fit);
    request.fontWeight = 600;
    // A fixed width holds the width only; the height still fits the text.
    request.fixedWidth = true;
    request.textAlign = "right";
    request.rotation = 30;
    EXPECT_TRUE(inlineTextConfig(request, label).bold);
    EXPECT_EQ(inlineTextConfig(request, label).widthSizing, InlineTextSizing::fixed);
    EXPECT_EQ(inlineTextConfig(request, label).heightSizing, InlineTextSizing::fit);
    EXPECT_EQ(inlineTextConfig(request, label).horizontalAlignment, Qt::AlignRight);
    EXPECT_EQ(inlineTextConfig(request, label).rotation, 30);
}

TEST(PayloadStores, TokensAreRandomAndKeysSurviveTheirUrls)
{
    ChartDataStore store;
    const auto first = store.registerPayload("a");
    const auto second = store.registerPayload("b", QStringLiteral("never-stored"));
    EXPECT_NE(first.token, second.token);
    // A letter followed by 32 lower-case hex digits, 128 bits in all. Lower case matters where the
    // token stands as the host of a URL, since QUrl lower-cases hosts.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^t[0-9a-f]{32}$")).match(first.token).hasMatch());
    EXPECT_EQ(keyOfRequest(first.url, QStringLiteral("vorn-chart-data"), QStringLiteral("data")), first.token);
    EXPECT_EQ(keyOfRequest(QUrl(QStringLiteral("vorn-chart-data://") + first.token), QStringLiteral("vorn-chart-data"),
                  QStringLiteral("data")),
        first.token);
    // Here the key is the path after the host, so its capitals survive and %20 is decoded to a
    // space.
    EXPECT_EQ(keyOfRequest(QUrl(QStringLiteral("vorn-chart-asset://asset/Logo%20A")), QStringLiteral("vorn-chart-asset"),
                  QStringLiteral("asset")),
        QStringLiteral("Logo A"));
    // A URL of another scheme yields an empty key, so callers must treat empty as no key.
    EXPECT_TRUE(keyOfRequest(QUrl(QStringLiteral("vorn-chart-asset://x")), QStringLiteral("vorn-chart-data"), QStringLiteral("data")).isEmpty());
    EXPECT_TRUE(isFromChartPage(QUrl(QStringLiteral("vorn-chart-page://app"))));
    EXPECT_FALSE(isFromChartPage(QUrl(QStringLiteral("https://evil.example"))));
    EXPECT_FALSE(isFromChartPage(QUrl()));
    store.removePayload(first.token);
    EXPECT_FALSE(store.payload(first.token));
}

TEST(PayloadStores, AssetsAreImagesOnlyAndLeaveWithTheirLastClaim)
{
    ChartAssetStore store;
    // The PNG signature's 8 bytes and 4 of filler. It is accepted below without being a complete
    // image: the store compares the bytes with the declared type and does not need them to decode.
    const QByteArray png("\x89PNG\r\n\x1a\n....", 12);
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    EXPECT_EQ(store.registerAsset(png, QStringLiteral("image/png"), QStringLiteral("logo"), a), ChartAssetStore::Refusal::none);
    // Registering the same name again for another owner is not refused but adds a claim. The asset
    // therefore outlives the release by `a` and goes with the one by `b`.
    EXPECT_EQ(store.registerAsset(png, QStringLiteral("image/png"), QStringLiteral("logo"), b), ChartAssetStore::Refusal::none);
    store.releaseClaims(a);
    EXPECT_TRUE(store.asset(QStringLiteral("logo")));
    store.releaseClaims(b);
    EXPECT_FALSE(store.asset(QStringLiteral("logo")));
    EXPECT_EQ(store.registerAsset("<html><script>x()</script>", QStringLiteral("text/html"), QStringLiteral("h"), a),
        ChartAssetStore::Refusal::notAnImageType);
    // The declared type is allowed and the bytes do contain an svg element, but they open with
    // html. In the next case an XML declaration before the svg root is accepted.
    EXPECT_EQ(store.registerAsset("<html><svg></svg>", QStringLiteral("image/svg+xml"), QStringLiteral("h"), a),
        ChartAssetStore::Refusal::bytesDoNotMatchType);
    EXPECT_EQ(store.registerAsset("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
                  QStringLiteral("image/svg+xml"), QStringLiteral("s"), a),
        ChartAssetStore::Refusal::none);
    // The bytes begin with the PNG signature and the type is allowed, so the size is the only
    // ground for refusal.
    EXPECT_EQ(store.registerAsset(QByteArray(ChartAssetStore::maxAssetBytes + 1, 'x').prepend(png), QStringLiteral("image/png"),
                  QStringLiteral("big"), a),
        ChartAssetStore::Refusal::tooLarge);
    // Only "s" is left: the logo went with its last claim, and the refused registrations stored
    // nothing.
    EXPECT_EQ(store.count(), 1);
}

struct Provider : ChartDataProvider {
    int64_t rowCount() const override { return 3; }
    std::vector<ChartColumnDescriptor> columns() const override
    {
        // The position in this list is the column index that the cell methods are given.
        return {{"n", ChartColumnKind::numeric}, {"c", ChartColumnKind::categorical}, {"t", ChartColumnKind::temporal}};
    }
    std::optional<double> numericValue(size_t, int64_t row) const override
    {
        // Row 1 holds NaN although isNull says the cell is present, so the conversion itself has
        // to turn NaN into a missing value.
        return row == 1 ? std::optional<double>(std::nan("")) : std::optional<double>(double(row));
    }
    // The empty string in row 0 is a value and must not be read as a missing cell.
    std::optional<std::string> stringValue(size_t, int64_t row) const override { return row == 0 ? "" : "x"; }
    std::optional<double> temporalValue(size_t, int64_t row) const override { return row * 86400000.0; }
    // stringValue would return "x" for this cell, so the null expected below can come only from
    // isNull.
    bool isNull(size_t column, int64_t row) const override { return column == 1 && row == 2; }
};

TEST(ChartData, ProvidersBecomeTablesWithMissingCellsKept)
{
    const chart::DataTable table = makeDataTable(Provider {});
    const chart::Json json = chart::encodeValue(table);
    // All three rows are kept, with null in the place of the NaN, so the columns stay aligned row
    // by row.
    EXPECT_EQ(json["columns"][0]["values"].dump(), "[0,null,2]");
    EXPECT_EQ(json["columns"][1]["values"].dump(), R"(["","x",null])");
    EXPECT_EQ(json["columns"][2]["kind"], "temporal");
}

} // namespace
} // namespace vorn::charts::testing
