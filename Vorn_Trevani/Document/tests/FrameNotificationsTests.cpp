/*
 * Checks that an observer of one frame hears a notification when that frame's own controller posts
 * it, and not for another sender or none. The observer subscribes before the controller of its
 * frame is first asked for, so the sender has to be matched at posting time.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/FrameNotifications.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(FrameNotifications, OnlyTheFramesOwnControllerIsHeard)
{
    test::RecordingEnvironment environment;
    DocumentServices services = environment.services();
    services.makeFrameController = [](DataFrame&, Document&) { return std::make_shared<test::StubFrameController>(); };
    Document document(services);
    auto orders = DataFrame::make(&document, test::flowFrame("orders"));
    auto customers = DataFrame::make(&document, test::flowFrame("customers"));

    QObject context;
    int heard = 0;
    observeFrameNotification(FrameControllerNotifications::dataFramePreviewDidUpdate(), *orders, &context,
        [&](const Notification&) { ++heard; });

    // Before any controller exists, another frame's post must not count.
    auto* otherSender = dynamic_cast<QObject*>(document.frameController(*customers).get());
    // A failed cast would give null, and the next post would then repeat the case without a sender
    // instead of testing a foreign one.
    ASSERT_TRUE(otherSender);
    NotificationCenter::shared().post(FrameControllerNotifications::dataFramePreviewDidUpdate(), otherSender);
    NotificationCenter::shared().post(FrameControllerNotifications::dataFramePreviewDidUpdate(), nullptr);
    EXPECT_EQ(heard, 0);

    // The controller made after subscribing is recognised.
    auto* ownSender = dynamic_cast<QObject*>(document.frameController(*orders).get());
    NotificationCenter::shared().post(FrameControllerNotifications::dataFramePreviewDidUpdate(), ownSender);
    EXPECT_EQ(heard, 1);
    // The foreign sender is tried again now that both controllers exist; the count must stay at 1.
    NotificationCenter::shared().post(FrameControllerNotifications::dataFramePreviewDidUpdate(), otherSender);
    EXPECT_EQ(heard, 1);
}

} // namespace
} // namespace vorn
