// Sections, sliders, corner radii, anchors (by mouse and by keys), category lists, theme pop-ups and
// the row builders, as a person uses them.

#include "InspectorTestSupport.h"

#include "VornTrevani/ChartInspectorViews/AnchorGridControl.h"
#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/ColorPaletteInput.h"
#include "VornTrevani/ChartInspectorViews/CategoryColorListView.h"
#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/ColorPainting.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/DisclosureSectionView.h"
#include "VornTrevani/ChartInspectorViews/FoldingArea.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ChartInspectorViews/ThemePreviewPopUp.h"
#include "VornTrevani/ControlsViews/DatePickerField.h"
#include "VornTrevani/ControlsViews/StepperButtons.h"
#include "VornTrevani/Controls/SystemColors.h"

#include "ChartSpec/Themes/ChartThemes.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn::inspector {
namespace {

using test::Trace;

// The section reports a change of state, not an assignment, and its content is hidden at the end
// of a fold that may be overtaken by an unfold.
TEST(CollapsibleSection, OneChevronClickFoldsOnceAndTheSameValueDoesNothing)
{
    CollapsibleSectionView section(QStringLiteral("Style"), true);
    auto* content = new QLabel(QStringLiteral("rows"));
    // From here the section owns the label; the end of the test checks this.
    section.setContentView(content);
    section.resize(260, 200);
    section.show();
    std::vector<bool> changes;
    QObject::connect(&section, &CollapsibleSectionView::expandedChanged, [&](bool e) { changes.push_back(e); });
    QTest::mouseClick(section.disclosureButton(), Qt::LeftButton);
    EXPECT_FALSE(section.isExpanded());
    EXPECT_EQ(changes, std::vector<bool> {false}) << "the button and the header never both act on one click";
    // A click on the header away from the button toggles as well, which gives the second report.
    QTest::mouseClick(section.headerArea(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 15));
    EXPECT_TRUE(section.isExpanded());
    // The section is already open, so the number of reports stays at two.
    section.setExpanded(true);
    EXPECT_EQ(changes.size(), 2u);
    // Folding and unfolding follow each other without a wait, so the first animation is overtaken.
    // Its end must not hide the content that the second call wants shown.
    section.setExpanded(false);
    section.setExpanded(true);
    // The 80 ms on top of the folding time let the animation finish before the state is read.
    QTest::qWait(CollapsibleSectionView::foldMs + 80);
    EXPECT_TRUE(section.contentContainer()->isVisible()) << "folding and at once unfolding leaves the content shown";
    section.setExpanded(false);
    QTest::qWait(CollapsibleSectionView::foldMs + 80);
    EXPECT_FALSE(section.contentContainer()->isVisible());
    // The section is folded at this point, so forbidding collapse has to open it, and the header
    // click further down must then have no effect.
    section.setAllowsCollapsing(false);
    EXPECT_TRUE(section.isExpanded()) << "a section that must stay open opens";
    EXPECT_FALSE(section.disclosureButton()->isVisible());
    QTest::mouseClick(section.headerArea(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 15));
    EXPECT_TRUE(section.isExpanded());
    section.setTitle(QStringLiteral("Border"));
    EXPECT_EQ(section.title(), QStringLiteral("Border"));
    // A `QPointer` turns null when its object is deleted, which makes the deletion observable.
    QPointer<QLabel> previous = content;
    section.setContentView(nullptr);
    // No event loop returns control here, so an object released with `deleteLater` would still
    // exist; this call carries out such pending deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(previous) << "the section owns its content";
}

// Unlike the collapsible section, this one reports an assignment of the value it already has.
TEST(DisclosureSection, TheTitleTogglesAndEveryAssignmentReports)
{
    DisclosureSectionView section(QStringLiteral("Swatches"));
    section.setContentView(new QLabel(QStringLiteral("grid")));
    section.show();
    std::vector<bool> changes;
    QObject::connect(&section, &DisclosureSectionView::expandedChanged, [&](bool e) { changes.push_back(e); });
    // The section starts open, so the title click folds it (false), the button opens it (true),
    // and the assignment repeats true.
    QTest::mouseClick(section.titleLabel(), Qt::LeftButton);
    section.disclosureButton()->click();
    section.setExpanded(true);
    EXPECT_EQ(changes, (std::vector<bool> {false, true, true}));
    EXPECT_EQ(section.disclosureButton()->focusPolicy(), Qt::TabFocus) << "the keyboard opens and closes it too";
    // The content is exchanged while the fold has only begun, so the new label arrives in the
    // middle of the animation and must end up hidden with it.
    section.setExpanded(false);
    section.setContentView(new QLabel(QStringLiteral("other")));
    QTest::qWait(DisclosureSectionView::foldMs + 80);
    EXPECT_FALSE(section.contentContainer()->isVisible()) << "new content stays folded away";
}

// `valueChanged` marks the live steps, and `editEnded` marks the point where an owner can store
// one finished edit.
TEST(CommittingSlider, OneEditEndPerChangedDragOrKeyPress)
{
    CommittingSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(200, 24);
    slider.show();
    int live = 0;
    int ended = 0;
    QObject::connect(&slider, &QSlider::valueChanged, [&] { ++live; });
    QObject::connect(&slider, &CommittingSlider::editEnded, [&] { ++ended; });
    slider.setValue(50);
    // Setting the value from code raises `valueChanged` too, so the counter is reset before the
    // user's part begins.
    live = 0;
    // Value 50 of 0 to 100 puts the knob at the middle of the 200 pixel slider, x = 100.
    const QPoint knob(100, 12);
    test::drag(&slider, knob, QPoint(160, 12));
    EXPECT_GT(live, 1);
    EXPECT_EQ(ended, 1) << "one drag, one end";

    slider.setValue(50);
    live = 0;
    ended = 0;
    // The value moves and comes back within one press, so live changes occur, yet the value at
    // release equals the value at press.
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, knob);
    QTest::mouseMove(&slider, QPoint(160, 12));
    QTest::mouseMove(&slider, knob);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, knob);
    EXPECT_GT(live, 0);
    EXPECT_EQ(ended, 0) << "a drag back to its start ends no edit";
    // Each key press is an edit of its own: two presses, two ends.
    QTest::keyClick(&slider, Qt::Key_Right);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(ended, 2);
    // At the maximum the Right key has nowhere to go. The count staying at 2 also shows that
    // `setValue` ends no edit.
    slider.setValue(100);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(ended, 2) << "a key press that changes nothing ends nothing";
}

