/*
 * Checks three inspector helpers: the status text of a cell value, the slider steps and writing of
 * frame settings, and the list of tabs. Most of it calls plain functions with fixed values. The
 * settings write runs against a real document instead, because its effects are an edited flag and
 * an announcement.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Inspector/FrameSettingsSteps.h"
#include "VornTrevani/Inspector/InspectorTabs.h"
#include "VornTrevani/Inspector/ValueInformation.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(ValueInformation, CountsUserPerceivedCharactersOrSaysNull)
{
    EXPECT_EQ(valueStatusText(QStringLiteral("e\u0301")), QStringLiteral("Length: 1 characters")) << "a combining accent";
    EXPECT_EQ(valueStatusText(QString::fromUtf8("\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7")),
        QStringLiteral("Length: 1 characters"))
        << "an emoji of several code points";
    // QString() is a null string, but the optional around it is filled. Only an empty optional
    // means NULL.
    EXPECT_EQ(valueStatusText(QString()), QStringLiteral("Length: 0 characters")) << "an empty text is not NULL";
    // The line break counts as one character: 3 + 1 + 5 = 9.
    EXPECT_EQ(valueStatusText(QStringLiteral("two\nlines")), QStringLiteral("Length: 9 characters"));
    EXPECT_EQ(valueStatusText(std::nullopt), QStringLiteral("Value is NULL"));
}

// Position and value map both ways and clamp at the ends: size 2 gives position 0 and size 40
// position 4, while positions -3 and 9 give sizes 8 and 16.
TEST(FrameSettingsSteps, SlidersSnapToTheirSteps)
{
    EXPECT_EQ(fontSizePosition(12), 2);
    EXPECT_EQ(fontSizePosition(13.1), 3);
    EXPECT_EQ(fontSizePosition(2), 0) << "below the range: its end";
    EXPECT_EQ(fontSizePosition(40), 4);
    EXPECT_EQ(fontSizeAt(-3), 8);
    EXPECT_EQ(fontSizeAt(9), 16);
    EXPECT_EQ(columnsWidthPosition(100), 2);
    EXPECT_EQ(columnsWidthPosition(160), 4);
    EXPECT_EQ(columnsWidthAt(6), 200);
    // NaN compares false with every number, so ordinary clamping cannot place it; position 0 is
    // the defined answer.
    EXPECT_EQ(columnsWidthPosition(std::numeric_limits<double>::quiet_NaN()), 0);
    // Each width must lead back to its own position, or a slider would jump after being set from
    // stored settings.
    for (int position = 0; position < int(frameColumnWidths.size()); ++position)
        EXPECT_EQ(columnsWidthPosition(columnsWidthAt(position)), position);
}

TEST(FrameSettingsSteps, ANewStyleIsAnUnsavedChangeAnnouncedToThatFrameOnly)
{
    test::RecordingEnvironment environment;
    Document document(environment.services());
    auto frame = DataFrame::make(&document, test::flowFrame("orders"));
    auto other = DataFrame::make(&document, test::flowFrame("other"));
    document.itemsManager()->insertItem({frame, other}, false);
    // Clears the edited state after the setup, so that isEdited() below can only come from the
    // settings change.
    document.updateChangeCount(Document::ChangeKind::cleared);
    // Created after the insertion, so it does not record what the setup announced.
    test::FrameChangeRecorder recorder(document);

    EXPECT_EQ(frame->settings, DataFrameSettings()) << "mono, 12, 100";
    DataFrameSettings settings = frame->settings;
    settings.fontSize = 14;
    changeFrameSettings(*frame, settings);
    EXPECT_EQ(frame->settings.fontSize, 14);
    EXPECT_TRUE(document.isEdited());
    const auto announced = recorder.naming(FrameChange::settings);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].frameId, frame->id());
    // Writes the same settings again; the count of 1 covers both calls.
    changeFrameSettings(*frame, settings);
    EXPECT_EQ(recorder.naming(FrameChange::settings).size(), 1u) << "unchanged: nothing";
    EXPECT_EQ(other->settings, DataFrameSettings());
}

// The order is checked by index, so inserting or moving a tab has to be matched here.
TEST(InspectorTabs, ShowColumnsPreviewAndSettingsInThatOrder)
{
    const auto tabs = inspectorTabs();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0].section, InspectorSectionType::columns);
    EXPECT_EQ(tabs[1].section, InspectorSectionType::preview);
    EXPECT_EQ(tabs[2].section, InspectorSectionType::settings);
    EXPECT_EQ(tabs[1].helpText, QStringLiteral("Value information"));
    EXPECT_EQ(tabs[2].accessibilityIdentifier, QStringLiteral("InspectorPickerSettings"));
}

} // namespace
} // namespace vorn
