#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

const NotificationName kChanged("FrameWidgetsTests.changed");

struct TwoFrames {
    test::RecordingEnvironment environment;
    std::unique_ptr<Document> document;
    std::shared_ptr<DataFrame> orders;
    std::shared_ptr<DataFrame> customers;

    TwoFrames()
    {
        DocumentServices services = environment.services();
        services.makeFrameController = [](DataFrame&, Document&) { return std::make_shared<test::StubFrameController>(); };
        document = std::make_unique<Document>(services);
        orders = DataFrame::make(document.get(), test::flowFrame("orders"));
        customers = DataFrame::make(document.get(), test::flowFrame("customers"));
    }

    QObject* senderOf(DataFrame& frame) { return dynamic_cast<QObject*>(document->frameController(frame).get()); }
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

    FrameController* made = f.document->frameController(*f.orders).get();
    EXPECT_EQ(widget.controller(), made);
    EXPECT_EQ(widget.controller(), made);
    EXPECT_EQ(viewController.controller(), made);
}

// Subscriptions follow the frame's controller even when it is made after
// the widget subscribed; another frame's posts never arrive; a plain
// subscription without a sender hears every sender.
TEST(FrameWidgets, SubscriptionsHearTheirSendersOnly)
{
    TwoFrames f;
    DataFrameWidget widget(*f.orders);
    int fromOwnFrame = 0;
    int fromAnyone = 0;
    widget.subscribeToFrame(kChanged, [&](const Notification&) { ++fromOwnFrame; });
    widget.subscribe(kChanged, nullptr, [&](const Notification&) { ++fromAnyone; });

    NotificationCenter::shared().post(kChanged, f.senderOf(*f.customers));
    NotificationCenter::shared().post(kChanged, f.senderOf(*f.orders));
    EXPECT_EQ(fromOwnFrame, 1);
    EXPECT_EQ(fromAnyone, 2);
}

TEST(FrameWidgets, SubscriptionsEndWithTheirObject)
{
    TwoFrames f;
    QObject* sender = f.senderOf(*f.orders);
    int heard = 0;
    {
        DataFrameWidget widget(*f.orders);
        DataFrameViewController viewController(*f.orders);
        widget.subscribeToFrame(kChanged, [&](const Notification&) { ++heard; });
        viewController.subscribeToFrame(kChanged, [&](const Notification&) { ++heard; });
        NotificationCenter::shared().post(kChanged, sender);
        EXPECT_EQ(heard, 2);
    }
    NotificationCenter::shared().post(kChanged, sender);
    EXPECT_EQ(heard, 2);
}

} // namespace
} // namespace vorn
