// Connecting a frame to a chart from the canvas, toggling and removing the
// connection: each is a saved change of the document.

#include "DocumentTestSupport.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasNotifications.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Checks how connections between frames and charts are made, toggled and removed, going through
// the document's connection manager and watching the edited flag and the posted change
// notifications. Each test builds its own document with two frames and one chart, and its edited
// state is cleared at the end of the setup, so whatever a test sees comes from its own calls. The
// members are built in the order they are declared: the environment has to come before the
// document that takes its services, and the document before the items made for it.
struct ConnectableDocument {
    RecordingEnvironment environment;
    Document document{environment.services(), {{DataChart::itemKind()}, {CanvasConnections::managerType()}}};
    std::shared_ptr<DataFrame> frame = DataFrame::make(&document, flowFrame("orders"), QRectF(0, 0, 400, 200));
    std::shared_ptr<DataFrame> other = DataFrame::make(&document, flowFrame("customers"), QRectF(0, 400, 400, 200));
    std::shared_ptr<DataChart> chart = DataChart::make(&document, "chart", frame->id());

    ConnectableDocument()
    {
        // The setup itself must not post this notification: the first test expects a count of zero
        // without clearing the record.
        environment.observe(NotificationNames::canvasConnectionDidChange());
        // A chart has a place on the canvas only through its link. This one starts at x 600, clear
        // of the frames, which end at x 400.
        chart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(600, 0, 300, 200), 1});
        document.setItems({frame, other, chart});
        // Has to come after the items are set, so that isEdited reports only what a connection
        // call did.
        document.updateChangeCount(Document::ChangeKind::cleared);
    }
    // The result is used unchecked, which relies on the manager type handed to the document's
    // constructor above.
    CanvasConnections& connections() { return *canvasConnections(document); }
    size_t changesPosted() const { return environment.posted(NotificationNames::canvasConnectionDidChange()).size(); }
};

} // namespace

TEST(ChartConnections, AHandleDragConnectsAFrameAndAChartOnceWhicheverEndItStartsAt)
{
    ConnectableDocument fixture;
    // Between two frames, an element and itself, or with an unknown id: nothing.
    EXPECT_FALSE(fixture.connections().connectElements(fixture.frame->id(), fixture.other->id()));
    EXPECT_FALSE(fixture.connections().connectElements(fixture.chart->id(), fixture.chart->id()));
    EXPECT_FALSE(fixture.connections().connectElements(fixture.frame->id(), Uuid::random()));
    // A refused connection leaves no trace: no edit to save and no notification.
    EXPECT_FALSE(fixture.document.isEdited());
    EXPECT_EQ(fixture.changesPosted(), 0u);

    // Started at the chart, the frame is still the data's source.
    const auto made = fixture.connections().connectElements(fixture.chart->id(), fixture.frame->id());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->dataFrameId, fixture.frame->id());
    EXPECT_EQ(made->dataChartId, fixture.chart->id());
    // A new connection starts as read; the toggling test below counts on this as its first state.
    EXPECT_EQ(made->mode, CanvasConnection::Mode::read);
    EXPECT_TRUE(fixture.document.isEdited()) << "closing must ask to save the new connection";
    EXPECT_EQ(fixture.changesPosted(), 1u);
    // Already connected, from either end.
    EXPECT_FALSE(fixture.connections().connectElements(fixture.frame->id(), fixture.chart->id()));
    EXPECT_EQ(fixture.connections().connections().size(), 1u);
}

TEST(ChartConnections, TogglingAndRemovingAConnectionAreSavedChanges)
{
    ConnectableDocument fixture;
    const auto made = fixture.connections().connectElements(fixture.frame->id(), fixture.chart->id());
    ASSERT_TRUE(made);
    // Connecting has already edited the document and posted once, so both records are reset before
    // the calls under test.
    fixture.document.updateChangeCount(Document::ChangeKind::cleared);
    fixture.environment.notifications.clear();

    // An id that no connection has is ignored without an error, an edit or a notification.
    fixture.connections().removeConnection(Uuid::random());
    fixture.connections().toggleConnectionMode(Uuid::random());
    EXPECT_FALSE(fixture.document.isEdited());
    EXPECT_EQ(fixture.changesPosted(), 0u);

    fixture.connections().toggleConnectionMode(made->id);
    EXPECT_EQ(fixture.connections().connection(made->id)->mode, CanvasConnection::Mode::readWrite);
    // The edited state is not cleared between the steps, so this check speaks for the first toggle
    // only; the later steps are covered by the count at the end.
    EXPECT_TRUE(fixture.document.isEdited());
    fixture.connections().toggleConnectionMode(made->id);
    EXPECT_EQ(fixture.connections().connection(made->id)->mode, CanvasConnection::Mode::read);
    fixture.connections().removeConnection(made->id);
    EXPECT_EQ(fixture.connections().connection(made->id), nullptr);
    // Two toggles and one removal, each posting once; the calls with unknown ids add nothing.
    EXPECT_EQ(fixture.changesPosted(), 3u);
}