TEST(CornerRadiusControl, DragsAreLiveTogglesCommitAndNegativesAreZero)
{
    CornerRadiusControlView control(chart::CornerRadii::uniform(0));
    control.resize(240, 120);
    control.show();
    Trace trace;
    QObject::connect(&control, &CornerRadiusControlView::radiiChanged, [&](const chart::CornerRadii& r) { trace.add("live", r.topLeft); });
    // A commit adds two entries, the top left radius and the sum of all four, so the sum reveals
    // whether the other corners followed.
    QObject::connect(&control, &CornerRadiusControlView::radiiCommitted, [&](const chart::CornerRadii& r) {
        trace.add("commit", r.topLeft);
        trace.add("commitAll", r.topLeft + r.topRight + r.bottomRight + r.bottomLeft);
    });
    CommittingSlider* slider = control.slider();
    // The wide range makes a short drag pass through many values.
    slider->setRange(0, 500);
    test::drag(slider, QPoint(5, slider->height() / 2), QPoint(slider->width() / 3, slider->height() / 2), 4);
    const int dragged = slider->value();
    EXPECT_GT(dragged, 0);
    EXPECT_GE(trace.count("live"), 2u);
    // The count goes by prefix, and the space after "commit" keeps the "commitAll" entries out of
    // it.
    EXPECT_EQ(trace.count("commit "), 1u);
    EXPECT_EQ(control.uniformInput()->value(), dragged);
    // In uniform mode the four corners are equal, so the sum is four times the slider's value; a
    // drag ending at 150 would give "commitAll 600".
    EXPECT_EQ(trace.events.back(), "commitAll " + std::to_string(dragged * 4));

    trace.clear();
    // Unequal corners switch the control to one input per corner.
    control.setRadii(chart::CornerRadii(2, 8, 8, 8));
    EXPECT_TRUE(control.isPerCornerMode());
    EXPECT_TRUE(trace.events.empty()) << "setRadii reports nothing";
    // Going back to a single radius takes the top left one for all corners: 2, 8, 8, 8 becomes
    // four times 2, so the sum is 8. The toggle commits without a live report.
    control.modeToggleButton()->click();
    EXPECT_FALSE(control.isPerCornerMode());
    EXPECT_EQ(control.slider()->value(), 2);
    EXPECT_EQ(trace.events, (std::vector<std::string> {"commit 2", "commitAll 8"}));
    // Splitting again starts each corner from the uniform radius, so this corner reads 2 and no
    // longer 8.
    control.modeToggleButton()->click();
    EXPECT_EQ(control.cornerInput(2)->value(), 2);

    trace.clear();
    NumberInputView* bottomRight = control.cornerInput(2);
    bottomRight->inputTextField()->clear();
    QTest::keyClicks(bottomRight->inputTextField(), QStringLiteral("-5"));
    QTest::keyClick(bottomRight->inputTextField(), Qt::Key_Return);
    // Three corners stay at 2 and the fourth counts as 0 instead of -5, which gives 6.
    EXPECT_EQ(trace.events.back(), "commitAll 6") << "a negative corner is 0";
}

