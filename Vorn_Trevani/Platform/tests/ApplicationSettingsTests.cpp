// The application settings read and written as the next run reads them: a
// stored value that is not one of the setting's words reads as its default.

#include "VornTrevani/Platform/DefaultPage.h"
#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Platform/FileOpenBehavior.h"
#include "VornTrevani/Platform/LastChartExportSettings.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDebug>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

QString shown(const QVariant& value)
{
    QString text;
    // The temporary QDebug ends with this statement, so its output has reached text before the
    // return.
    QDebug(&text) << value;
    return text;
}

} // namespace

// Only the exact word chooses the canvas. A trailing space, another letter case, a number or a
// missing entry all read as fullScreenTab.
TEST(ApplicationSettings, FileOpenBehaviorIsCanvasOnlyForTheExactWord)
{
    test::StoredSettings settings;
    ASSERT_TRUE(settings.isValid());
    // The invalid QVariant stands for having no entry at all.
    const std::vector<std::pair<QVariant, FileOpenBehavior>> cases{
        {QVariant(), FileOpenBehavior::fullScreenTab},
        {QStringLiteral("canvas"), FileOpenBehavior::canvas},
        {QStringLiteral("fullScreenTab"), FileOpenBehavior::fullScreenTab},
        {QStringLiteral("canvas "), FileOpenBehavior::fullScreenTab},
        {QStringLiteral("Canvas"), FileOpenBehavior::fullScreenTab},
        {3, FileOpenBehavior::fullScreenTab},
    };
    for (const auto& [stored, expected] : cases) {
        // Names the stored value in a failure message, since the cases share one expectation.
        SCOPED_TRACE(shown(stored).toStdString());
        // The cases share one store, so the empty case has to remove the entry rather than just
        // skip writing it.
        if (stored.isValid())
            settings.writer().setValue("Settings.FileOpenBehavior", stored);
        else
            settings.writer().remove("Settings.FileOpenBehavior");
        EXPECT_EQ(readFileOpenBehavior(*settings.read()), expected);
    }
}

// The steps build on each other in one store: nothing saved, a value saved, the value removed, two
// unreadable entries, and a value that cannot be written.
TEST(ApplicationSettings, LastChartExportSettingsRoundTripAndUnreadableBytesReadAsNone)
{
    test::StoredSettings settings;
    ASSERT_TRUE(settings.isValid());
    EXPECT_EQ(readLastChartExportSettings(*settings.read()), std::nullopt);

    const Json chosen = Json::parse(R"({"width":1200,"height":800,"unit":"px","format":"png","scale":2,"isTransparent":false})");
    saveLastChartExportSettings(settings.writer(), chosen);
    const std::optional<Json> read = readLastChartExportSettings(*settings.read());
    ASSERT_TRUE(read);
    // Comparing the serialized text also catches a change in the order of members.
    EXPECT_EQ(read->dump(), chosen.dump()) << "members keep their order";

    saveLastChartExportSettings(settings.writer(), std::nullopt);
    EXPECT_EQ(readLastChartExportSettings(*settings.read()), std::nullopt);
    // Reading none is not proof of removal, because an unreadable entry reads as none too; the key
    // itself has to be looked for.
    EXPECT_FALSE(settings.read()->contains("Settings.LastChartExportSettings")) << "saving none removes the key";

    // The right type with broken content: this gets as far as the JSON parser and is discarded
    // there.
    settings.writer().setValue("Settings.LastChartExportSettings", QByteArray("{not json"));
    EXPECT_EQ(readLastChartExportSettings(*settings.read()), std::nullopt);
    EXPECT_TRUE(settings.read()->contains("Settings.LastChartExportSettings")) << "left in place until the next save";
    // The opposite case: the content is valid JSON, but a QString is refused by its type before
    // any parsing.
    settings.writer().setValue("Settings.LastChartExportSettings", QStringLiteral("{}"));
    EXPECT_EQ(readLastChartExportSettings(*settings.read()), std::nullopt) << "text is not the stored bytes";

    // The byte 0xFF does not occur in UTF-8, so dump() throws and the save removes the key. The
    // entry from the step before is still there, so its absence afterwards shows a real removal.
    saveLastChartExportSettings(settings.writer(), Json(std::string("\xff")));
    EXPECT_FALSE(settings.read()->contains("Settings.LastChartExportSettings")) << "a value JSON cannot write removes the key";
}
