// Which chart New Chart opens for a frame: one never configured is opened
// again, any other frame's chart gets a new chart beside it (the assistant
// reuses the frame's chart whatever it holds); and the two
// chart settings saved with it (theme, every point plotted).

#include "DocumentTestSupport.h"

#include "VornTrevani/Charts/ChartTabs.h"
#include "VornTrevani/Charts/AppearanceTheme.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include "VornCore/Foundation/Json.h"
#include <VornCore/Foundation/UndoManager.h>

#include <QSettings>

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// Opening a chart for a frame is tested against a document holding one frame, together with the
// chart settings kept in JSON and in the application's settings. An untouched chart of the frame
// is handed back, a configured one leads to a new chart, and the assistant's mode takes whichever
// chart the frame has. For the theme, a new chart looks first at the last applied one, then at the
// reported appearance, and then falls back to the default. Tests that change settings or the
// appearance provider restore them at the end, because both outlive a single test.
struct FrameDocument {
    RecordingEnvironment environment;
    Document document {environment.services(), {{DataChart::itemKind()}}};
    std::shared_ptr<DataFrame> sales = DataFrame::make(&document, flowFrame("Sales"), QRectF(10, 20, 400, 200));

    FrameDocument() { document.setItems({sales}); }
    [[nodiscard]] std::vector<DataChartPtr> charts() const
    {
        std::vector<DataChartPtr> out;
        for (const auto& item : document.items())
            if (auto chart = std::dynamic_pointer_cast<DataChart>(item))
                out.push_back(chart);
        return out;
    }
};

// Each case makes one kind of change to an otherwise untouched chart, so a failure names the part
// that is not being looked at.
struct ConfigurationCase {
    const char* name;
    std::function<void(DataChart&, const Uuid& frame)> configure;
};

} // namespace

class PristineChartCase : public ::testing::TestWithParam<ConfigurationCase> {};

TEST_P(PristineChartCase, AnyConfigurationMakesNewChartAddASecondChart)
{
    FrameDocument fixture;
    // The document starts without charts, so this first call has to make one.
    const DataChartPtr first = openExploration(fixture.document, *fixture.sales);
    ASSERT_TRUE(first);
    EXPECT_EQ(openExploration(fixture.document, *fixture.sales), first) << "an untouched chart is opened again";
    ASSERT_EQ(fixture.charts().size(), 1u);

    // From here the first chart no longer counts as untouched for this frame, and that alone must
    // change the answer of the next call.
    GetParam().configure(*first, fixture.sales->id());
    const DataChartPtr second = openExploration(fixture.document, *fixture.sales);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    ASSERT_EQ(fixture.charts().size(), 2u);
    EXPECT_EQ(second->name(), "Sales Chart_1") << "named after the frame, made unique";
    EXPECT_EQ(second->datasetFrameId(), fixture.sales->id());
    EXPECT_EQ(openExploration(fixture.document, *fixture.sales), second) << "the new one is untouched in its turn";

    // The repeated opening just before recorded no step of its own, so a single undo reaches the
    // creation of the second chart.
    fixture.document.undoManager().undo();
    EXPECT_EQ(fixture.charts().size(), 1u) << "undo takes the new chart away";
}

// What counts is that something was set, not whether it has an effect: a specification with an
// empty item list is enough. OtherFrame differs from the rest, since there the chart no longer
// belongs to the frame at all.
INSTANTIATE_TEST_SUITE_P(Configurations, PristineChartCase,
    ::testing::Values(
        ConfigurationCase {"Specification", [](DataChart& c, const Uuid&) { c.setChartSpecJSON("{\"items\":[]}"); }},
        ConfigurationCase {"Shelves",
            [](DataChart& c, const Uuid&) {
                ShelfLayout layout;
                layout.setBinding(std::string("region"), ItemOrigin::user, ExplorationShelfKey::bottom);
                c.setShelfLayout(layout);
            }},
        ConfigurationCase {"Aggregation",
            [](DataChart& c, const Uuid&) {
                ExplorationAggregateState state;
                // Grouping without an aggregate leaves the aggregation inactive, yet the chart
                // counts as configured.
                state.groupingColumns = {"region"};
                c.setAggregateState(state);
            }},
        ConfigurationCase {"Filters",
            [](DataChart& c, const Uuid&) {
                ExplorationFilterState filters;
                // The entry has a column but no rules, so it filters nothing; its presence is
                // enough.
                filters.entries.push_back({"region", {}});
                c.setFilterState(filters);
            }},
        ConfigurationCase {"Query", [](DataChart& c, const Uuid&) { c.setDynamicFrameId(Uuid::random()); }},
        ConfigurationCase {"CanvasLink",
            [](DataChart& c, const Uuid&) {
                c.setCanvasLink(CanvasChartLink {Uuid::random(), QRectF(0, 0, 300, 200), 1});
            }},
        ConfigurationCase {"OtherFrame", [](DataChart& c, const Uuid&) { c.setDatasetFrameId(Uuid::random()); }}),
    [](const ::testing::TestParamInfo<ConfigurationCase>& info) { return std::string(info.param.name); });

TEST(PristineChart, IsTheFirstUntouchedChartOfTheFrameInItemOrder)
{
    const Uuid frame = Uuid::random();
    // These charts belong to no document; the lookup works on the list it is given and the frame's
    // id.
    auto built = DataChart::make(nullptr, "Built", frame);
    built->setChartSpecJSON("{}");
    auto untouched = DataChart::make(nullptr, "Untouched", frame);
    auto later = DataChart::make(nullptr, "Later", frame);
    // Both untouched and later would do, so the earlier place in the list decides, and built is
    // passed over although it comes first.
    EXPECT_EQ(pristineChart({built, untouched, later}, frame), untouched);
    EXPECT_EQ(pristineChart({built}, frame), nullptr);
    EXPECT_EQ(pristineChart({untouched}, Uuid::random()), nullptr);
    // A link of a kind this version does not know is a link all the same.
    const auto linked = DataChart::fromJson(Json::parse(std::string(R"({"id":"33333333-3333-4333-8333-333333333333",)")
        + R"("name":"C","datasetFrameId":")" + frame.toString() + R"(","links":[{"type":"web","url":"x"}]})"));
    EXPECT_EQ(pristineChart({linked}, frame), nullptr);
}

