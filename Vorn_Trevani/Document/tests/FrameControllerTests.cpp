// A frame's controller as the one writer and announcer of the frame's state:
// one signal per change naming what changed, snapshots that never change
// under whoever holds them, and the document's signal for observers of
// every frame.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/Schema.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Two placed frames in one document whose controllers are stubs. Members are destroyed in reverse
// order, so the frame pointers go first, then the document, and the environment its services came
// from goes last.
struct Frames {
    test::RecordingEnvironment environment;
    std::unique_ptr<Document> document;
    std::shared_ptr<DataFrame> orders;
    std::shared_ptr<DataFrame> customers;

    Frames()
    {
        DocumentServices services = environment.services();
        // The factory is set before the document is constructed from these services, so the
        // controllers it hands out are the stubs.
        services.makeFrameController = test::stubFrameControllers();
        document = std::make_unique<Document>(services);
        orders = DataFrame::make(document.get(), test::flowFrame("orders"), QRectF(0, 0, 10, 10));
        customers = DataFrame::make(document.get(), test::flowFrame("customers"), QRectF(0, 0, 10, 10));
        document->itemsManager()->insertItem({orders, customers}, false);
    }
    // The pointer from frameController() is not kept here, so the reference relies on another
    // owner keeping the controller alive. A test that deletes its frame holds a FrameControllerPtr
    // instead.
    FrameController& controller(DataFrame& frame) { return *document->frameController(frame); }
};

// What one controller announces, in order.
struct Heard {
    // The lambda captures this, so the object must stay where it was built. Since context is
    // declared after announcements, it is destroyed first and cuts the connection while the vector
    // still exists.
    explicit Heard(FrameController& controller)
    {
        QObject::connect(&controller, &FrameController::stateChanged, &context,
            [this](FrameChanges changes) { announcements.push_back(changes); });
    }
    std::vector<FrameChanges> announcements;
    QObject context;
};

std::shared_ptr<const Schema> schemaOf(const std::string& column)
{
    return std::make_shared<const Schema>(std::vector<SchemaItem>{SchemaItem(column, CastableType::Integer(), "INTEGER")});
}

TEST(FrameController, EachChangeIsOneSignalNamingWhatChanged)
{
    Frames f;
    FrameController& controller = f.controller(*f.orders);
    Heard heard(controller);

    // Three fields are written in one edit, and previewDidUpdate stands for preview, schema and
    // shape together. One signal with the joined flags is expected, not one signal per field or
    // flag.
    controller.update(FrameChangeSets::previewDidUpdate | FrameChange::previewType, [](FrameState& state) {
        state.schema = schemaOf("id");
        state.shape = FrameShape(3, 1);
        state.previewType = PreviewType::Filters;
    });
    // A fatal check, because the next line indexes the vector and would read past its end if
    // nothing had been heard.
    ASSERT_EQ(heard.announcements.size(), 1u);
    EXPECT_EQ(heard.announcements[0],
        FrameChange::preview | FrameChange::schema | FrameChange::shape | FrameChange::previewType);
    EXPECT_EQ(f.orders->state()->shape->nRows, 3u);
    EXPECT_EQ(f.orders->state()->previewType, PreviewType::Filters);

    // Stored for a later announcement: nothing is said yet.
    controller.store([](FrameState& state) { state.isLoadingDistributions = true; });
    // An empty set of changes emits nothing, so the count stays at 1 although the stored flag can
    // already be read from the frame.
    controller.announce({});
    EXPECT_EQ(heard.announcements.size(), 1u);
    EXPECT_TRUE(f.orders->state()->isLoadingDistributions);

    // A stored field of the frame: announced without a new snapshot.
    const FrameState* before = f.orders->state().get();
    controller.announce(FrameChange::view);
    ASSERT_EQ(heard.announcements.size(), 2u);
    EXPECT_EQ(heard.announcements[1], FrameChanges(FrameChange::view));
    EXPECT_EQ(f.orders->state().get(), before);
}