// A click on the dot already chosen is still reported, so the owner can act on it, but it costs no
// repaint.
TEST(AnchorGridControl, EveryClickReportsAndOnlyAChangeRedraws)
{
    AnchorGridControl control;
    control.resize(64, 44);
    control.show();
    std::vector<chart::Anchor> chosen;
    QObject::connect(&control, &AnchorGridControl::anchorChosen, [&](chart::Anchor a) { chosen.push_back(a); });
    EXPECT_EQ(control.value(), chart::Anchor::center);
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(21, 11));
    EXPECT_EQ(chosen.back(), chart::Anchor::topLeft) << "between top left and top, the lower index";
    // The count is taken after the first choice, so the comparison below sees just the repeated
    // click.
    const int redraws = control.redrawRequests();
    // Close to the top left dot, which is already chosen: the second report comes, the redraw does
    // not.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_EQ(control.redrawRequests(), redraws);
    // Near the control's outer corner, well away from the dot itself, and still assigned to the
    // nearest one.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(63, 43));
    EXPECT_EQ(control.value(), chart::Anchor::bottomRight);
    const QImage image = test::picture(&control);
    const QColor accent = control.palette().color(QPalette::Highlight);
    // Colours are compared per channel with a tolerance, since the drawn edges and the accent
    // colour vary between platforms.
    EXPECT_TRUE(test::closeTo(image.pixelColor(53, 33), accent, 20)) << "the chosen dot in the accent colour";
    EXPECT_FALSE(test::closeTo(image.pixelColor(11, 11), accent, 40)) << "the others are not";
    // Sums the differences of the three channels; a smaller sum means closer to the accent colour.
    const auto distance = [&](QColor c) {
        return std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) + std::abs(c.blue() - accent.blue());
    };
    // The guides may be fainter than the dot, so each is compared with a point six pixels beside
    // it rather than with a fixed colour.
    EXPECT_LT(distance(image.pixelColor(58, 33)), distance(image.pixelColor(58, 27))) << "a guide runs to the right edge";
    EXPECT_LT(distance(image.pixelColor(53, 39)), distance(image.pixelColor(47, 39))) << "and one to the bottom edge";
    EXPECT_EQ(control.accessibleDescription(), QStringLiteral("Bottom Right"));
}

