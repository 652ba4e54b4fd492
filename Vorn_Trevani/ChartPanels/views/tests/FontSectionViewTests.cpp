// The font section offscreen: what each control previews and commits (a
// keystroke, a preset, a slider step, a pop-up browse and pick), the bold
// toggle and Reset Formatting, and a family that is not installed kept as
// an entry of its own.

#include "VornTrevani/ChartPanelsViews/FontSectionView.h"

#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

// Fixture that records the section's three signals: previews, commits and withdrawals. The
// starting font is semi-bold at size 13, and the tests use both facts: w600 must read as bold, and
// 13 is the size to fall back to.
class FontSection : public ::testing::Test {
protected:
    FontSection()
    {
        QObject::connect(&section, &FontSectionView::fontPreviewed, &section, [this](const Font& font) { previews.push_back(font); });
        QObject::connect(&section, &FontSectionView::fontCommitted, &section, [this](const Font& font) { commits.push_back(font); });
        QObject::connect(&section, &FontSectionView::previewWithdrawn, &section, [this] { ++withdrawn; });
        section.resize(260, 160);
        section.show();
    }

    FontSectionView section {Font {"Helvetica", 13, FontWeight::w600, false}};
    std::vector<Font> previews;
    std::vector<Font> commits;
    int withdrawn = 0;
};

// The toggle writes fixed weights and does not remember the one it replaced: w600 goes to w400 on
// the first click and to w700 on the second.
TEST_F(FontSection, BoldTogglesBetweenRegularAndBoldAndResetKeepsOnlyTheSize)
{
    QToolButton* bold = section.styleButton(0);
    EXPECT_TRUE(bold->isChecked()) << "w600 shows as bold";
    bold->click();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits.back().weight, FontWeight::w400) << "not the weight before";
    EXPECT_EQ(section.weightPopUp()->currentText(), "Regular");
    bold->click();
    EXPECT_EQ(commits.back().weight, FontWeight::w700);

    // Showing a font is not an edit. The count of 3 below is the two bold clicks plus the reset,
    // so showFont() must add no commit.
    section.showFont(Font {"Georgia", 24, FontWeight::w700, true});
    EXPECT_TRUE(section.styleButton(1)->isChecked());
    section.resetAction()->trigger();
    ASSERT_EQ(commits.size(), 3u);
    // Reset drops family, weight and italic but keeps size 24, which came from the font shown
    // last.
    EXPECT_EQ(commits.back(), (Font {std::string(Font::defaultFamily), 24, FontWeight::w400, false}));
    EXPECT_EQ(section.familySelector()->currentText(), InspectorSectionBuilder::systemFontTitle());
    EXPECT_FALSE(section.styleButton(0)->isChecked());

    // A click on a disabled button emits nothing, so the count stays at 3.
    section.styleButton(2)->click();
    section.styleButton(3)->click();
    EXPECT_EQ(commits.size(), 3u) << "underline and strikethrough are disabled";
    EXPECT_TRUE(previews.empty());
}

TEST_F(FontSection, SizeFieldPreviewsEachKeystrokeAndCommitsAtTheEnd)
{
    QLineEdit* field = section.sizeInput()->inputTextField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("20"));
    EXPECT_TRUE(commits.empty());
    // Two keys give two previews, 2 and then 20. The slider follows the typed size, and its move
    // must not add a preview of its own.
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews.back().size, 20);
    EXPECT_EQ(section.sizeSlider()->value(), 20);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits.back().size, 20);

    section.sizeInput()->pickPreset(36);
    EXPECT_EQ(previews.back().size, 36) << "a preset previews";
    EXPECT_EQ(commits.back().size, 36) << "and commits";

    section.showFont(Font {"Helvetica", 150, FontWeight::w400, false});
    EXPECT_EQ(section.sizeSlider()->value(), 100) << "a size above the slider's range shows at its end";
    // Typing and the preset have left previews behind; clearing them lets the next count cover the
    // key step alone.
    previews.clear();
    section.sizeSlider()->setFocus();
    QTest::keyClick(section.sizeSlider(), Qt::Key_Left);
    ASSERT_EQ(previews.size(), 1u);
    // The step starts from the slider's clamped position, not from the font's size: 150 shows as
    // 100, and one step left gives 99.
    EXPECT_EQ(previews.back().size, 99);
    EXPECT_EQ(commits.back().size, 99) << "a key step on the slider commits";
}

