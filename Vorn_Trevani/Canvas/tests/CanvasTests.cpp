// The canvas's records (connections and the zoom state) and the connections
// as a manager of a document.

#include "DocumentTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Canvas/CanvasConnection.h"
#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasNotifications.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Document/Document.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

// Sends connections and the zoom state through JSON, steps and clamps zoom levels, and catches the
// notice of a new connection. The record tests need no document: they write or read a value and
// compare. The zoom tests keep two routes apart: zoomTo and the steps emit zoomRequested, while
// setZoomLevel changes the level silently. The last test builds a document around the connections
// manager and reads back what the environment recorded.
TEST(CanvasConnection, RoundTripsAndRejectsUnknownModes)
{
    CanvasConnection connection{Uuid::random(), Uuid::random(), Uuid::random(), CanvasConnection::Mode::readWrite, std::nullopt};
    Json stored = connection.toJson();
    EXPECT_FALSE(stored.contains("dynamicFrameId"));
    EXPECT_EQ(CanvasConnection::fromJson(stored), connection);
    connection.dynamicFrameId = Uuid::random();
    EXPECT_EQ(CanvasConnection::fromJson(connection.toJson()), connection);
    // `stored` was read back without trouble above, so each throw below comes from the mode alone:
    // first an unknown word, then no member at all.
    stored["mode"] = "write";
    EXPECT_THROW((void)CanvasConnection::fromJson(stored), DecodingError);
    stored.erase("mode");
    EXPECT_THROW((void)CanvasConnection::fromJson(stored), DecodingError);
}

TEST(CanvasZoomController, DefaultsForMissingMembersAndClampsTheLevel)
{
    auto empty = CanvasZoomController::fromJson(Json::object());
    EXPECT_EQ(empty->zoomLevel(), 100);
    EXPECT_EQ(empty->canvasCenter, QPointF(5000, 5000));
    auto stored = CanvasZoomController::fromJson(Json::parse(R"({"zoomLevel":150,"canvasCenter":[1200,800]})"));
    // The exact text is compared, so member order counts, as does the centre being written as
    // floating-point numbers (1200 becomes 1200.0) while the level stays an integer.
    EXPECT_EQ(stored->toJson().dump(), R"({"zoomLevel":150,"canvasCenter":[1200.0,800.0]})");
    // The number is too large for a 32-bit int, yet it reads as the upper bound 400 instead of
    // throwing.
    EXPECT_EQ(CanvasZoomController::fromJson(Json::parse(R"({"zoomLevel":99999999999})"))->zoomLevel(), 400);
    // A level Fit reached below the steps' 25 % reads back; below 1 % it cannot be.
    EXPECT_EQ(CanvasZoomController::fromJson(Json::parse(R"({"zoomLevel":12})"))->zoomLevel(), 12);
    EXPECT_EQ(CanvasZoomController::fromJson(Json::parse(R"({"zoomLevel":-3})"))->zoomLevel(), 1);
    // A member of the wrong type, or a centre with one coordinate, throws; only a missing member
    // takes its default.
    EXPECT_THROW((void)CanvasZoomController::fromJson(Json::parse(R"({"zoomLevel":"big"})")), DecodingError);
    EXPECT_THROW((void)CanvasZoomController::fromJson(Json::parse(R"({"canvasCenter":[1]})")), DecodingError);
}

TEST(CanvasZoomController, StepsThroughThePresetsAndStopsAtTheEnds)
{
    CanvasZoomController zoom;
    zoom.setZoomLevel(110);
    zoom.zoomOut();
    EXPECT_EQ(zoom.zoomLevel(), 100) << "out from between presets lands on the preset below, not past it";
    // 30 lies above the lowest preset, so one step out is left. It lands on 25, and a further step
    // changes nothing.
    zoom.setZoomLevel(30);
    EXPECT_TRUE(zoom.canZoomOut());
    zoom.zoomOut();
    EXPECT_EQ(zoom.zoomLevel(), 25);
    EXPECT_FALSE(zoom.canZoomOut());
    zoom.zoomOut();
    EXPECT_EQ(zoom.zoomLevel(), 25);
    zoom.setZoomLevel(4000);
    EXPECT_EQ(zoom.zoomLevel(), 400);
    EXPECT_FALSE(zoom.canZoomIn());
    zoom.zoomOut();
    EXPECT_EQ(zoom.zoomLevel(), 300);
}

// What a person asks for is announced for the canvas view to animate to,
// clamped, and even when the level already is the target (a view still on
// its way elsewhere goes there); setting the state announces nothing.
TEST(CanvasZoomController, ZoomRequestsAreAnnouncedClampedEvenAtTheSameLevel)
{
    CanvasZoomController zoom;
    // The spy records only what is emitted after it is made, so it comes before the first request.
    QSignalSpy requested(&zoom, &CanvasZoomController::zoomRequested);
    zoom.zoomTo(4000);
    zoom.zoomTo(400);
    zoom.zoomOut();
    zoom.setZoomLevel(100);
    // Two zoomTo calls and one step make three; setZoomLevel(100) adds none. The assertion ends
    // the test before a missing entry could be indexed.
    ASSERT_EQ(requested.size(), 3);
    EXPECT_EQ(requested[0][0].toInt(), 400);
    EXPECT_EQ(requested[1][0].toInt(), 400) << "asked again at the same level";
    EXPECT_EQ(requested[2][0].toInt(), 300) << "a step is a request";
    EXPECT_EQ(zoom.zoomLevel(), 100);
}

TEST(Document, AddingAConnectionPostsItsChangeWithTheDocument)
{
    RecordingEnvironment environment;
    environment.observe(NotificationNames::canvasConnectionDidChange());
    Document document(environment.services(), {{}, {CanvasConnections::managerType()}});
    const CanvasConnection connection{Uuid::random(), Uuid::random(), Uuid::random(), CanvasConnection::Mode::read, std::nullopt};
    canvasConnections(document)->addConnection(connection);
    const auto posted = environment.posted(NotificationNames::canvasConnectionDidChange());
    ASSERT_EQ(posted.size(), 1u);
    // Compared by address: the sender has to be this very document.
    EXPECT_EQ(posted[0].object.data(), &document);
    EXPECT_EQ(posted[0].string(NotificationKeys::connection()), QString::fromStdString(connection.id.toString()));
}
