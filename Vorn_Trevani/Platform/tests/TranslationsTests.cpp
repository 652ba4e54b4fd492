// The translator installed at start-up: the system locale's translation
// from the first folder that has one, none for a locale without one; the
// translation file is made here from a small source, as the build makes
// them with lrelease.

#include "VornTrevani/Platform/Translations.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Makes vorn-trevani_de.qm in `folder` with one German text.
bool makeGermanTranslation(const QTemporaryDir& folder)
{
    const QString source = test::writeTestFile(folder, QStringLiteral("vorn-trevani_de.ts"),
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
                          "<context><name>vorn::TranslationsTest</name><message><source>Open</source>"
                          "<translation>\xC3\x96" "ffnen</translation></message></context>\n</TS>\n"));
    QProcess lrelease;
    lrelease.start(QStringLiteral(VORN_LRELEASE), {source, QStringLiteral("-qm"), folder.filePath(QStringLiteral("vorn-trevani_de.qm"))});
    return lrelease.waitForFinished(30000) && lrelease.exitStatus() == QProcess::NormalExit && lrelease.exitCode() == 0;
}

void removeInstalledTranslators()
{
    // A translator removes itself from the application as it goes.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
}

} // namespace

TEST(Translations, TheLocalesTranslationFromTheFirstFolderThatHasOneIsInstalled)
{
    QTemporaryDir empty;
    QTemporaryDir folder;
    ASSERT_TRUE(makeGermanTranslation(folder));

    const QStringList installed = installTranslations(QLocale(QStringLiteral("de_DE")), {empty.path(), folder.path()});
    ASSERT_EQ(installed.filter(QStringLiteral("vorn-trevani_de.qm")).size(), 1) << installed.join(u' ').toStdString();
    EXPECT_EQ(QCoreApplication::translate("vorn::TranslationsTest", "Open"), QStringLiteral("\u00D6ffnen"));
    removeInstalledTranslators();
    EXPECT_EQ(QCoreApplication::translate("vorn::TranslationsTest", "Open"), QStringLiteral("Open"));
}

TEST(Translations, ALocaleWithoutATranslationKeepsTheSourceTexts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(makeGermanTranslation(folder));
    const QStringList installed = installTranslations(QLocale(QStringLiteral("fr_FR")), {folder.path()});
    EXPECT_TRUE(installed.filter(QStringLiteral("vorn-trevani")).isEmpty()) << installed.join(u' ').toStdString();
    EXPECT_EQ(QCoreApplication::translate("vorn::TranslationsTest", "Open"), QStringLiteral("Open"));
    removeInstalledTranslators();
}