// The keyboard has to reach the control, move the choice and leave the focus in place, and
// assistive technology must be able to read the result.
TEST(AnchorGridControl, TabReachesItAndArrowsChooseTheNextDot)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* control = new AnchorGridControl(&window);
    before->setGeometry(0, 0, 80, 20);
    control->setGeometry(0, 30, 64, 44);
    window.resize(100, 80);
    window.show();
    window.activateWindow();
    // Key events and focus changes depend on an active window, so the test stops here if the
    // platform does not activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    std::vector<chart::Anchor> chosen;
    QObject::connect(control, &AnchorGridControl::anchorChosen, [&](chart::Anchor a) { chosen.push_back(a); });
    const QColor accent = control->palette().color(QPalette::Highlight);
    before->setFocus();
    // The point (1, 22) lies on the left edge at half height, where the focus outline is drawn; it
    // is sampled before and after Tab.
    EXPECT_FALSE(test::closeTo(test::picture(control).pixelColor(1, 22), accent, 40)) << "no outline without focus";
    QTest::keyClick(before, Qt::Key_Tab);
    // Asserted rather than expected, because the keys that follow are meaningless if the focus
    // went elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), control);
    EXPECT_TRUE(test::closeTo(test::picture(control).pixelColor(1, 22), accent, 40)) << "the focus shows";

    using A = chart::Anchor;
    // Ten keys give eight reports: the second Left at the left edge and the last Down at the
    // bottom edge lead nowhere and are silent.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return,
             Qt::Key_Down, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(control, key);
    EXPECT_EQ(chosen, (std::vector<A> {A::left, A::topLeft, A::top, A::center, A::center, A::center, A::bottom, A::bottomRight}))
        << "past an edge an arrow reports nothing; Space and Return report the chosen dot again";
    // The arrows that ran into an edge must not have moved the focus to a neighbouring widget.
    EXPECT_EQ(QApplication::focusWidget(), control);
    const QImage image = test::picture(control);
    EXPECT_TRUE(test::closeTo(image.pixelColor(53, 33), accent, 20)) << "the chosen dot is drawn in the accent colour";
    EXPECT_FALSE(test::closeTo(image.pixelColor(32, 22), accent, 40));
    // This is the interface a screen reader uses; the name stays the same while the value follows
    // the chosen dot.
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(readable);
    EXPECT_EQ(readable->text(QAccessible::Name), QStringLiteral("Anchor"));
    EXPECT_EQ(readable->text(QAccessible::Value), QStringLiteral("Bottom Right"));
}

// The line edits before and after the control give Tab a place to come from and a place to go to,
// which shows that the control is one stop.
TEST(SegmentedControl, TabStopsOnceAndTheArrowsGoAlongTheSegments)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* control = new SegmentedControl(QStringList{QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("3x")}, &window);
    auto* after = new QLineEdit(&window);
    before->setGeometry(0, 0, 80, 20);
    control->setGeometry(0, 30, 120, 24);
    after->setGeometry(0, 60, 80, 20);
    window.resize(130, 90);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    std::vector<int> chosen;
    QObject::connect(control, &SegmentedControl::segmentSelected, [&](int index) { chosen.push_back(index); });
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control->segment(0));
    // Right, Right, Right (past the end: stays), Left, Space; the next Tab leaves the control.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), control->segment(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The arrows moved the focus without choosing; the single report comes from Space.
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(control->selectedIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after) << "one stop: Tab goes on past the other segments";
    // Shift+Tab enters from behind, where segment 2 is nearer, and still lands on segment 1.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control->segment(1)) << "Shift+Tab comes back to the segment last chosen";
}

