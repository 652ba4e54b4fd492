// The chart's own settings through a tab's controller over a stored chart
// (no frame, the page not loaded): a plot-area drag previews and commits
// one step, margins that leave no plot area or are no numbers are refused,
// the inspector's margins, reset, background and theme are one step each;
// and the inspector host shows the text, image and background panels.

#include "../src/ChartPreviewQueue.h"
#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartOnlyPage.h"
#include "ChartStructureFixtures.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/ChartPanelsViews/BackgroundInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ImageItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/TextItemInspectorPanel.h"
#include "VornTrevani/Charts/AppearanceTheme.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/PlotMargins.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPageRegistration.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/ThemePreviewPopUp.h"

#include <QGuiApplication>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace vorn {
namespace {

using namespace chart;

// Drives a chart's margins, background and theme through the controller's item edits and checks
// the live chart, the chart view and the undo stack after each. SettingsTab stores a chart with
// known margins before it opens a controller on it, so results can be compared exactly. A preview
// only queues a property patch, while a commit changes the live chart and the view and records one
// undo step. Replacing a theme goes through a question that the tab answers and counts. The last
// applied theme is kept in QSettings, which outlives a tab, so the key is cleared where a leftover
// would matter. The inspector test needs no tab and uses a ChartOnlyPage as the panels' delegate.
struct SettingsTab {
    // The document and the core come before the controller, which is built on references to them,
    // so they are destroyed after it.
    test::PipelineDocument pipeline {true};
    charts::ChartViewCore core;
    std::shared_ptr<DataChart> exploration;
    std::unique_ptr<ExplorationContentController> controller;
    int questions = 0;
    // Read when the question is asked, not when it is installed, so a test can change its answer
    // between two themes.
    bool replace = true;

