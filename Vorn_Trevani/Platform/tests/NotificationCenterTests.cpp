#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace vorn;

namespace {

// Names only these tests post: what they show holds for every name.
namespace TestNames {
VORN_NOTIFICATION_NAME(columnDragDidEnd, "columnDragDidEnd")
VORN_NOTIFICATION_NAME(fromAWorker, "fromAWorker")
VORN_NOTIFICATION_NAME(completeLoginStart, "completeLoginStart")
VORN_NOTIFICATION_NAME(completeLoginSuccess, "completeLoginSuccess")
} // namespace TestNames

struct Received {
    int count = 0;
    QVariantMap lastUserInfo;
    QObject* lastObject = nullptr;
};

NotificationCenter::Handler recordInto(Received& received)
{
    return [&received](const Notification& notification) {
        ++received.count;
        received.lastUserInfo = notification.userInfo;
        received.lastObject = notification.object.data();
    };
}

} // namespace

TEST(NotificationCenter, DeliversNameObjectAndPayloadAtOnceOnTheMainThread)
{
    NotificationCenter center;
    QObject context;
    QObject document;
    Received received;
    center.addObserver(NotificationNames::selectedFramesChanged(), &context, recordInto(received));

    const QVariantMap payload{{NotificationKeys::selectedFrameIds(), QStringList{"A"}}};
    center.post(NotificationNames::selectedFramesChanged(), &document, payload);

    EXPECT_EQ(received.count, 1) << "posting on the main thread delivers before returning";
    EXPECT_EQ(received.lastObject, &document);
    EXPECT_EQ(received.lastUserInfo, payload);
}

TEST(NotificationCenter, NamesAreComparedExactly)
{
    NotificationCenter center;
    QObject context;
    Received received;
    center.addObserver(NotificationNames::selectedFramesChanged(), &context, recordInto(received));

    center.post(NotificationName(QStringLiteral("SelectedFramesChanged")));
    center.post(NotificationName(QStringLiteral("selectedframeschanged")));
    center.post(NotificationNames::selectedCellChanged());
    EXPECT_EQ(received.count, 0);

    center.post(NotificationName(QStringLiteral("selectedFramesChanged")));
    EXPECT_EQ(received.count, 1) << "a name made from the same text is the same name";
}

TEST(NotificationCenter, PostFromAnotherThreadIsDeliveredLaterOnTheMainThread)
{
    NotificationCenter center;
    QObject context;
    int deliveries = 0;
    bool onMainThread = false;
    center.addObserver(TestNames::fromAWorker(), &context, [&](const Notification& n) {
        ++deliveries;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        EXPECT_EQ(n.string(NotificationKeys::query()), QString("price > 3"));
    });

    std::thread poster([&center] {
        center.post(TestNames::fromAWorker(), nullptr,
                    {{NotificationKeys::query(), QStringLiteral("price > 3")}});
    });
    poster.join();
    EXPECT_EQ(deliveries, 0) << "a post from a worker thread is queued, not delivered on the worker";

    ASSERT_TRUE(test::processEventsUntil([&] { return deliveries == 1; }));
    EXPECT_TRUE(onMainThread);
}

TEST(NotificationCenter, QueuedNotificationDoesNotKeepItsObjectAlive)
{
    NotificationCenter center;
    QObject context;
    auto sender = std::make_unique<QObject>();
    int filtered = 0;
    int unfiltered = 0;
    bool objectWasNull = false;
    center.addObserver(NotificationNames::setEditorQuery(), &context, [&](const Notification&) { ++filtered; },
                       sender.get());
    center.addObserver(NotificationNames::setEditorQuery(), &context, [&](const Notification& n) {
        ++unfiltered;
        objectWasNull = n.object.isNull();
    });

    std::thread poster([&center, object = sender.get()] { center.post(NotificationNames::setEditorQuery(), object); });
    poster.join();
    sender.reset();

    ASSERT_TRUE(test::processEventsUntil([&] { return unfiltered == 1; }));
    EXPECT_TRUE(objectWasNull);
    EXPECT_EQ(filtered, 0) << "an observer of a destroyed sender matches nothing";
}

TEST(NotificationCenter, SenderFilterSelectsNotificationsOfThatObject)
{
    NotificationCenter center;
    QObject context;
    QObject documentA;
    QObject documentB;
    Received fromA;
    Received fromAny;
    center.addObserver(NotificationNames::selectedCellDeselected(), &context, recordInto(fromA), &documentA);
    center.addObserver(NotificationNames::selectedCellDeselected(), &context, recordInto(fromAny));

    center.post(NotificationNames::selectedCellDeselected(), &documentB);
    center.post(NotificationNames::selectedCellDeselected());
    center.post(NotificationNames::selectedCellDeselected(), &documentA);

    EXPECT_EQ(fromA.count, 1);
    EXPECT_EQ(fromA.lastObject, &documentA);
    EXPECT_EQ(fromAny.count, 3);
}