// Typing "20a" previews 2 and 20, while the "a" makes the text unreadable and previews nothing.
// The page would still show 20, so Return has to withdraw that preview and put the field, the
// slider and the current font back to 13.
TEST_F(FontSection, ASizeThatDoesNotReadWithdrawsTheTypedPreview)
{
    QLineEdit* field = section.sizeInput()->inputTextField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("20a"));
    ASSERT_EQ(previews.size(), 2u) << "2 and 20 previewed";
    EXPECT_EQ(section.sizeSlider()->value(), 20);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(withdrawn, 1) << "the preview of 20 is taken back";
    EXPECT_EQ(section.currentFont().size, 13);
    EXPECT_EQ(field->text(), QStringLiteral("13"));
    EXPECT_EQ(section.sizeSlider()->value(), 13);

    // After a commit, an unreadable entry returns to the committed size.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("30"));
    QTest::keyClick(field, Qt::Key_Return);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("4x"));
    QTest::keyClick(field, Qt::Key_Return);
    // The fallback is the last committed size, 30, and no longer the 13 the section was built
    // with.
    EXPECT_EQ(withdrawn, 2);
    EXPECT_EQ(section.currentFont().size, 30);
    EXPECT_EQ(field->text(), QStringLiteral("30"));
}

TEST_F(FontSection, PopUpsPreviewWhileBrowsedAndWithdrawWhenDismissed)
{
    QComboBox* weight = section.weightPopUp();
    weight->showPopup();
    // The entries run in steps of 100 from w100, so index 8 is w900 and index 2, picked below, is
    // w300.
    Q_EMIT weight->highlighted(8);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews.back().weight, FontWeight::w900);
    weight->hidePopup();
    // Running the event loop briefly lets a withdrawal that waits for it arrive before the count
    // is checked.
    QTest::qWait(1);
    EXPECT_EQ(withdrawn, 1) << "a dismissal takes the browse back";
    EXPECT_TRUE(commits.empty());

    // A pick hides the pop-up before it reports the activated entry. Hiding alone therefore cannot
    // count as a dismissal, and this sequence keeps the two apart.
    weight->showPopup();
    weight->hidePopup();
    weight->setCurrentIndex(2);
    Q_EMIT weight->activated(2);
    QTest::qWait(1);
    EXPECT_EQ(withdrawn, 1) << "a pick is not withdrawn";
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits.back().weight, FontWeight::w300);
}

TEST_F(FontSection, AFamilyNotInstalledIsShownAsAnEntryOfItsOwn)
{
    section.showFont(Font {"Not Installed Sans", 12, FontWeight::w400, false});
    inspector::FontFamilySelector* family = section.familySelector();
    EXPECT_EQ(family->currentText(), "Not Installed Sans");
    // Opening the pop-up fills the family list, and filling it must not lose the current entry,
    // although that family is not among the installed ones.
    family->showPopup();
    ASSERT_TRUE(family->isMenuPopulated());
    EXPECT_EQ(family->currentText(), "Not Installed Sans");
    // The system entry is found by its title, since its place in the list depends on the machine.
    const int system = family->findText(InspectorSectionBuilder::systemFontTitle());
    ASSERT_GE(system, 0);
    Q_EMIT family->highlighted(system);
    ASSERT_EQ(previews.size(), 1u);
    // The entry's title is for display; the font receives the default family's own name instead.
    EXPECT_EQ(previews.back().family, Font::defaultFamily);
    family->hidePopup();
    family->setCurrentIndex(system);
    Q_EMIT family->activated(system);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits.back().family, Font::defaultFamily);
    // Picking a family changes that one property, so the size of the font shown, 12, is carried
    // into the commit.
    EXPECT_EQ(commits.back().size, 12);
}

} // namespace
} // namespace vorn::panels