    SettingsTab()
    {
        // A setting left over from elsewhere could keep the question from being asked, and the
        // theme test counts the questions.
        QSettings().remove(QStringLiteral("Charts.Theme.SuppressReplaceWarning"));
        // A new chart starts in the theme applied last (by an earlier test too).
        QSettings().remove(QString::fromLatin1(DataChart::lastAppliedThemeKey));
        Chart chart = test::structureChart();
        // Four different values, so that mixed-up edges would show. The order is top, right,
        // bottom, left: the tests change the last number and read it back as left.
        chart.margin = EdgeInsets {10, 20, 30, 40};
        exploration = DataChart::make(pipeline.document.get(), "Chart");
        // The spec is stored before the controller is made, so the controller opens with a live
        // chart and an empty undo stack.
        exploration->setChartSpecJSON(chart.jsonString());
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
        // The callback captures this, so a SettingsTab must not be copied or moved.
        controller->items().setReplaceStylesQuestion([this] {
            ++questions;
            return ExplorationItemEdits::ReplaceStylesAnswer {replace, false};
        });
        // The size that margins are measured against: left and right together must stay below 600,
        // top and bottom below 400.
        core.setSize(QSizeF(600, 400));
    }
    // Dereferences without a check, which holds because the constructor stored a chart. Do not
    // keep the reference across a commit, which may replace the chart.
    const Chart& live() const { return *controller->chartCommit().liveChart(); }
    // The chart's margins as the preview waiting for the page holds them.
    [[nodiscard]] Json previewedMargin() const
    {
        const auto& patches = controller->previews().pendingPatches();
        // Searches from the end of the list, so the last margin patch wins if several are waiting.
        // Without one the result is a null Json, which equals no encoded margin.
        const auto found = std::find_if(patches.rbegin(), patches.rend(), [](const PropertyPatch& patch) {
            return patch.itemId() == PropertyPatch::backgroundItemId && patch.property() == "margin";
        });
        return found == patches.rend() ? Json() : found->value();
    }
    ObservableUndoManager& undo() const { return *ObservableUndoManager::forScope(exploration.get()); }
};

TEST(ExplorationPlotArea, ADragPreviewsAndItsCommitIsOneStep)
{
    SettingsTab tab;
    const EdgeInsets before = tab.live().margin;
    const EdgeInsets viewBefore = tab.core.margin();
    // Plays a drag of the left edge from 41 to 50. The first argument of resizePlotArea is false
    // for a preview and true for the commit at the end.
    for (int step = 1; step <= 10; ++step) {
        tab.controller->items().resizePlotArea(false, EdgeInsets {10, 20, 30, 40.0 + step});
        EXPECT_EQ(tab.previewedMargin(), encodeValue(EdgeInsets {10, 20, 30, 40.0 + step})) << "the newest preview waits";
        EXPECT_FALSE(tab.core.pendingSpec()) << "the margins alone, not a whole chart";
    }
    EXPECT_EQ(tab.live().margin, before) << "previews store nothing";
    EXPECT_EQ(tab.core.margin(), viewBefore) << "nor the chart view's margin";
    EXPECT_FALSE(tab.undo().canUndo());

    tab.controller->items().resizePlotArea(true, EdgeInsets {10, 20, 30, 50});
    EXPECT_EQ(tab.live().margin, (EdgeInsets {10, 20, 30, 50}));
    EXPECT_EQ(tab.core.margin(), (EdgeInsets {10, 20, 30, 50}));
    EXPECT_EQ(tab.undo().undoActionName(), QStringLiteral("Resize Plot Area"));
    tab.undo().undo();
    // Undo goes back to the stored left margin of 40 and not to a preview such as 49, because no
    // preview became a step.
    EXPECT_EQ(tab.live().margin, before);
    EXPECT_FALSE(tab.undo().canUndo()) << "one step";
}

TEST(ExplorationPlotArea, MarginsFromThePageMustBeNumbersThatLeaveAPlot)
{
    SettingsTab tab;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last two leave no room on a 600 by 400 chart: 300 + 300 uses up the width and 200 + 200
    // the height. The others hold a value that is not a number, an infinite one and a negative
    // one.
    const EdgeInsets refused[] = {{nan, 0, 0, 0}, {0, std::numeric_limits<double>::infinity(), 0, 0}, {-5, 0, 0, 0},
        {10, 300, 30, 300}, {200, 0, 200, 0}};
    for (const EdgeInsets& insets : refused) {
        tab.controller->items().resizePlotArea(false, insets);
        // A refused drag still queues a patch, the one with the stored margins, so the page does
        // not go on showing the last accepted preview.
        EXPECT_EQ(tab.previewedMargin(), encodeValue(tab.live().margin)) << "a refused drag shows the stored margins";
        tab.controller->items().resizePlotArea(true, insets);
        EXPECT_FALSE(tab.controller->items().setPlotMargins(insets));
    }
    EXPECT_EQ(tab.live().margin, (EdgeInsets {10, 20, 30, 40}));
    EXPECT_FALSE(tab.undo().canUndo()) << "nothing refused was recorded";
}

TEST(ExplorationPlotArea, MarginsResetAndBackgroundAreOneStepEach)
{
    SettingsTab tab;
    EXPECT_TRUE(tab.controller->items().setPlotMargins(EdgeInsets {10, 20, 30, 24}));
    EXPECT_EQ(tab.undo().undoActionName(), QStringLiteral("Change Plot Margins"));
    EXPECT_EQ(tab.core.margin().left, 24);
    EXPECT_TRUE(tab.controller->items().setPlotMargins(EdgeInsets {10, 20, 30, 24})) << "the margins in use again: still a step";
    tab.undo().undo();
    // Two equal steps were recorded, so one undo still leaves 24. Had the repeated call been
    // dropped, this undo would have gone back to 40.
    EXPECT_EQ(tab.live().margin.left, 24);

    // Reset under another theme still gives the default theme's margins.
    tab.controller->items().applyTheme("editorial");
    tab.controller->items().resetPlotArea();
    EXPECT_EQ(tab.live().margin, defaultPlotMargin());
    EXPECT_EQ(tab.undo().undoActionName(), QStringLiteral("Reset Plot Area"));
    const std::optional<Color> background = tab.live().background;

    // Made only now, so the margin, theme and reset edits above are not in its count.
    QSignalSpy changed(tab.controller.get(), &ExplorationContentController::liveChartChanged);
    EXPECT_TRUE(tab.controller->items().setChartBackground(Color::srgb(1, 0.5, 0), QStringLiteral("Change Background")));
    EXPECT_EQ(tab.live().background, Color::srgb(1, 0.5, 0));
    EXPECT_EQ(tab.undo().undoActionName(), QStringLiteral("Change Background"));
    EXPECT_EQ(changed.count(), 1);
    // This view has no page yet, and a chart waits for it: a patch alone would
    // be drawn over, so the whole chart goes with the new background.
    ASSERT_TRUE(tab.core.pendingSpec());
    EXPECT_EQ(tab.core.pendingSpec()->background, Color::srgb(1, 0.5, 0)) << "the waiting chart has the change";
    EXPECT_NE(tab.exploration->chartSpecJSON()->find("\"background\""), std::string::npos) << "stored";
    tab.undo().undo();
    EXPECT_EQ(tab.live().background, background);
}

TEST(ExplorationPlotArea, AThemeAsksFirstAndADeclinedOneChangesNothing)
{
    SettingsTab tab;
    EXPECT_TRUE(tab.controller->items().applyTheme("default")) << "the theme in use: nothing to ask";
    EXPECT_EQ(tab.questions, 0);

    tab.replace = false;
    EXPECT_FALSE(tab.controller->items().applyTheme("dark"));
    EXPECT_EQ(tab.questions, 1);
    EXPECT_EQ(tab.controller->items().themeId(), "default");
    // The question comes before the edit, so a declined theme leaves no step to undo.
    EXPECT_FALSE(tab.undo().canUndo());

    tab.replace = true;
    EXPECT_TRUE(tab.controller->items().applyTheme("dark"));
    EXPECT_EQ(tab.controller->items().themeId(), "dark");
    EXPECT_EQ(tab.undo().undoActionName(), QStringLiteral("Apply Theme: Dark"));
    // The theme replaces the chart's own margins of 10, 20, 30, 40 too, which is why undo has to
    // bring them back.
    EXPECT_EQ(tab.live().margin, darkTheme().margin);
    EXPECT_EQ(tab.live().background, darkTheme().background);
    EXPECT_EQ(tab.core.margin(), darkTheme().margin);

    // One step: undo restyles the chart back and puts the theme back.
    tab.undo().undo();
    // The theme id and the styles have to travel in the same step. If undo restored only the
    // styles, the chart would look like the default theme while still naming dark.
    EXPECT_EQ(tab.controller->items().themeId(), "default");
    EXPECT_EQ(tab.live().margin, (EdgeInsets {10, 20, 30, 40}));
    EXPECT_FALSE(tab.undo().canUndo());
    tab.undo().redo();
    EXPECT_EQ(tab.controller->items().themeId(), "dark");
    EXPECT_EQ(tab.live().margin, darkTheme().margin);
    EXPECT_EQ(tab.undo().undoActionName(), QStringLiteral("Apply Theme: Dark"));
}

TEST(ExplorationPlotArea, TheThemeIsSavedWithTheChartAndNewChartsStartInTheLastApplied)
{
    SettingsTab tab;
    ASSERT_TRUE(tab.controller->items().applyTheme("dark"));
    EXPECT_EQ(tab.exploration->themeId(), "dark") << "saved with the chart";
    EXPECT_EQ(DataChart::fromJson(tab.exploration->toJson())->themeId(), "dark");
    // No document is passed, so dark can come only from the setting that applyTheme wrote.
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "dark") << "a new chart starts in it";
    tab.undo().undo();
    EXPECT_EQ(tab.exploration->themeId(), "default");
    tab.undo().redo();
    EXPECT_EQ(tab.exploration->themeId(), "dark");
    // Swaps in an empty chart without a step, so there are no items left whose styles a theme
    // could replace.
    tab.controller->chartCommit().replaceLiveChartWithoutUndo(Chart {});
    EXPECT_TRUE(tab.controller->items().applyTheme("minimal")) << "a chart without items takes the theme at once";
    EXPECT_EQ(tab.exploration->themeId(), "minimal");
    EXPECT_EQ(QSettings().value(QString::fromLatin1(DataChart::lastAppliedThemeKey)).toString(), QStringLiteral("minimal"));
    // The setting would outlive this test and give later charts the minimal theme.
    QSettings().remove(QString::fromLatin1(DataChart::lastAppliedThemeKey));
}