// What a view keeps is what it was given, whatever the controller publishes
// next; a snapshot no one else holds is edited where it stands (publishing
// copies nothing then).
TEST(FrameController, AHeldSnapshotStaysAsItWasWhileNewerOnesArePublished)
{
    Frames f;
    FrameController& controller = f.controller(*f.orders);
    controller.update(FrameChange::schema, [](FrameState& state) { state.schema = schemaOf("id"); });
    // A raw pointer on purpose: the temporary shared pointer is gone after this line, so the test
    // adds no owner. Keeping a FrameStatePtr here would force the next update to copy and the
    // address check would fail.
    const FrameState* unheld = f.orders->state().get();
    controller.update(FrameChange::loading, [](FrameState& state) { state.isLoadingPreview = true; });
    EXPECT_EQ(f.orders->state().get(), unheld) << "nobody held it: no copy";

    controller.update(FrameChange::distributions, [](FrameState& state) {
        state.distributions.edit().isLoadingChart["id"] = true;
    });
    // From here the test is a second owner, so the coming updates must leave this object alone and
    // publish another one.
    const FrameStatePtr held = f.orders->state();
    // The distributions are a shared part inside the snapshot with their own edit(). Their address
    // is kept to show that the later edit does not reach through to the held snapshot.
    const FrameDistributions* heldDistributions = &*held->distributions;
    controller.update(FrameChange::schema | FrameChange::loading, [](FrameState& state) {
        state.schema = schemaOf("renamed");
        state.isLoadingPreview = false;
    });
    controller.update(FrameChange::distributions, [](FrameState& state) {
        state.distributions.edit().isLoadingChart["id"] = false;
    });

    // Compares addresses, not contents: the frame now points to another snapshot than the held
    // one.
    EXPECT_NE(f.orders->state(), held);
    EXPECT_EQ(held->schema->columns.front().name, "id");
    EXPECT_TRUE(held->isLoadingPreview);
    EXPECT_TRUE(held->distributions->isLoadingChart.at("id"));
    EXPECT_EQ(&*held->distributions, heldDistributions);
    EXPECT_EQ(f.orders->state()->schema->columns.front().name, "renamed");
    EXPECT_FALSE(f.orders->state()->distributions->isLoadingChart.at("id"));
}

TEST(FrameController, ObserversOfEveryFrameHearEachChangeWithItsFrame)
{
    Frames f;
    // The recorder is attached to the document, not to a controller, so one observer covers both
    // frames.
    test::FrameChangeRecorder recorder(*f.document);
    // One change with a state edit and one bare announcement, from different frames: the recorder
    // must tell them apart by frame id and keep their order.
    test::editState(*f.customers, [](FrameState& state) { state.isLoadingPreview = true; }, FrameChange::loading);
    f.controller(*f.orders).announce(FrameChange::name);
    ASSERT_EQ(recorder.announcements.size(), 2u);
    EXPECT_EQ(recorder.announcements[0].frameId, f.customers->id());
    EXPECT_EQ(recorder.announcements[0].changes, FrameChanges(FrameChange::loading));
    EXPECT_TRUE(recorder.announcements[0].state->isLoadingPreview);
    EXPECT_EQ(recorder.announcements[1].frameId, f.orders->id());
    EXPECT_EQ(recorder.announcements[1].changes, FrameChanges(FrameChange::name));
}

TEST(FrameController, AFrameThatIsGoneIsNeitherWrittenNorAnnounced)
{
    Frames f;
    // An owning pointer lets the controller outlive its frame, which is the situation under test.
    FrameControllerPtr controller = f.document->frameController(*f.orders);
    Heard heard(*controller);
    // The frame dies when its last owner lets go, so the document's items, the undo actions and
    // the test's own pointer are cleared in turn. The assertion below confirms it before the rest
    // is tried.
    f.document->itemsManager()->deleteItems({f.orders}, true);
    f.document->undoManager().removeAllActions();
    f.orders.reset();
    ASSERT_EQ(controller->dataFrame(), nullptr);
    bool edited = false;
    // The edit function itself must not run, which the captured flag shows. A check of the state
    // alone could not tell a skipped edit from a discarded one.
    controller->update(FrameChange::loading, [&](FrameState&) { edited = true; });
    EXPECT_FALSE(edited);
    EXPECT_TRUE(heard.announcements.empty());
    EXPECT_FALSE(controller->state()->isLoadingPreview) << "the empty state";
}

} // namespace
} // namespace vorn
