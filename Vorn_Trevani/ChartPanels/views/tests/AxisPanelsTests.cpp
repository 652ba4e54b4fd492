// The axis item and axis part panels over a fake page that shows the
// element again after every commit, as the exploration does, and that
// reports a drawn range and a data extent per axis: which rows each scale,
// domain and part shows; what each control commits (a table); bounds the
// page could not draw refused with the stored ones shown again; Tab across
// a part's rows committing each while the focus moves on; colour drags
// previewing as patches; a configure during a format commit ignored.

#include "VornTrevani/ChartPanelsViews/AxisItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AxisPartInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vorn::panels {
namespace {

using namespace chart;

// Stands in for the page behind an axis panel: it holds the live chart, stores what the panel
// commits and records previews by kind. A commit replaces the axis in the chart, is noted and then
// calls the test's reload, all before it returns to the panel, so the panel is shown its new state
// while still inside its own commit. The ranges drawn and the extents of the data are set by the
// test for each axis.
class AxisPage final : public InspectorPanelDelegate {
public:
    // Holds a copy of the axis as it was committed, which later edits do not change.
    struct Commit {
        AxisItem axis;
        QString name;
    };
    std::optional<Chart> live;
    // An axis with no entry here has not been drawn, and one with no entry in extents has no known
    // data. Both are told to the panel as an empty extent.
    std::map<std::string, std::pair<double, double>> reported;
    std::map<std::string, std::pair<double, double>> extents;
    std::vector<std::string> patches;
    std::vector<Chart> pushes;
    std::vector<Commit> commits;
    // Left empty, commits are stored but nothing is shown again.
    std::function<void()> reload;

    const std::optional<Chart>& liveChart() const override { return live; }
    // Only the names of the properties are noted. The live chart stays as it was, so a preview
    // cannot pass for a commit.
    void applyLivePatches(const std::vector<PropertyPatch>& list) override
    {
        for (const auto& patch : list)
            patches.push_back(patch.property());
    }
    void pushChartLive(const Chart& chart) override { pushes.push_back(chart); }
    // Finds the item by id and answers false if there is none. The patch is not looked at, and the
    // item has to be an axis, since it is read as one without a check.
    bool commitItemChange(const ChartItem& item, const std::optional<PropertyPatch>&, const QString& name) override
    {
        for (ChartItem& candidate : live->items)
            if (candidate.id() == item.id()) {
                // Stored before the reload, so the panel is shown the new axis and not the one it
                // has just changed.
                candidate = item;
                commits.push_back({*item.as<AxisItem>(), name});
                if (reload)
                    reload();
                return true;
            }
        return false;
    }
    void setSelectionChromeSuppressed(bool) override {}
    inspector::DataExtent columnExtent(const QString&) const override { return std::nullopt; }
    void revealColumn(const QString&) override {}
    inspector::DataExtent reportedAxisDomain(const std::string& id) const override
    {
        const auto found = reported.find(id);
        return found == reported.end() ? inspector::DataExtent() : found->second;
    }
    inspector::DataExtent axisDataExtent(const std::string& id) const override
    {
        const auto found = extents.find(id);
        return found == extents.end() ? inspector::DataExtent() : found->second;
    }