TEST(NotificationCenter, ObserversEndWithTheirContextOrWhenRemoved)
{
    NotificationCenter center;
    auto context = std::make_unique<QObject>();
    QObject otherContext;
    Received ofContext;
    Received removed;
    Received ofOther;
    center.addObserver(TestNames::columnDragDidEnd(), context.get(), recordInto(ofContext));
    const auto id = center.addObserver(TestNames::columnDragDidEnd(), &otherContext, recordInto(removed));
    center.addObserver(TestNames::columnDragDidEnd(), &otherContext, recordInto(ofOther));

    center.removeObserver(id);
    context.reset();
    center.post(TestNames::columnDragDidEnd());
    EXPECT_EQ(ofContext.count, 0);
    EXPECT_EQ(removed.count, 0);
    EXPECT_EQ(ofOther.count, 1);

    center.removeObservers(&otherContext);
    center.post(TestNames::columnDragDidEnd());
    EXPECT_EQ(ofOther.count, 1);
}

TEST(NotificationCenter, HandlersMayChangeObserversAndPostWhileBeingCalled)
{
    NotificationCenter center;
    QObject context;
    Received second;
    Received nested;
    Received addedDuringDelivery;
    NotificationCenter::ObserverId secondId = 0;

    center.addObserver(TestNames::completeLoginStart(), &context, [&](const Notification&) {
        center.removeObserver(secondId);
        center.addObserver(TestNames::completeLoginStart(), &context, recordInto(addedDuringDelivery));
        center.post(TestNames::completeLoginSuccess());
    });
    secondId = center.addObserver(TestNames::completeLoginStart(), &context, recordInto(second));
    center.addObserver(TestNames::completeLoginSuccess(), &context, recordInto(nested));

    center.post(TestNames::completeLoginStart());
    EXPECT_EQ(second.count, 0) << "removed by an earlier handler of the same delivery";
    EXPECT_EQ(nested.count, 1) << "a handler's own post is delivered at once";
    EXPECT_EQ(addedDuringDelivery.count, 0) << "observers added during a delivery wait for the next one";

    center.post(TestNames::completeLoginStart());
    EXPECT_EQ(addedDuringDelivery.count, 1);
}

TEST(NotificationCenter, SharedCentreLivesOnTheMainThread)
{
    NotificationCenter& center = NotificationCenter::shared();
    EXPECT_EQ(&center, &NotificationCenter::shared());
    EXPECT_EQ(center.thread(), QCoreApplication::instance()->thread());

    QObject context;
    Received received;
    center.addObserver(NotificationNames::loginWithCode(), &context, recordInto(received));
    center.post(NotificationNames::loginWithCode(), nullptr, {{NotificationKeys::code(), QStringLiteral("X1")}});
    EXPECT_EQ(received.count, 1);
}

TEST(Notification, TypedReadersAnswerNothingForMissingOrIllTypedKeys)
{
    const Notification notification{
        NotificationNames::showAlert(),
        nullptr,
        {
            {QStringLiteral("title"), QStringLiteral("Join failed")},
            {QStringLiteral("number"), 3},
            {QStringLiteral("numberText"), QStringLiteral("3")},
            {QStringLiteral("flag"), true},
            {QStringLiteral("flagText"), QStringLiteral("true")},
            {QStringLiteral("names"), QStringList{"a", "b"}},
            {QStringLiteral("variantNames"), QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
            {QStringLiteral("mixed"), QVariantList{QStringLiteral("a"), 2}},
        },
    };

    EXPECT_EQ(notification.string("title"), QString("Join failed"));
    EXPECT_EQ(notification.string("message"), std::nullopt) << "missing";
    EXPECT_EQ(notification.string("number"), std::nullopt) << "a number is not converted to text";
    EXPECT_EQ(notification.value<int>("numberText"), std::nullopt) << "nor text to a number";
    EXPECT_EQ(notification.boolean("flag"), true);
    EXPECT_EQ(notification.boolean("flagText"), std::nullopt);
    EXPECT_EQ(notification.stringList("names"), QStringList({"a", "b"}));
    EXPECT_EQ(notification.stringList("variantNames"), QStringList({"a", "b"}));
    EXPECT_EQ(notification.stringList("mixed"), std::nullopt) << "one element of another type spoils the list";
    EXPECT_EQ(notification.stringList("title"), std::nullopt);
}