// Row, well and entry share one index, and hiding a row by search leaves the indices of the others
// as they are.
TEST(CategoryColorList, PalettesRecolourEveryCategoryAndSearchHidesRows)
{
    std::vector<CategoryColorListView::Entry> entries;
    // Nine titles are one more than the longest list without a search field, and two of them share
    // the beginning "Nor".
    for (const char* title : {"North", "Nordic", "South", "East", "West", "Up", "Down", "Left", "Right"})
        entries.push_back({QString::fromLatin1(title), systemColors::gray});
    CategoryColorListView list(entries);
    list.show();
    EXPECT_FALSE(list.searchField()->isHidden()) << "9 categories get a search field";
    std::vector<chart::Color> palette;
    QObject::connect(&list, &CategoryColorListView::paletteChosen, [&](const std::vector<chart::Color>& c) { palette = c; });
    // Choosing a palette hands over one colour per category, in row order, and recolours the wells
    // at once.
    list.paletteSelector()->menu()->actions().first()->trigger();
    ASSERT_EQ(palette.size(), 9u);
    EXPECT_EQ(list.well(1)->color(), palette[1]);
    // The button keeps its prompt after a choice, so it does not claim that the colours still
    // match a palette.
    EXPECT_EQ(list.paletteSelector()->text(), QStringLiteral("Choose palette…"));
    // Capital letters find "North" and "Nordic", so the search ignores case; "South" has no such
    // part and is hidden.
    list.searchField()->setText(QStringLiteral("NOR"));
    EXPECT_FALSE(list.row(0)->isHidden());
    EXPECT_FALSE(list.row(1)->isHidden());
    EXPECT_TRUE(list.row(2)->isHidden());
    list.searchField()->clear();
    EXPECT_FALSE(list.row(2)->isHidden());

    // The same entries without the last one, to test the other side of the limit.
    std::vector<CategoryColorListView::Entry> eight(entries.begin(), entries.begin() + 8);
    CategoryColorListView short8(eight);
    EXPECT_TRUE(short8.searchField()->isHidden());
    Trace trace;
    QObject::connect(&short8, &CategoryColorListView::colorEdited, [&](int i, const chart::Color&) { trace.add("live", i); });
    QObject::connect(&short8, &CategoryColorListView::colorCommitted, [&](int i, const chart::Color&) { trace.add("commit", i); });
    // The popover is opened first, and then its palette's signal is emitted in place of a click on
    // a swatch.
    short8.well(3)->showPopover();
    short8.well(3)->popoverContent()->paletteInput()->colorSelected(systemColors::red);
    // One pick from the palette is a live change and a finished edit together, both carrying the
    // row's index.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live 3", "commit 3"}));
    // Closed by hand while the list that it belongs to still exists.
    short8.well(3)->popover()->hide();
}

TEST(CategoryColorList, ALongCategoryEndsInAnEllipsisBesideItsWell)
{
    const QString longTitle = QStringLiteral("Northern Territories and Outlying Islands of the Region");
    CategoryColorListView list({{longTitle, systemColors::gray}, {QStringLiteral("South"), systemColors::red}});
    // At 180 pixels the long title cannot fit beside its well, so the label has to give way.
    list.resize(180, list.sizeHint().height());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto* label = list.row(0)->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    // The shortened text, ellipsis included, has to fit the label, or its end would be cut off.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    // A title that fits is left as it is.
    EXPECT_EQ(list.row(1)->findChild<QLabel*>()->text(), QStringLiteral("South"));
    // The well keeps its full size however long the title is.
    EXPECT_EQ(list.well(0)->size(), QSize(56, 18));
    EXPECT_LE(list.well(0)->mapTo(&list, QPoint(56, 0)).x(), list.width()) << "the well stays in view";
}