    // An unknown id throws and ends the test with that id as the message. An id that names another
    // kind of item would be a null dereference, so it must be an axis.
    const AxisItem& axis(const std::string& id = "x") const
    {
        for (const ChartItem& item : live->items)
            if (item.id() == id)
                return *item.as<AxisItem>();
        throw std::logic_error(id);
    }
};

template <class Panel>
class AxisPanelTest : public ::testing::Test {
public:
    // Offers a linear "x" on the bottom and a time "t" on the left, since the panels treat the two
    // scales differently.
    AxisPanelTest()
    {
        Chart chart;
        chart.items.emplace_back(AxisItem("x", AxisEdge::bottom, ScaleType::linear));
        chart.items.emplace_back(AxisItem("t", AxisEdge::left, ScaleType::time));
        page.live = chart;
        panel.setDelegate(&page);
        auto* layout = new QVBoxLayout(&window);
        for (auto* section : panel.sections())
            layout->addWidget(section);
        // The stretch takes the spare height, so the sections keep their own.
        layout->addStretch(1);
        window.resize(280, 900);
        window.show();
        window.activateWindow();
        // The tests read QApplication::focusWidget(), which needs an active window. Without the
        // wait the checks of focus could run too early.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Changes the live chart without a commit and without a reload, so a test has to call show()
    // before the panel knows of it.
    void setAxis(const AxisItem& axis)
    {
        for (ChartItem& item : page.live->items)
            if (item.id() == axis.id())
                item = axis;
    }
    // Selects all first, so the keys replace the old number and are not added to it. The edit is
    // left open: the caller ends it with Return or Tab.
    static void type(inspector::NumberInputView* input, const QString& text)
    {
        QLineEdit* field = input->inputTextField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void typeAndReturn(inspector::NumberInputView* input, const QString& text)
    {
        type(input, text);
        QTest::keyClick(input->inputTextField(), Qt::Key_Return);
    }

    // Declared before the panel so that it is destroyed after it, as the panel works with the page
    // as its delegate.
    AxisPage page;
    Panel panel;
    QWidget window;
};

// --- The axis item panel ------------------------------------------------

class AxisItemPanel : public AxisPanelTest<AxisItemInspectorPanel> {
public:
    AxisItemPanel()
    {
        page.reload = [this] {
            // Nothing has been shown until a test calls show(), and then there is no id to look
            // up.
            if (panel.itemId())
                panel.refresh(ChartItem(page.axis(*panel.itemId())));
        };
    }
    // The panel is handed a copy, so the item it is reading is not the one a commit replaces.
    void show(const std::string& id) { panel.refresh(ChartItem(page.axis(id))); }
    bool checked(inspector::BoolInput* input) const { return input->checkbox()->isChecked(); }
};

// Visibility of the blocks and state of the toggles are checked apart, because a hidden toggle
// still has a state: a band axis shows no block, yet its automatic toggle is on.
TEST_F(AxisItemPanel, EachScaleAndDomainShowsItsRows)
{
    const struct {
        ScaleType scale;
        const char* title;
        DomainSpec domain;
        // The nice block goes with an automatic domain on a linear scale, and the bounds with a
        // fixed one.
        bool automatic, nice, bounds; // blocks shown
        bool automaticOn, niceOn;
    } cases[] = {
        {ScaleType::band, "Band", DomainSpec::automatic(), false, false, false, true, false},
        {ScaleType::linear, "Linear", DomainSpec::automatic(), true, true, false, true, false},
        {ScaleType::linear, "Linear", DomainSpec::nice(), true, true, false, true, true},
        {ScaleType::log, "Log", DomainSpec::fixed(2, 50), true, false, true, false, false},
    };
    for (const auto& c : cases) {
        // A fresh axis for each case, so nothing of the last domain is carried over.
        AxisItem axis("x", AxisEdge::bottom, c.scale);
        axis.domain = c.domain;
        setAxis(axis);
        show("x");
        EXPECT_EQ(panel.scalePopUp()->currentText(), c.title);
        EXPECT_EQ(panel.automaticBlock()->isVisible(), c.automatic);
        EXPECT_EQ(panel.niceBlock()->isVisible(), c.nice);
        EXPECT_EQ(panel.manualBlock()->isVisible(), c.bounds);
        EXPECT_EQ(checked(panel.automaticToggle()), c.automaticOn);
        EXPECT_EQ(checked(panel.niceToggle()), c.niceOn);
    }
    // These read the last row of the table, the fixed 2 to 50. A row added after it would break
    // them.
    EXPECT_EQ(panel.minInput()->value(), 2);
    EXPECT_EQ(panel.maxInput()->value(), 50);
    EXPECT_EQ(panel.scalePopUp()->count(), 6);

    // Another type of item leaves the panel as it was.
    panel.refresh(ChartItem(RectItem("r", ItemPosition::absolute(0, 0),
        MarkStyle(FillStyle::none(), std::nullopt, CornerRadii::zero(), std::nullopt, 1))));
    EXPECT_EQ(panel.itemId(), "x");
}

// When automatic is switched off, the panel needs two bounds to start from. The drawn range comes
// first, then the extent of the data, and a time axis with neither stays automatic.
TEST_F(AxisItemPanel, AutomaticOffFixesTheRangeDrawnElseTheDatas)
{
    page.reported["x"] = {3, 17};
    show("x");
    QTest::mouseClick(panel.automaticToggle()->checkbox(), Qt::LeftButton);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Domain");
    EXPECT_EQ(page.axis().domain, DomainSpec::fixed(3, 17));
    EXPECT_TRUE(panel.manualBlock()->isVisible());
    EXPECT_EQ(panel.minInput()->value(), 3);
    EXPECT_EQ(panel.maxInput()->value(), 17);

    // A time axis the page has not drawn yet: its data's extent, not 1970.
    const double start = 1748736000000;
    // "t" has no reported range, so its extent of exactly one day is what gets fixed.
    page.extents["t"] = {start, start + 86400000};
    show("t");
    QTest::mouseClick(panel.automaticToggle()->checkbox(), Qt::LeftButton);
    ASSERT_EQ(page.commits.size(), 2u);
    EXPECT_EQ(page.axis("t").domain, DomainSpec::fixed(start, start + 86400000));

    // Knowing nothing of a time axis, it stays automatic, and says so.
    page.extents.clear();
    // The step before fixed the domain, so the axis is put back to automatic first.
    setAxis(AxisItem("t", AxisEdge::left, ScaleType::time));
    show("t");
    QTest::mouseClick(panel.automaticToggle()->checkbox(), Qt::LeftButton);
    EXPECT_EQ(page.commits.size(), 2u);
    // The click has already cleared the box by itself. The panel has to tick it again, as no
    // commit came to show the stored state.
    EXPECT_TRUE(checked(panel.automaticToggle()));
    EXPECT_FALSE(panel.manualBlock()->isVisible());
}

TEST_F(AxisItemPanel, BoundsTheChartCouldNotDrawAreRefusedAndTheStoredOnesShown)
{
    AxisItem axis("x", AxisEdge::bottom, ScaleType::log);
    axis.domain = DomainSpec::fixed(1, 100);
    setAxis(axis);
    show("x");
    // Zero has no place on a log scale, so the bound is refused.
    typeAndReturn(panel.minInput(), QStringLiteral("0"));
    EXPECT_TRUE(page.commits.empty()) << "log min 0";
    EXPECT_EQ(panel.minInput()->value(), 1);
    // The text is checked as well as the value, since the typed 0 must not stay in the field after
    // the refusal.
    EXPECT_EQ(panel.minInput()->inputTextField()->text(), QStringLiteral("1.0"));
    // The stored minimum is 1, so a maximum of 1 would leave a span of nothing.
    typeAndReturn(panel.maxInput(), QStringLiteral("1"));
    EXPECT_TRUE(page.commits.empty()) << "a zero span";
    EXPECT_EQ(panel.maxInput()->value(), 100);

    // 500 lies above the maximum of 100 but can still be drawn, so the order of the bounds is kept
    // as typed.
    typeAndReturn(panel.minInput(), QStringLiteral("500"));
    ASSERT_EQ(page.commits.size(), 1u) << "a backwards range is the user's";
    EXPECT_EQ(page.commits[0].name, "Adjust Axis Range");
    EXPECT_EQ(page.axis().domain, DomainSpec::fixed(500, 100));

    // Tab from Minimum to Maximum commits and the focus goes on: the rows
    // stay what they are across the refresh.
    type(panel.minInput(), QStringLiteral("2"));
    QTest::keyClick(panel.minInput()->inputTextField(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 2u);
    // The panel's own rows are not replaced here, so the focus simply arrives where Tab sends it.
    EXPECT_EQ(QApplication::focusWidget(), panel.maxInput()->inputTextField());

    // Linear with 0 in the domain, then log: nice numbers.
    axis.scaleType = ScaleType::linear;
    // A minimum of 0 cannot be carried over to a log scale, so the change of scale has to drop the
    // fixed domain in the same commit.
    axis.domain = DomainSpec::fixed(0, 10);
    setAxis(axis);
    show("x");
    panel.scalePopUp()->setCurrentIndex(1);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the test sends it by hand.
    Q_EMIT panel.scalePopUp()->activated(1);
    ASSERT_EQ(page.commits.size(), 3u);
    EXPECT_EQ(page.commits.back().name, "Change Scale");
    EXPECT_EQ(page.axis().scaleType, ScaleType::log);
    EXPECT_EQ(page.axis().domain, DomainSpec::nice());
    EXPECT_TRUE(checked(panel.niceToggle()));
    EXPECT_FALSE(panel.manualBlock()->isVisible()) << "the focused Maximum hidden commits nothing";

    QTest::mouseClick(panel.niceToggle()->checkbox(), Qt::LeftButton);
    // Switching nice off goes back to plain automatic, not to fixed bounds.
    EXPECT_EQ(page.axis().domain, DomainSpec::automatic());
    EXPECT_EQ(page.commits.back().name, "Change Domain");
    EXPECT_TRUE(page.patches.empty() && page.pushes.empty()) << "the item panel previews nothing";
}

// --- The axis part panel ------------------------------------------------

class AxisPartPanel : public AxisPanelTest<AxisPartInspectorPanel> {
public:
    AxisPartPanel()
    {
        // Each commit configures with the last id shown, which builds the part's rows again.
        page.reload = [this] { panel.configure(shownId); };
    }
    void show(const std::string& id)
    {
        shownId = id;
        panel.configure(id);
    }
    // Taken in the order of the rows. In the second section of the ticks, 0 is the tick length and
    // 1 the label spacing. A list goes stale at the next rebuild, so tests ask for it again.
    QList<inspector::NumberInputView*> numbers(inspector::InspectorControlsView* rows) const
    {
        return rows->findChildren<inspector::NumberInputView*>(Qt::FindChildrenRecursively);
    }
    // Index 0 is the label anchor and 1 the label rotation.
    QList<inspector::SegmentedControl*> segments() const
    {
        return panel.secondRows()->findChildren<inspector::SegmentedControl*>();
    }
    std::string shownId;
};

TEST_F(AxisPartPanel, EachPartItsSectionsAndIdsOfNoPartChangeNothing)
{
    show("x::line");
    EXPECT_EQ(panel.firstSection()->title(), "Line");
    EXPECT_TRUE(panel.firstSection()->isVisible());
    EXPECT_FALSE(panel.secondSection()->isVisible());
    // A line has one number, its width, which runs from 0 to 20 in steps of 0.5.
    ASSERT_EQ(numbers(panel.firstRows()).size(), 1);
    auto* width = numbers(panel.firstRows())[0];
    EXPECT_EQ(width->minimumValue(), 0);
    EXPECT_EQ(width->maximumValue(), 20);
    EXPECT_EQ(width->stepValue(), 0.5);

    show("x::ticks");
    EXPECT_EQ(panel.firstSection()->title(), "Font");
    EXPECT_EQ(panel.secondSection()->title(), "Sizing");
    EXPECT_TRUE(panel.secondSection()->isVisible());
    EXPECT_TRUE(panel.fontSection());
    // The format input sits in a wrapper inside the rows, hence the two parents.
    EXPECT_EQ(panel.formatInput()->parentWidget()->parentWidget(), panel.firstRows());
    ASSERT_EQ(numbers(panel.secondRows()).size(), 2);
    // The spacing may be negative, unlike the width of the line.
    EXPECT_EQ(numbers(panel.secondRows())[1]->minimumValue(), -100);
    EXPECT_EQ(numbers(panel.secondRows())[1]->maximumValue(), 300);

    auto* rows = panel.firstRows();
    // Among these are an id with no part, one with no axis, an unknown part, a part in the wrong
    // case and an axis that does not exist. None of them may rebuild the rows or change the axis.
    for (const char* id : {"x", "::ticks", "x::grid", "a::b::ticks", "x::Ticks", "missing::ticks", "grid-bottom"}) {
        panel.configure(id);
        EXPECT_EQ(panel.firstRows(), rows) << id;
        EXPECT_EQ(panel.firstSection()->title(), "Font") << id;
        EXPECT_EQ(panel.axisId(), "x") << id;
    }
    // The label is a part the panel accepts, unlike the ids above, but it has no rows of its own
    // here.
    show("x::label");
    EXPECT_FALSE(panel.firstSection()->isVisible()) << "the title is the text panel's";
    EXPECT_FALSE(panel.secondSection()->isVisible());
}

// Every case edits the same axis, so the changes pile up, and each case checks only what it set
// itself.
TEST_F(AxisPartPanel, WhatEachControlCommits)
{
    AxisItem axis("x", AxisEdge::bottom, ScaleType::linear);
    axis.style.tickRotation = TickRotation::fixed(-30);
    setAxis(axis);
    show("x::ticks");
    // -1 means no segment is chosen. A rotation set elsewhere is kept and not rounded to the
    // nearest choice.
    EXPECT_EQ(segments()[1]->selectedIndex(), -1) << "fixed −30 is no segment";
    EXPECT_EQ(segments()[0]->selectedIndex(), 1) << "Center";

    const Color red = Color::srgb(1, 0, 0);
    const struct {
        const char* part;
        // The fixture comes in as an argument, so the row can look up its controls at the moment
        // it acts, after show() has built them.
        std::function<void(AxisPartPanel&)> act;
        const char* name;
        std::function<bool(const AxisItem&)> stored;
    } cases[] = {
        {"x::line", [](AxisPartPanel& t) { typeAndReturn(t.numbers(t.panel.firstRows())[0], QStringLiteral("2.5")); },
            "Change Axis Width", [](const AxisItem& a) { return a.style.axisWidth == 2.5; }},
        {"x::line",
            [red](AxisPartPanel& t) {
                Q_EMIT t.panel.firstRows()->findChild<inspector::ColorInputView*>()->colorCommitted(red);
            },
            "Change Axis Color", [red](const AxisItem& a) { return a.style.axisColor == red; }},
        {"x::ticks",
            [red](AxisPartPanel& t) {
                Q_EMIT t.panel.firstRows()->findChild<inspector::ColorInputView*>()->colorCommitted(red);
            },
            "Change Tick Color", [red](const AxisItem& a) { return a.style.textColor == red; }},
        {"x::ticks", [](AxisPartPanel& t) { typeAndReturn(t.numbers(t.panel.secondRows())[0], QStringLiteral("12")); },
            "Change Tick Length", [](const AxisItem& a) { return a.style.tickLength == 12; }},
        {"x::ticks", [](AxisPartPanel& t) { typeAndReturn(t.numbers(t.panel.secondRows())[1], QStringLiteral("-40")); },
            "Change Label Spacing", [](const AxisItem& a) { return a.style.tickTextCrossOffset == -40; }},
        {"x::ticks", [](AxisPartPanel& t) { t.segments()[0]->segment(2)->click(); }, "Change Label Anchor",
            [](const AxisItem& a) { return a.style.tickTextAnchor == TickTextAnchor::end; }},
        {"x::ticks", [](AxisPartPanel& t) { t.segments()[1]->segment(2)->click(); }, "Change Label Rotation",
            [](const AxisItem& a) { return a.style.tickRotation == TickRotation::fixed(-45); }},
        {"x::ticks",
            [](AxisPartPanel& t) {
                Q_EMIT t.panel.fontSection()->fontCommitted(Font {"Georgia", 15, FontWeight::w700, true});
            },
            "Change Font",
            [](const AxisItem& a) {
                return a.style.tickFontFamily == "Georgia" && a.style.tickFontSize == 15 && a.style.tickItalic;
            }},
    };
    for (const auto& c : cases) {
        show(c.part);
        // Counted after show(), so the check also catches a control that commits twice.
        const size_t before = page.commits.size();
        c.act(*this);
        ASSERT_EQ(page.commits.size(), before + 1) << c.name;
        EXPECT_EQ(page.commits.back().name, c.name);
        EXPECT_TRUE(c.stored(page.axis())) << c.name;
    }
    show("x::ticks");
    // The segment stands for a stored rotation of -45, set by the table above.
    EXPECT_EQ(segments()[1]->selectedIndex(), 2) << "\"45°\" shown";

    // The same value again records nothing.
    const size_t before = page.commits.size();
    // Both values repeat what the table stored, the rotation of -45 and the length of 12, so
    // neither differs from the axis and no commit follows.
    segments()[1]->segment(2)->click();
    typeAndReturn(numbers(panel.secondRows())[0], QStringLiteral("12"));
    EXPECT_EQ(page.commits.size(), before);
}

TEST_F(AxisPartPanel, ColourDragsPreviewAsPatchesAndTheFontAsTheAxis)
{
    show("x::line");
    auto* color = panel.firstRows()->findChild<inspector::ColorInputView*>();
    Q_EMIT color->colorEdited(Color::srgb(0, 0, 1));
    Q_EMIT color->colorEdited(Color::srgb(0, 1, 1));
    // Two moves give two patches: each move is previewed on its own.
    EXPECT_EQ(page.patches, (std::vector<std::string> {"axisColor", "axisColor"}));
    EXPECT_TRUE(page.commits.empty());
    Q_EMIT color->colorCommitted(Color::srgb(0, 1, 1));
    ASSERT_EQ(page.commits.size(), 1u);

    show("x::ticks");
    Q_EMIT panel.firstRows()->findChild<inspector::ColorInputView*>()->colorEdited(Color::srgb(0, 0, 1));
    EXPECT_EQ(page.patches.back(), "textColor");
    // A font touches several fields of the axis at once, so its preview is a whole chart with the
    // changed axis in it and not a patch.
    Q_EMIT panel.fontSection()->fontPreviewed(Font {"Georgia", 20, FontWeight::w400, false});
    ASSERT_EQ(page.pushes.size(), 1u);
    const AxisItem* previewed = page.pushes[0].items[0].as<AxisItem>();
    EXPECT_EQ(previewed->style.tickFontSize, 20);
    // The pushed chart has 20 and the live one still 11, so the preview was made on a copy.
    EXPECT_EQ(page.axis().style.tickFontSize, 11) << "nothing stored";
    // Withdrawing sends the live chart once more, which is what takes the preview of 20 off the
    // page.
    Q_EMIT panel.fontSection()->previewWithdrawn();
    ASSERT_EQ(page.pushes.size(), 2u);
    EXPECT_EQ(page.pushes[1].items[0].as<AxisItem>()->style.tickFontSize, 11) << "the live chart drawn again";
    EXPECT_EQ(page.commits.size(), 1u);
}

// The commit made by Tab replaces both number fields, so the focus has to land on the new Spacing
// field and not on the old one.
TEST_F(AxisPartPanel, TabAcrossTheSizingRowsCommitsEachAndKeepsTheFocus)
{
    show("x::ticks");
    auto inputs = numbers(panel.secondRows());
    type(inputs[0], QStringLiteral("9"));
    QTest::keyClick(inputs[0]->inputTextField(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Tick Length");
    // The old list points at rows that have been replaced, so it is fetched again.
    inputs = numbers(panel.secondRows());
    EXPECT_EQ(QApplication::focusWidget(), inputs[1]->inputTextField()) << "on the new Spacing field";
    QLineEdit* spacing = inputs[1]->inputTextField();
    spacing->selectAll();
    QTest::keyClicks(spacing, QStringLiteral("7"));
    QTest::keyClick(spacing, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 2u);
    EXPECT_EQ(page.axis().style.tickTextCrossOffset, 7);
    EXPECT_EQ(QApplication::focusWidget(), numbers(panel.secondRows())[1]->inputTextField()) << "Return keeps it in place";
}

TEST_F(AxisPartPanel, ARebuildDropsTheUnfinishedEditOfTheRowsItReplaces)
{
    show("x::ticks");
    // Left open on purpose: 30 is typed, the focus stays in the field, and no key ends the edit.
    type(numbers(panel.secondRows())[0], QStringLiteral("30"));
    // An undo elsewhere changes the axis and the host shows it again.
    AxisItem undone = page.axis();
    undone.style.tickLength = 8;
    setAxis(undone);
    // Replacing the rows takes the focus from the field, which would normally end the edit and
    // commit the 30. The rebuild has to prevent that.
    show("x::ticks");
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.commits.empty()) << "the typed 30 is not committed over the undo";
    EXPECT_EQ(page.axis().style.tickLength, 8);
    EXPECT_EQ(numbers(panel.secondRows())[0]->value(), 8);
    // The focus goes to the new field of the same row, which now shows the 8.
    EXPECT_EQ(QApplication::focusWidget(), numbers(panel.secondRows())[0]->inputTextField()) << "the same row";
}

TEST_F(AxisPartPanel, AFormatCommitIsOneStepAndTheConfigureItBringsIsIgnored)
{
    page.reported["t"] = {0, 86400000};
    show("t::ticks");
    auto* format = panel.formatInput();
    auto* rows = panel.firstRows();
    // The page's reload configures the panel from inside this commit, while the format input is
    // still sending its signal. Acting on it would replace the rows around the sender, so the
    // panel has to let it pass.
    Q_EMIT format->formatChanged(TickFormat::automatic());
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Tick Format");
    EXPECT_EQ(page.axis("t").tickFormat, TickFormat::automatic());
    EXPECT_EQ(panel.firstRows(), rows) << "the rows and the well stay while the format commits";
    EXPECT_EQ(panel.formatInput(), format);

    // A line part and back: the one well moves with the rows.
    show("t::line");
    // Going to the line and back builds other rows, but the format input is kept and moved into
    // them, which the unchanged pointer and its new grandparent show.
    show("t::ticks");
    EXPECT_EQ(panel.formatInput(), format);
    EXPECT_EQ(format->parentWidget()->parentWidget(), panel.firstRows());
}

} // namespace
} // namespace vorn::panels