// The application's chart page registration gives new charts the theme of
// the appearance: dark on a dark palette, the default one on a light palette.
TEST(ExplorationPlotArea, ANewChartTakesTheDarkThemeOnADarkAppearance)
{
    // With no theme remembered, the theme of a new chart can come only from the appearance.
    QSettings().remove(QString::fromLatin1(DataChart::lastAppliedThemeKey));
    // The palette and the theme provider belong to the whole process, so both are put back at the
    // end for the tests that follow.
    const QPalette before = QGuiApplication::palette();
    installAppearanceChartTheme();
    QPalette dark(QColor(40, 40, 40), QColor(30, 30, 30));
    QGuiApplication::setPalette(dark);
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "dark");
    QGuiApplication::setPalette(QPalette(QColor(236, 236, 236), QColor(246, 246, 246)));
    // The provider was installed once, before either palette was set, so the appearance must be
    // looked up each time a chart is made.
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "default");
    QGuiApplication::setPalette(before);
    setAppearanceThemeProvider({});
}

TEST(ExplorationInspector, TextImagesAxisTitlesAndTheBackgroundHaveTheirPanels)
{
    test::ChartOnlyPage page;
    page.live = test::structureChart();
    ExplorationInspectorView inspector;
    inspector.setPanelDelegate(&page);
    inspector.show();
    // Returns a reference, which cannot be empty, so an unknown id throws with the id as its
    // message. The reference leads into page.live and is good only while that chart stays in
    // place.
    auto find = [&](const std::string& id) -> const ChartItem& {
        for (const ChartItem& item : page.live->items)
            if (item.id() == id)
                return item;
        throw std::logic_error(id);
    };

    ASSERT_TRUE(inspector.showItemPanel(find("text")));
    auto* text = qobject_cast<panels::TextItemInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textField()->text(), QStringLiteral("Hello"));
    EXPECT_FALSE(inspector.emptyStateLabel()->isVisible());

    ASSERT_TRUE(inspector.showAxisTitlePanel(*find("y-axis").as<AxisItem>()));
    EXPECT_EQ(inspector.currentPanel(), text) << "an axis title is shown in the text panel";
    EXPECT_EQ(text->textField()->text(), QStringLiteral("Revenue"));
    // isHidden() reads the block's own flag, so the check does not depend on whether the panel
    // around it is showing.
    EXPECT_TRUE(text->positionBlock()->isHidden());

    ASSERT_TRUE(inspector.showItemPanel(find("image")));
    auto* image = qobject_cast<panels::ImageItemInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->itemId(), "image");

    ASSERT_TRUE(inspector.showElementPanel("background", "__background__"));
    auto* background = qobject_cast<panels::BackgroundInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(background);
    EXPECT_EQ(background->themePicker()->count(), 5);
    // The background's id is matched with its case, so a capital B finds no panel.
    EXPECT_FALSE(inspector.showElementPanel("background", "__Background__"));
}

} // namespace
} // namespace vorn
