#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(WidgetTestHarness, RunsAWidgetApplicationOnTheOffscreenPlatform)
{
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QLabel label(QStringLiteral("shown"));
    label.resize(120, 30);
    label.show();
    const QPixmap picture = label.grab();
    EXPECT_EQ(picture.size(), label.size() * picture.devicePixelRatio());
}
