/*
 * Checks how widgets and view controllers tied to one frame find its controller, hear its changes
 * and let go of their subscriptions. The tests that need a document build it afresh through a
 * fixture with stub controllers, then make views over its frames. A view that connects in its
 * constructor hears something only if the controller exists by then, so the order of insertion and
 * construction matters.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

// The notification centre is shared by the whole process, so the name carries this test file's own
// prefix.
const NotificationName kChanged("FrameWidgetsTests.changed");

struct TwoFrames {
    test::RecordingEnvironment environment;
    // Members are destroyed in reverse order: the fixture lets go of the frames before the
    // document, and of the document before the environment that gave it its services.
    std::unique_ptr<Document> document;
    std::shared_ptr<DataFrame> orders;
    std::shared_ptr<DataFrame> customers;

    TwoFrames()
    {
        DocumentServices services = environment.services();
        services.makeFrameController = test::stubFrameControllers();
        document = std::make_unique<Document>(services);
        orders = DataFrame::make(document.get(), test::flowFrame("orders"));
        customers = DataFrame::make(document.get(), test::flowFrame("customers"));
    }
};

// A frame view as the frame views are written: it follows its own frame's
// controller and counts what it hears.
class FollowingWidget : public DataFrameWidget {
public:
    explicit FollowingWidget(DataFrame& frame)
        : DataFrameWidget(frame)
    {
        // Looked up once, here: a controller made later is not followed. With the widget as
        // context object, Qt drops the connection when the widget is destroyed.
        if (FrameController* frameController = controller())
            connect(frameController, &FrameController::stateChanged, this,
                [this](FrameChanges changes) { heard.push_back(changes); });
    }
    std::vector<FrameChanges> heard;
};

TEST(FrameWidgets, TheControllerIsLookedUpNeverCreated)
{
    TwoFrames f;
    DataFrameWidget widget(*f.orders);
    DataFrameViewController viewController(*f.orders);
    EXPECT_EQ(&widget.document(), f.document.get());
    EXPECT_EQ(widget.controller(), nullptr);
    EXPECT_EQ(viewController.controller(), nullptr);
    EXPECT_EQ(f.document->frameControllerCount(), 0u);

    // frameController makes the controller on demand; the views made earlier find it because they
    // look it up at each call.
    FrameController* made = f.document->frameController(*f.orders).get();
    EXPECT_EQ(widget.controller(), made);
    EXPECT_EQ(viewController.controller(), made);
}

// Views of frame A connect to A's controller: B's changes never reach them,
// and no view looks at who sent a change.
TEST(FrameWidgets, AViewOfOneFrameNeverHearsAnothersChanges)
{
    TwoFrames f;
    // Must come before the views: a frame that was only made has no controller yet, and the views
    // would connect to nothing.
    f.document->itemsManager()->insertItem({f.orders, f.customers}, false);
    FollowingWidget ordersView(*f.orders);
    FollowingWidget customersView(*f.customers);

    test::editState(*f.customers, [](FrameState& s) { s.isLoadingPreview = true; }, FrameChange::loading);
    f.document->frameController(*f.customers)->announce(FrameChange::name);
    EXPECT_TRUE(ordersView.heard.empty());
    EXPECT_EQ(customersView.heard, (std::vector<FrameChanges>{FrameChange::loading, FrameChange::name}));

    test::editState(*f.orders, [](FrameState& s) { s.customColumnName = "total"; }, FrameChange::customColumn);
    EXPECT_EQ(ordersView.heard, std::vector<FrameChanges>{FrameChange::customColumn});
    EXPECT_EQ(customersView.heard.size(), 2u);
}

TEST(FrameWidgets, SubscriptionsEndWithTheirObject)
{
    TwoFrames f;
    // Outlives the inner block, since both handlers write to it by reference.
    int heard = 0;
    {
        DataFrameWidget widget(*f.orders);
        DataFrameViewController viewController(*f.orders);
        widget.subscribe(kChanged, nullptr, [&](const Notification&) { ++heard; });
        viewController.subscribe(kChanged, nullptr, [&](const Notification&) { ++heard; });
        NotificationCenter::shared().post(kChanged, nullptr);
        EXPECT_EQ(heard, 2);
    }
    NotificationCenter::shared().post(kChanged, nullptr);
    EXPECT_EQ(heard, 2);
}

// A frame without a document is a fault of the caller; the process lives
// on (with the user's other work), and the view is inert.
TEST(FrameWidgets, AFrameWithoutADocumentIsLoggedAndItsViewsStayInert)
{
    const auto orphan = DataFrame::make(nullptr, test::flowFrame("orphan"));
    // Capture starts before the views are made, because the check is logged from their
    // constructors.
    test::CapturedMessages messages;
    FollowingWidget widget(*orphan);
    DataFrameViewController viewController(*orphan);
    // One message per view: the constructors log through documentOf, while the controller lookup
    // in FollowingWidget returns null silently.
    ASSERT_EQ(messages.messages().size(), 2);
    for (const QString& message : messages.messages())
        EXPECT_TRUE(message.startsWith(QStringLiteral("Check failed"))) << message.toStdString();
    EXPECT_EQ(&widget.dataFrame(), orphan.get());
    EXPECT_EQ(widget.controller(), nullptr);
    EXPECT_EQ(&widget.document(), &viewController.document()) << "the one empty document of such views";
    EXPECT_TRUE(widget.document().items().empty());
    EXPECT_TRUE(widget.heard.empty());
}

} // namespace
} // namespace vorn