// The assistant's chart opening goes on with the frame's chart, built or not
// (asking twice for one dataset's chart edits one chart), and makes one only
// for a frame without any.
TEST(PristineChart, TheAssistantsOpeningReusesTheFramesChartWhateverItHolds)
{
    FrameDocument fixture;
    const DataChartPtr first = openExploration(fixture.document, *fixture.sales, ChartReuse::anyOfFrame);
    ASSERT_TRUE(first);
    ASSERT_EQ(fixture.charts().size(), 1u);
    first->setChartSpecJSON("{\"items\":[]}");
    EXPECT_EQ(openExploration(fixture.document, *fixture.sales, ChartReuse::anyOfFrame), first);
    EXPECT_EQ(fixture.charts().size(), 1u);
    // Without the third argument the untouched rule applies again, and the specification set above
    // rules the first chart out.
    EXPECT_NE(openExploration(fixture.document, *fixture.sales), first) << "New Chart still adds a second one";
    // A frame without a chart gives a null pointer; this lookup makes nothing.
    EXPECT_EQ(firstChartOfFrame(fixture.document.items(), Uuid::random()), nullptr);
}

TEST(DataChartSettings, ThemeAndEveryPointPlottedSurviveSaveAndOpen)
{
    auto chart = DataChart::make(nullptr, "C");
    chart->setThemeId("dark");
    int plotted = 0;
    // The counter tells a real change from a repeated call, which the value alone could not show.
    QObject::connect(chart.get(), &DataChart::plotsAllPointsChanged, [&] { ++plotted; });
    chart->setPlotsAllPoints(true);
    chart->setPlotsAllPoints(true);
    EXPECT_EQ(plotted, 1) << "the same value again changes nothing";
    const Json written = chart->toJson();
    // The literal key names are checked as well as the round trip, since reading and writing could
    // change together and still agree.
    EXPECT_EQ(written["themeId"], "dark");
    EXPECT_EQ(written["plotsAllPoints"], true);
    const auto read = DataChart::fromJson(written);
    EXPECT_EQ(read->themeId(), "dark");
    EXPECT_TRUE(read->plotsAllPoints());

    // Data without these two members must still open, with the default theme and the flag off.
    const auto bare = DataChart::fromJson(Json::parse(R"({"id":"33333333-3333-4333-8333-333333333333","name":"C"})"));
    EXPECT_EQ(bare->themeId(), "default");
    EXPECT_FALSE(bare->plotsAllPoints());
    // Each member is added to an object that is readable without it, so the error can only come
    // from the wrong type.
    for (const char* member : {R"("themeId":3)", R"("plotsAllPoints":"yes")"}) {
        SCOPED_TRACE(member);
        EXPECT_THROW((void)DataChart::fromJson(Json::parse(
                         std::string(R"({"id":"33333333-3333-4333-8333-333333333333","name":"C",)") + member + "}")),
            DecodingError);
    }
}

TEST(DataChartSettings, ANewChartTakesTheLastAppliedTheme)
{
    QSettings settings;
    // QSettings keeps its values beyond this object, so the key is removed again before the test
    // ends; otherwise later tests would start from this theme.
    settings.setValue(QString::fromLatin1(DataChart::lastAppliedThemeKey), QStringLiteral("minimal"));
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "minimal");
    // A QVariant would turn the number 7 into text if asked, so the stored type has to be checked
    // before the value is taken as a theme.
    settings.setValue(QString::fromLatin1(DataChart::lastAppliedThemeKey), 7);
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "default") << "a setting that is no text names no theme";
    settings.remove(QString::fromLatin1(DataChart::lastAppliedThemeKey));
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "default");
}

// Without a theme ever applied, a new chart follows the appearance the
// application reports; a theme once applied still wins, and a chart read
// from a file keeps its own.
TEST(DataChartSettings, WithoutAnAppliedThemeANewChartFollowsTheAppearance)
{
    QSettings settings;
    // A theme left in the settings would win over the appearance, so the key has to go first.
    settings.remove(QString::fromLatin1(DataChart::lastAppliedThemeKey));
    std::string appearance = "dark";
    // The lambda refers to the local variable, so the assignments below change its answer without
    // installing it again.
    setAppearanceThemeProvider([&] { return appearance; });
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "dark");
    appearance.clear();
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "default") << "an empty answer names no theme";
    appearance = "dark";
    // The appearance still reports dark here, which shows that the applied theme comes first.
    settings.setValue(QString::fromLatin1(DataChart::lastAppliedThemeKey), QStringLiteral("minimal"));
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "minimal");
    settings.remove(QString::fromLatin1(DataChart::lastAppliedThemeKey));
    // The provider is still answering dark, and the applied theme has been removed, so default can
    // only come from how stored charts are read.
    const auto read = DataChart::fromJson(Json::parse(R"({"id":"33333333-3333-4333-8333-333333333333","name":"C"})"));
    EXPECT_EQ(read->themeId(), "default") << "a stored chart without a theme is not restyled";
    // An empty function takes the provider out. It has to go before the test returns, because it
    // refers to a local variable that ends with it.
    setAppearanceThemeProvider({});
    EXPECT_EQ(DataChart::make(nullptr)->themeId(), "default");
}
