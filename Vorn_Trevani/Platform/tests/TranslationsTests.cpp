// The translators installed at start-up: the system locale's translation
// from the first folder that has one, none for a locale without one, and
// under it, for every locale, the English singular and plural of the counted
// texts; the translation files are made here from small sources, as the
// build makes them with lrelease.

#include "VornTrevani/Platform/Translations.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

constexpr char context[] = "vorn::TranslationsTest";

// Makes vorn-trevani_<language>.qm in `folder` from the messages of the
// test's context.
bool makeTranslation(const QTemporaryDir& folder, const QString& language, const QByteArray& messages)
{
    const QString name = QStringLiteral("vorn-trevani_") + language;
    const QString source = test::writeTestFile(folder, name + QStringLiteral(".ts"),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"" + language.toUtf8()
            + "\" sourcelanguage=\"en\">\n<context><name>" + context + "</name>" + messages + "</context>\n</TS>\n");
    QProcess lrelease;
    lrelease.start(QStringLiteral(VORN_LRELEASE), {QStringLiteral("-silent"), source, QStringLiteral("-qm"), folder.filePath(name + QStringLiteral(".qm"))});
    return lrelease.waitForFinished(30000) && lrelease.exitStatus() == QProcess::NormalExit && lrelease.exitCode() == 0;
}

QByteArray counted(const char* source, std::initializer_list<const char*> forms)
{
    QByteArray message = QByteArrayLiteral("<message numerus=\"yes\"><source>") + source + "</source><translation>";
    for (const char* form : forms)
        message += QByteArrayLiteral("<numerusform>") + form + "</numerusform>";
    return message + "</translation></message>";
}

// One German text, none of them counted.
bool makeGermanTranslation(const QTemporaryDir& folder)
{
    return makeTranslation(folder, QStringLiteral("de"),
        QByteArrayLiteral("<message><source>Open</source><translation>\xC3\x96" "ffnen</translation></message>"));
}

// The English forms, as translations/vorn-trevani_en.ts holds them.
bool makeEnglishForms(const QTemporaryDir& folder)
{
    return makeTranslation(folder, QStringLiteral("en"),
        counted("%n rows", {"%n row", "%n rows"}) + counted("%n columns", {"%n column", "%n columns"}));
}

QString translated(const char* text, int count = -1) { return QCoreApplication::translate(context, text, nullptr, count); }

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
    EXPECT_EQ(translated("Open"), QStringLiteral("\u00D6ffnen"));
    removeInstalledTranslators();
    EXPECT_EQ(translated("Open"), QStringLiteral("Open"));
}

TEST(Translations, ALocaleWithoutATranslationKeepsTheSourceTexts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(makeGermanTranslation(folder));
    const QStringList installed = installTranslations(QLocale(QStringLiteral("fr_FR")), {folder.path()});
    EXPECT_TRUE(installed.filter(QStringLiteral("vorn-trevani")).isEmpty()) << installed.join(u' ').toStdString();
    EXPECT_EQ(translated("Open"), QStringLiteral("Open"));
    removeInstalledTranslators();
}

// Whatever the locale, a counted text reads in the English singular for one
// and the plural otherwise, unless the locale's translation has it.
class EnglishForms : public ::testing::TestWithParam<const char*> { };

TEST_P(EnglishForms, AreInstalledOnceUnderTheLocalesTranslation)
{
    QTemporaryDir folder;
    ASSERT_TRUE(makeEnglishForms(folder));
    ASSERT_TRUE(makeGermanTranslation(folder));

    const QStringList installed = installTranslations(QLocale(QString::fromLatin1(GetParam())), {folder.path()});
    EXPECT_EQ(installed.filter(QStringLiteral("vorn-trevani_en.qm")).size(), 1) << installed.join(u' ').toStdString();
    const struct {
        int count;
        const char* read;
    } cases[] = {{0, "0 rows"}, {1, "1 row"}, {2, "2 rows"}, {21, "21 rows"}};
    for (const auto& c : cases)
        EXPECT_EQ(translated("%n rows", c.count).toStdString(), c.read) << GetParam();
    EXPECT_EQ(translated("Open"), QLocale(QString::fromLatin1(GetParam())).language() == QLocale::German
            ? QStringLiteral("\u00D6ffnen") : QStringLiteral("Open"));
    removeInstalledTranslators();
    EXPECT_EQ(translated("%n rows", 1), QStringLiteral("1 rows")) << "the source text alone has no singular";
}

INSTANTIATE_TEST_SUITE_P(Locales, EnglishForms, ::testing::Values("en_US", "en_GB", "de_DE", "fr_FR"));

TEST(Translations, ALocalesOwnPluralFormsComeBeforeTheEnglishOnes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(makeEnglishForms(folder));
    // Russian has three forms: one (1, 21), few (2–4, 22–24), many (0, 5–20).
    ASSERT_TRUE(makeTranslation(folder, QStringLiteral("ru"),
        counted("%n rows", {"%n \xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0", "%n \xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB8",
                               "%n \xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA"})));

    installTranslations(QLocale(QStringLiteral("ru_RU")), {folder.path()});
    const struct {
        int count;
        const char* read;
    } cases[] = {{0, "0 строк"}, {1, "1 строка"}, {2, "2 строки"}, {5, "5 строк"}, {21, "21 строка"}, {22, "22 строки"}};
    for (const auto& c : cases)
        EXPECT_EQ(translated("%n rows", c.count).toStdString(), c.read);
    EXPECT_EQ(translated("%n columns", 1), QStringLiteral("1 column")) << "a text the translation lacks reads in English";
    EXPECT_EQ(translated("%n columns", 21), QStringLiteral("21 columns"));
    removeInstalledTranslators();
}
