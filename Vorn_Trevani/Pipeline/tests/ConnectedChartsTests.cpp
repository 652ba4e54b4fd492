// A frame's new preview reaches the charts linked to it on the canvas: each
// link's transfer animation restarts and each chart placed on the canvas is
// told once per new preview.

#include "PipelineTestSupport.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Links charts to one computed frame, computes the frame again and compares two records: the
// connections whose data change was reported, and the stop and animate requests the canvas
// received. The fixture's document carries the connections, the recording canvas stands in for the
// real view, and both records keep their order. A connection is identified by its id in both, as a
// QString in one and as standard text in the other.
QString text(const Uuid& id)
{
    return QString::fromStdString(id.toString());
}

// A loaded canvas that records what the connection views are asked.
class RecordingCanvas final : public DocumentCanvas {
public:
    void reloadCanvas() override {}
    [[nodiscard]] QRectF visibleContentRect() const override { return {0, 0, 1400, 900}; }
    // No element has a place here; the tests look at which transfers are requested, not at where
    // they are drawn.
    [[nodiscard]] std::optional<QRectF> elementRect(const Uuid&) const override { return std::nullopt; }
    void addElements(const std::vector<DocumentItemPtr>&, bool) override {}
    void removeElements(const std::vector<Uuid>&) override {}
    void refreshConnections() override {}
    void animateConnectionTransfer(const Uuid& id, TransferDirection) override { events.push_back("animate " + id.toString()); }
    void stopConnectionTransfer(const Uuid& id) override { events.push_back("stop " + id.toString()); }

    // One list for both kinds of request, so that their order relative to each other can be
    // checked.
    std::vector<std::string> events;
};

DocumentFeatures canvasPipelineFeatures()
{
    // Starts from the pipeline's own features and adds what links need: the chart item kind and
    // the manager that holds the connections.
    DocumentFeatures features = pipelineFeatures();
    features.itemKinds.push_back(DataChart::itemKind());
    features.managers.push_back(CanvasConnections::managerType());
    return features;
}

class ConnectedCharts : public testing::Test {
protected:
    void SetUp() override
    {
        // The context object ties the connection's life to the fixture: it is the last member,
        // hence destroyed first, and no late signal can reach the lambda after the list it writes
        // to is gone.
        QObject::connect(canvasConnections(*fixture.document), &CanvasConnections::changed, &context,
            [this](CanvasConnectionChanges changes, const Uuid& id) {
                // Changes is a set of flags; changes to a link that carry no new data are not
                // recorded.
                if (changes & CanvasConnectionChange::data)
                    told.push_back(text(id));
            });
        fixture.document->setCanvas(&canvas);
        frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(25)));
        ASSERT_TRUE(settleFrame(fixture, *frame));
        // The frame's first computation is finished here, so the tests count from the next preview
        // on.
        told.clear();
    }
    // The canvas member is destroyed before the document, which must not be left pointing at it.
    void TearDown() override { fixture.document->setCanvas(nullptr); }

    // A chart of the frame, on the canvas or not, linked to the frame.
    CanvasConnection connectChart(bool onCanvas)
    {
        auto chart = DataChart::make(fixture.document.get(), "chart", frame->id());
        // The canvas link is what places the chart on the canvas; without it the chart is still an
        // item of the document and still linked to the frame.
        if (onCanvas)
            chart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(0, 0, 200, 100), 1});
        // The chart goes in before the connection that names its id.
        fixture.document->itemsManager()->insertItem({chart}, false);
        const CanvasConnection connection{Uuid::random(), frame->id(), chart->id(), CanvasConnection::Mode::read, {}};
        canvasConnections(*fixture.document)->addConnection(connection);
        return connection;
    }
    // The connections whose charts were told of new data, in order.
    std::vector<QString> toldConnections() const { return told; }
    void recompute()
    {
        fixture.controller(*frame)->computeFrame(false);
        ASSERT_TRUE(waitForComputation(*frame));
    }

    PipelineDocument fixture{true, canvasPipelineFeatures()};
    RecordingCanvas canvas;
    std::shared_ptr<DataFrame> frame;
    std::vector<QString> told;
    QObject context;
};

} // namespace

TEST_F(ConnectedCharts, EveryChartOnTheCanvasIsToldOncePerNewPreviewWithItsTransferAnimated)
{
    const CanvasConnection first = connectChart(true);
    const CanvasConnection second = connectChart(true);
    const CanvasConnection offCanvas = connectChart(false);

    recompute();
    EXPECT_EQ(toldConnections(), (std::vector<QString>{text(first.id), text(second.id)}));
    // The off-canvas link is stopped twice: once with all the others, and again where the other
    // two are animated.
    EXPECT_EQ(canvas.events, (std::vector<std::string>{"stop " + first.id.toString(), "stop " + second.id.toString(),
                                 "stop " + offCanvas.id.toString(), "animate " + first.id.toString(),
                                 "animate " + second.id.toString(), "stop " + offCanvas.id.toString()}))
        << "every link stops, then data flows to the charts on the canvas only";

    recompute();
    // The list is not cleared between the two runs: two charts times two previews make four.
    EXPECT_EQ(toldConnections().size(), 4u) << "once more per new preview";
}

TEST_F(ConnectedCharts, AChartThatPushedTheChangeIsToldWithoutAnimationOnce)
{
    const CanvasConnection pushing = connectChart(true);
    // The exclusion is keyed by the chart's id, not by the connection's.
    fixture.controller(*frame)->chartAnimationExclusions.insert(pushing.dataChartId);

    recompute();
    EXPECT_EQ(toldConnections(), (std::vector<QString>{text(pushing.id)}));
    // The chart is still told of its data; just the animation is left out.
    EXPECT_EQ(canvas.events, (std::vector<std::string>{"stop " + pushing.id.toString()}));
    EXPECT_TRUE(fixture.controller(*frame)->chartAnimationExclusions.empty());

    canvas.events.clear();
    recompute();
    EXPECT_EQ(canvas.events.back(), "animate " + pushing.id.toString()) << "the exclusion served one preview";
}

TEST_F(ConnectedCharts, AFailedComputationStopsTheTransferAndTellsNoChart)
{
    const CanvasConnection connection = connectChart(true);
    frame->flowDataFrame()->setSource(
        AnyFlowSource(LocalFlowSource(FileUrl(fixture.folder.filePath("gone.csv").toStdString()))));
    // Setting the source already starts a computation. It has to end before the records are
    // cleared, or its events would mix with those of the run under test.
    ASSERT_TRUE(waitForComputation(*frame));
    told.clear();
    canvas.events.clear();

    recompute();
    EXPECT_TRUE(toldConnections().empty());
    ASSERT_FALSE(canvas.events.empty());
    // The stop comes when a computation begins or fails, and no animation follows because there
    // are no new rows to move.
    EXPECT_EQ(canvas.events, (std::vector<std::string>{"stop " + connection.id.toString()}));
}