TEST(ThemePreviewPopUp, DrawsEachThemesBarsAndReportsItsIdentifier)
{
    chart::ChartTheme theme = chart::defaultTheme();
    // A white background and three known colours replace those of the default theme, so the pixel
    // checks do not depend on it.
    theme.background = chart::Color::srgb(1, 1, 1);
    theme.palette.categorical = {systemColors::red, systemColors::green, systemColors::blue};
    const QImage image = themePreviewPixmap(theme, QSize(40, 22), 1).toImage();
    // Bar i of 3.6 points from x = 5 + i × 6.6, standing on y = 17.
    EXPECT_TRUE(test::closeTo(image.pixelColor(6, 16), toQColor(systemColors::red), 30));
    // Bar 1 covers x from 11.6 to 15.2, so 13 is inside it; likewise 19 is inside bar 2 and 26
    // inside bar 3. Row 16 is just above the base line, where even a short bar is drawn.
    EXPECT_TRUE(test::closeTo(image.pixelColor(13, 16), toQColor(systemColors::green), 30));
    EXPECT_TRUE(test::closeTo(image.pixelColor(19, 16), toQColor(systemColors::blue), 30));
    // Bar 3 is the fourth of a palette with three colours, so it takes the first one again.
    EXPECT_TRUE(test::closeTo(image.pixelColor(26, 16), toQColor(systemColors::red), 30)) << "the palette starts again";
    EXPECT_TRUE(test::closeTo(image.pixelColor(20, 2), Qt::white, 3)) << "the background above the bars";

    std::vector<ThemeEntry> entries;
    // The identifiers and names are passed with their lengths, so the conversion does not rely on
    // a terminating zero.
    for (const chart::ChartThemeProvider& provider : chart::ChartThemeRegistry::all())
        entries.push_back({QString::fromLatin1(provider.themeId.data(), qsizetype(provider.themeId.size())),
            QString::fromLatin1(provider.displayName.data(), qsizetype(provider.displayName.size())), provider.theme()});
    ThemePreviewPopUp popUp(entries, QStringLiteral("dark"));
    EXPECT_EQ(popUp.currentText(), QStringLiteral("Dark"));
    QString chosen;
    QObject::connect(&popUp, &ThemePreviewPopUp::themeChosen, [&](const QString& id) { chosen = id; });
    // Entry 3 has to report the identifier of the theme, not its displayed name; this depends on
    // the order in the registry.
    popUp.activated(3);
    EXPECT_EQ(chosen, QStringLiteral("bold"));
    // An identifier that matches no entry selects the first one instead of leaving the popup
    // empty.
    ThemePreviewPopUp unmatched(entries, QStringLiteral("none"));
    EXPECT_EQ(unmatched.currentIndex(), 0);
}

