/*
 * Proves that a zero-delay timer fires once exec() runs.
 */
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

TEST(TestHarness, EventLoopRunsQueuedWork)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        // Without this, exec() would not return.
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(ran);
}
