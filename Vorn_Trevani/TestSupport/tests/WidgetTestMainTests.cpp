#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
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

// The views' tests run a second time under the tree's own font set-up
// (urw-fonts.conf, ctest -L urw-fonts). Were its fonts missing, fontconfig
// would fall back to the machine's and that run would only repeat the
// first: under it, the generic families are the fonts it names.
TEST(SecondFontSetUp, UsesTheFontsItNames)
{
    if (!qgetenv("FONTCONFIG_FILE").endsWith("urw-fonts.conf"))
        GTEST_SKIP() << "the machine's own fonts";
    // (Qt adds the foundry, "Nimbus Sans [UKWN]", where two offer a family.)
    const QString sans = QFontInfo(QApplication::font()).family();
    const QString mono = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    EXPECT_TRUE(sans.startsWith(QStringLiteral("Nimbus Sans"))) << sans.toStdString();
    EXPECT_TRUE(mono.startsWith(QStringLiteral("Nimbus Mono PS"))) << mono.toStdString();
}