TEST(InspectorControlsView, RowsReportThroughTheirClosuresUntilTheyGo)
{
    // Made on the heap because the test itself deletes it, to see what happens to the rows.
    auto* rows = new InspectorControlsView;
    Trace trace;
    // The second field has no live closure and no suffix, so its stepper click shows that a null
    // closure is skipped while the commit still arrives.
    std::vector<NumberInputView*> inputs = rows->addNumberFieldsRow({
        {QStringLiteral("Width"), QStringLiteral("pt"), 0, 10, 1, 2, [&](double v) { trace.add("live", v); },
            [&](double v) { trace.add("commit", v); }},
        {QStringLiteral("Dash"), std::nullopt, 0, 10, 1, 0, nullptr, [&](double v) { trace.add("dash", v); }},
    });
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0]->labelTextField()->text(), QStringLiteral("Width"));
    EXPECT_EQ(inputs[0]->suffixLabel()->text(), QStringLiteral("pt"));
    inputs[0]->inputTextField()->clear();
    QTest::keyClicks(inputs[0]->inputTextField(), QStringLiteral("5"));
    QTest::keyClick(inputs[0]->inputTextField(), Qt::Key_Return);
    inputs[0]->stepper()->upButton()->click();
    inputs[1]->stepper()->upButton()->click();
    // Return after "5" repeats the live report before committing, and the step to 6 does both
    // again. The Dash field adds its commit alone.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live 5", "live 5", "commit 5", "live 6", "commit 6", "dash 1"}));

    trace.clear();
    // Index 2 lies past the two segments, so the row starts with none selected.
    SegmentedControl* none = rows->addSegmentedRow(QStringLiteral("Fit"), {"Contain", "Cover"}, 2, [&](int i) { trace.add("segment", i); });
    EXPECT_EQ(none->selectedIndex(), -1);
    none->segment(1)->click();
    EXPECT_EQ(none->selectedIndex(), 1);
    BoolInput* box = rows->addCheckboxRow(QStringLiteral("Visible"), true, false, [&](bool on) { trace.add("box", on); });
    // The box starts checked, so the click turns it off and the closure gets false, recorded as 0.
    box->checkbox()->click();
    AnchorGridControl* anchor = rows->addAnchorRow(QStringLiteral("Anchor"), chart::Anchor::top, true, [&](chart::Anchor a) { trace.add("anchor", int(a)); });
    EXPECT_EQ(anchor->value(), chart::Anchor::top);
    rows->addButton(QStringLiteral("Reset"), [&] { trace.add("button"); })->click();
    ColorInputView* color = rows->addColorRow(QStringLiteral("Color"), systemColors::blue, false, [&](const chart::Color&) { trace.add("color"); },
        [&](const chart::Color&) { trace.add("colorCommit"); });
    EXPECT_EQ(color->value(), systemColors::blue);
    EXPECT_EQ(color->colorWell()->accessibleName(), QStringLiteral("Color"));
    DatePickerField* date = rows->addDateRow(QStringLiteral("Start"), QDate(2024, 5, 1), false, [&](const QDate& d) { trace.add("date", d.day()); });
    // The date changes from code, which must not call the closure; the anchor and colour rows are
    // likewise only given their values.
    date->setDate(QDate(2024, 5, 3));
    SegmentedControl* symbols = rows->addSymbolSegmentedRow(
        {{"text.alignleft", "Left"}, {"text.aligncenter", "Center"}, {"text.alignright", "Right"}}, 0, [&](int i) { trace.add("symbol", i); });
    EXPECT_EQ(symbols->segment(2)->accessibleName(), QStringLiteral("Right"));
    symbols->segment(2)->click();
    rows->addSeparator();
    // Four user actions, four entries: no "anchor", "color" or "date" appears among them.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"segment 1", "box 0", "button", "symbol 2"}))
        << "values set in code report nothing";

    QPointer<QPushButton> button = rows->addButton(QStringLiteral("Again"), [&] { trace.add("again"); });
    // Deleting the container takes the button with it, and the unchanged count afterwards shows
    // that no closure ran during the deletion.
    delete rows;
    EXPECT_FALSE(button) << "the rows go with their container";
    EXPECT_EQ(trace.events.size(), 4u);
}

TEST(InspectorControlsView, ALongRowTitleEndsInAnEllipsisBesideAWholeControl)
{
    InspectorControlsView rows;
    const QString title = QStringLiteral("Colour of the plot area background");
    ColorInputView* color = rows.addColorRow(title, systemColors::blue, false, nullptr, nullptr);
    // Too narrow for the title and the colour control together, so one of them has to yield, and
    // it must be the title.
    rows.resize(140, rows.sizeHint().height());
    rows.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows));
    // Limited to direct children, so that a label inside the colour input is not mistaken for the
    // row's title.
    auto* label = rows.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width()) << "no letter is cut off";
    // The label ends before the control starts, so the two do not overlap.
    EXPECT_LE(label->geometry().right(), color->geometry().left());
    EXPECT_EQ(color->width(), 66);
    // The accessible name is not taken from the shortened text on the label.
    EXPECT_EQ(color->colorWell()->accessibleName(), title) << "the whole title stays the control's name";

    rows.resize(400, rows.height());
    // Lets the new width reach the label before it is read.
    QCoreApplication::processEvents();
    // The full title comes back, so the row has to keep it apart from the text it shows.
    EXPECT_EQ(label->text(), title);
}

} // namespace
} // namespace vorn::inspector
