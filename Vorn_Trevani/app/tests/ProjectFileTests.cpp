// Opening, saving and reopening project files: the top level, the version
// gate, legacy forms, unknown members and the values JSON cannot hold.

#include "DocumentTestSupport.h"
#include "JsonKeys.h"

#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Document/DocumentTabBar.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"
#include "VornTrevani/Document/ProjectJson.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/NullifyTransform.h>

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace vorn;
using namespace vorn::test;

namespace {

// Written in upper case, the form Uuid::toString gives, because the tests compare the two as text.
const char* const projectId = "0F0F0F0F-0F0F-4F0F-8F0F-0F0F0F0F0F0F";

QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// One full round trip through a fresh document. A read that fails throws out of here into the
// calling test. The result is parsed again, so callers compare members and values, and call dump()
// where the exact text matters.
Json reopenAndSave(const QByteArray& data)
{
    Document document({}, applicationDocumentFeatures());
    document.readProject(data);
    return Json::parse(document.projectData().toStdString());
}

// A project with one item of every kind and something in every manager.
QByteArray richProject()
{
    // An environment of its own, so that what happens while the project is built does not land in
    // the environment the calling test checks.
    RecordingEnvironment quiet;
    Document document(quiet.services(), applicationDocumentFeatures());
    auto frame = DataFrame::make(&document, flowFrame("orders"), QRectF(10, 20, 300, 200));
    frame->sqlQuery = "select * from orders";
    frame->frameDictionary = Json::parse(R"({"entries":[{"column":"a","text":"b"}]})");
    auto hidden = DataFrame::make(&document, flowFrame("hidden", "/data/hidden.parquet"));
    auto folder = DataFolder::make(&document, "Reports", {frame->id()});
    auto chart = DataChart::make(&document, "Orders Chart", frame->id());
    chart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(400, 20, 300, 200), 2});
    document.itemsManager()->insertItem({frame, hidden, folder, chart}, false);
    // False hides the frame, so it stays in the project and is saved as a hidden item. That is why
    // the reopened project has four items and not three.
    document.itemsManager()->deleteItems({hidden}, false);
    canvasConnections(document)->setConnections({CanvasConnection{Uuid::random(), frame->id(), chart->id(), CanvasConnection::Mode::read, std::nullopt}});
    document.layoutManager()->setSidebarSection(SidebarSectionType::dictionary);
    zoomController(document)->setZoomLevel(150);
    // The centre has a fraction and differs from the default of 5000, 5000, so a value that was
    // rounded or never read would show.
    zoomController(document)->canvasCenter = QPointF(1200.25, 800);
    // Selecting needs the frame to be in the document already, so this comes after the insertion;
    // a reopened project clamps a selection to the frames it has.
    document.updateSelectionManager([&](DocumentSelectionManager& selection) { selection.selectColumns(frame->id(), {"a", "b"}); });
    assetStore(document)->store(DocumentAsset{DocumentAsset::sha256Hex("pic"), "pic", "image/png", 1, 2});
    return document.projectData();
}

// A tab state whose stored form holds numbers JSON cannot, nested in objects
// and arrays, as an encoder that checks nothing would leave them.
class NonFiniteTabBar final : public DocumentManager, public DocumentTabBar {
public:
    // The same key as the tab feature's manager, so the output lands in the tabBarManager member
    // of the project.
    const char* key() const override { return "tabBarManager"; }
    void bind(Document&) override {}
    // The findings argument is left unused: this manager reports nothing itself, so whatever a
    // save reports about these numbers comes from a later pass over the finished JSON.
    Json write(SaveFindings&) const override
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        Json out = Json::object();
        out["zoom"] = std::numeric_limits<double>::infinity();
        // The bad number sits in the second tab, behind a finite one, so its path has to carry the
        // index 1 and the finite 1.5 has to survive.
        out["tabs"] = Json::array({Json::object({{"width", 1.5}}), Json::object({{"width", nan}, {"name", "x"}})});
        out["offsets"] = Json::array({Json::array({nan, 2.0})});
        return out;
    }
    void closeTabs(const std::vector<DocumentItemPtr>&) override {}
    void renameTabs(const Uuid&, const std::string&) override {}
    void replaceTab(const Uuid&, const DocumentItem&) override {}
};

// A canvas whose reload moves the zoom controller's centre to a known point, which shows whether a
// save picks up the position of a loaded canvas.
class CentringCanvas final : public DocumentCanvas {
public:
    explicit CentringCanvas(Document& document)
        : m_document(document)
    {
    }
    QPointF centre{42, 43};
    void reloadCanvas() override { zoomController(m_document)->canvasCenter = centre; }
    // The middle of this rectangle is 4300 + 700 and 4550 + 450, which is 5000, 5000. A saved
    // centre of 42, 43 can therefore come from reloadCanvas but not from here.
    QRectF visibleContentRect() const override { return {4300, 4550, 1400, 900}; }
    std::optional<QRectF> elementRect(const Uuid&) const override { return std::nullopt; }
    void addElements(const std::vector<DocumentItemPtr>&, bool) override {}
    void removeElements(const std::vector<Uuid>&) override {}
    void refreshConnections() override {}

private:
    // Held by reference: the document must be declared before the canvas, so that it is still
    // there whenever the canvas is used.
    Document& m_document;
};

} // namespace

// The id is the one member a project cannot do without. What the file lacks takes the defaults
// checked here: the document section, a zoom of 100, a centre of 5000, 5000 and no selection.
TEST(ProjectFile, FileWithOnlyAnIdOpensAsAnEmptyProject)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    document.readProject(bytes(std::string(R"({"id":")") + projectId + R"("})"));
    EXPECT_EQ(document.id().toString(), projectId);
    EXPECT_TRUE(document.items().empty());
    EXPECT_EQ(document.layoutManager()->sidebarSection(), SidebarSectionType::document);
    EXPECT_EQ(zoomController(document)->zoomLevel(), 100);
    EXPECT_EQ(zoomController(document)->canvasCenter, QPointF(5000, 5000));
    EXPECT_TRUE(std::holds_alternative<UnsetSelection>(document.selectionManager().selection));
    EXPECT_TRUE(document.sourcesManager()->usedSources().empty());
    EXPECT_TRUE(assetStore(document)->assets.empty());
    // Compared as text, so the order of the keys in an empty tab state is fixed as well as their
    // values.
    EXPECT_EQ(tabBarManager(document)->toJson().dump(), R"({"history":[],"selectedTab":null,"temporaryTab":null,"historyOffset":0,"tabs":[]})");
    EXPECT_TRUE(environment.alerts.presented().isEmpty());
}

TEST(ProjectFile, SaveWritesTheKeysInTheWritersOrderWithVersionThree)
{
    RecordingEnvironment environment;
    const Json saved = Json::parse(richProject().toStdString());
    // keysOf gives the keys in the order they stand in the file, so moving a member fails here
    // even if its content is unchanged. Charts are stored under explorations.
    EXPECT_EQ(keysOf(saved), (std::vector<std::string>{"formatVersion", "id", "frames", "folders", "explorations", "connections",
                                 "dynamicFrames", "layoutManager", "tabBarManager", "canvasManager", "selectionManager",
                                 "sourcesManager", "assets"}));
    EXPECT_EQ(saved["formatVersion"], 3);
    // The comparison above also holds for 3.0, because JSON numbers of both kinds compare by
    // value; this line asks for the integer form.
    EXPECT_TRUE(saved["formatVersion"].is_number_integer());
    EXPECT_FALSE(saved.contains("canvasCharts"));
    // Compact: no indentation or spaces between tokens.
    EXPECT_EQ(richProject().indexOf("\n"), -1);
    EXPECT_EQ(richProject().indexOf("\": "), -1);
}

TEST(ProjectFile, OpenSaveOpenIsLossless)
{
    RecordingEnvironment environment;
    const QByteArray first = richProject();
    // The first trip must keep the content of the project. The second must also give the same
    // text, which is stricter: 1 and 1.0 are equal as values but differ when dumped.
    const Json once = reopenAndSave(first);
    EXPECT_EQ(once, Json::parse(first.toStdString()));
    const Json twice = reopenAndSave(QByteArray::fromStdString(once.dump()));
    EXPECT_EQ(twice.dump(), once.dump());

    Document document(environment.services(), applicationDocumentFeatures());
    document.readProject(first);
    // The hidden frame counts too: two frames, a folder and a chart. Frames come first in the
    // order they were inserted, so index 0 is orders and index 1 the hidden one.
    ASSERT_EQ(document.items().size(), 4u);
    const auto frame = std::dynamic_pointer_cast<DataFrame>(document.items()[0]);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->sqlQuery, "select * from orders");
    EXPECT_TRUE(document.items()[1]->isHidden());
    EXPECT_EQ(zoomController(document)->canvasCenter, QPointF(1200.25, 800));
    // The two selected columns were stored by name under the frame's id, so this also shows that
    // the id survived.
    EXPECT_EQ(document.selectionManager().selectionType(frame->id()), DataFrameSelectionType::SomeDataSelected);
}

// A stored project file of the test fixtures, whole.
QByteArray fixture(const char* name)
{
    // The macro has to be a string literal, since it is joined with the slash at compile time.
    QFile file(QStringLiteral(VORN_PROJECT_FIXTURES "/") + QLatin1String(name));
    // Throws rather than returning empty bytes, so a file that is not there is reported by its
    // name and not as a difference in content.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + std::string(name));
    return file.readAll();
}

struct VersionCase {
    const char* name;
    std::string formatVersion; // the member's JSON text, empty for none
    int probed;
    bool opens;
};

// Runs the body below once for each row of the table, with the row as GetParam().
class ProjectVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ProjectVersions, OpenOrShowTheUnsupportedVersionAlert)
{
    const VersionCase& c = GetParam();
    RecordingEnvironment environment;
    // The answer has to be set before the read, because readProject presents the alert and acts on
    // the answer within the same call. Rows that open present no alert and leave it unused.
    environment.alerts.answer(QStringLiteral("Cancel"));
    std::string text = std::string(R"({"id":")") + projectId + "\"";
    // An empty text leaves the member out altogether, which is not the same as writing null; the
    // table has a row for both.
    if (!c.formatVersion.empty())
        text += R"(,"formatVersion":)" + c.formatVersion;
    text += "}";
    // The probe works on the bytes alone and needs no document. It gives the number even for a
    // version that cannot be opened, and the alert below quotes that number.
    EXPECT_EQ(Document::probeFormatVersion(bytes(text)), c.probed);

    Document document(environment.services(), applicationDocumentFeatures());
    // The id of the new, empty document. A refused file must not have replaced it.
    const Uuid before = document.id();
    if (c.opens) {
        document.readProject(bytes(text));
        EXPECT_EQ(document.id().toString(), projectId);
        EXPECT_TRUE(environment.alerts.presented().isEmpty());
        return;
    }
    // Caught by hand and not with EXPECT_THROW, because the error's code and its cancelled state
    // are checked too. FAIL returns from the test, so an opened file does not reach the checks
    // below.
    try {
        document.readProject(bytes(text));
        FAIL() << "opened";
    } catch (const DocumentError& error) {
        EXPECT_EQ(error.code(), 3072);
        EXPECT_TRUE(error.isUserCancelled());
    }
    EXPECT_EQ(document.id(), before);
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    const Alert& alert = environment.alerts.presented()[0];
    EXPECT_EQ(alert.style, Alert::Style::warning);
    EXPECT_EQ(alert.message, QStringLiteral("This project cannot be opened."));
    EXPECT_EQ(alert.informativeText,
        QStringLiteral("The document uses format version %1, but this version of Vorn Trevani only supports up to version 3. "
                       "Please update to the latest version.")
            .arg(c.probed));
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Check for Updates\u2026"), QStringLiteral("Cancel")}));
    // Cancelling must not start an update check; the test further down covers the other button.
    EXPECT_EQ(environment.updateChecks, 0);
}

// Versions 1 to 3 open. A whole number outside that range is refused, be it 0, -1 or 2147483647.
// 3.0 counts as 3. What is not a whole number that fits, such as "3", 3.5, true, null or 1e30, is
// probed as 1 and opens. The names become part of the test names, so they hold letters only and
// must differ.
INSTANTIATE_TEST_SUITE_P(Versions, ProjectVersions,
    ::testing::Values(VersionCase{"Absent", "", 1, true}, VersionCase{"One", "1", 1, true}, VersionCase{"Two", "2", 2, true},
        VersionCase{"Three", "3", 3, true}, VersionCase{"ThreeWrittenAsFloat", "3.0", 3, true},
        VersionCase{"Four", "4", 4, false}, VersionCase{"Zero", "0", 0, false}, VersionCase{"MinusOne", "-1", -1, false},
        VersionCase{"Huge", "2147483647", 2147483647, false}, VersionCase{"StringThree", R"("3")", 1, true},
        VersionCase{"Fraction", "3.5", 1, true}, VersionCase{"Boolean", "true", 1, true}, VersionCase{"Null", "null", 1, true},
        VersionCase{"TooBigForAnyInteger", "1e30", 1, true}),
    [](const ::testing::TestParamInfo<VersionCase>& param) { return std::string(param.param.name); });

// rich-project.vornproj holds every item kind, every stored manager, legacy
// canvas charts, unknown members and keys out of order; the saved form next to
// it is what this application wrote for it. Any change in what a save writes
// (key order, number forms, members) shows here as a byte difference.
TEST(ProjectFile, OpeningAndSavingWritesTheSameBytesAsEver)
{
    RecordingEnvironment environment;
    const QByteArray expected = fixture("rich-project-saved.vornproj");
    // The saved form is an input as well as the expected result: saving it again must change
    // nothing.
    for (const char* name : {"rich-project.vornproj", "rich-project-saved.vornproj"}) {
        SCOPED_TRACE(name);
        Document document(environment.services(), applicationDocumentFeatures());
        document.readProject(fixture(name));
        EXPECT_EQ(document.projectData().toStdString(), expected.toStdString());
        // Equal bytes alone would not show that a value was replaced on the way; the list of
        // findings has to be empty too.
        EXPECT_TRUE(document.lastSaveFindings().isEmpty());
    }
}

TEST(ProjectFile, CheckForUpdatesIsTheAlertsFirstButton)
{
    RecordingEnvironment environment;
    environment.alerts.answer(QStringLiteral("Check for Updates\u2026"));
    Document document(environment.services(), applicationDocumentFeatures());
    // The read still throws after the update check was chosen: whichever button is pressed, a
    // version 4 file does not open.
    EXPECT_THROW(document.readProject(bytes(R"({"formatVersion":4,"id":"0F0F0F0F-0F0F-4F0F-8F0F-0F0F0F0F0F0F"})")), DocumentError);
    EXPECT_EQ(environment.updateChecks, 1);
}

TEST(ProjectFile, BadFilesFailWithAnErrorNamingWhatIsWrong)
{
    RecordingEnvironment environment;
    // The file's text, and a fragment the error must contain. For the folders the fragment is
    // folders[1]: the first entry is valid and the second has a bad id, so the message has to
    // point at the right entry. The last rows cover a key given twice, 300 nested arrays and a
    // string that does not parse.
    const std::pair<std::string, std::string> cases[] = {
        {"not json at all", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1,2,3]", "Expected an object for the project"},
        {R"({"frames":[]})", "id"},
        {R"({"id":"nope"})", "id"},
        {std::string(R"({"id":")") + projectId + R"(","frames":{}})", "frames"},
        {std::string(R"({"id":")") + projectId + R"(","folders":[{"id":"11111111-1111-4111-8111-111111111111","name":"a"},{"id":"x","name":"b"}]})", "folders[1]"},
        {std::string(R"({"id":")") + projectId + R"(","connections":[{"id":"11111111-1111-4111-8111-111111111111"}]})", "connections[0]"},
        {std::string(R"({"id":")") + projectId + R"(","layoutManager":{"sidebarPanelSection":"advisory"}})", "layoutManager"},
        {std::string(R"({"id":")") + projectId + R"(","assets":{"assets":{"a":{"id":"a"}}}})", "assets"},
        {std::string(R"({"id":")") + projectId + R"(","id":")" + projectId + "\"}", "appears twice"},
        {std::string(R"({"id":")") + projectId + R"(","x":)" + std::string(300, '[') + std::string(300, ']') + "}", "nested more than"},
        {std::string(R"({"id":")") + projectId + R"(","name":"\xff"})", "not valid JSON"},
    };
    for (const auto& [text, expected] : cases) {
        // Cuts the text to 120 characters, which keeps the trace of the deeply nested case short.
        SCOPED_TRACE(text.substr(0, 120));
        Document document(environment.services(), applicationDocumentFeatures());
        const Uuid before = document.id();
        // ADD_FAILURE lets the loop go on to the next case, where FAIL would end the test. An
        // error of another type than DecodingError is not caught here and fails the whole test.
        try {
            document.readProject(bytes(text));
            ADD_FAILURE() << "opened";
        } catch (const DecodingError& error) {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
        // A failed read leaves the document as it was. In the folders case a valid entry comes
        // before the bad one, and it must not have been added.
        EXPECT_EQ(document.id(), before);
        EXPECT_TRUE(document.items().empty());
    }
    // Broken files are told to the caller by the error alone; no alert is shown for them, unlike
    // for a version that is too new.
    EXPECT_TRUE(environment.alerts.presented().isEmpty());
}

TEST(ProjectFile, UnknownTopLevelMembersAreKeptAndWrittenBack)
{
    RecordingEnvironment environment;
    // The unknown members stand before, between and after the known ones, and their names are not
    // in alphabetical order, so sorting them or tying them to their neighbours would show.
    const std::string text = std::string(R"({"future":{"a":[1,2.5,"x",null]},"id":")") + projectId
        + R"(","formatVersion":3,"zeta":true,"alpha":[{"n":1}]})";
    const Json saved = reopenAndSave(bytes(text));
    const auto keys = keysOf(saved);
    // Guards the end() - 3 below, which needs at least three keys.
    ASSERT_GE(keys.size(), 3u);
    // They are written behind the known members, in the order they had in the file.
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()), (std::vector<std::string>{"future", "zeta", "alpha"}));
    // Compared as text to show that 1 stays an integer, 2.5 a fraction and null a null.
    EXPECT_EQ(saved["future"].dump(), R"({"a":[1,2.5,"x",null]})");
    EXPECT_EQ(saved["alpha"].dump(), R"([{"n":1}])");
}

TEST(ProjectFile, ItemsReopenAsFramesThenFoldersThenCharts)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    auto chart = DataChart::make(&document, "Chart");
    auto frame = DataFrame::make(&document, flowFrame("orders"), QRectF(0, 0, 1, 1));
    auto folder = DataFolder::make(&document, "Folder");
    // Inserted with the chart first, to show that the order after reopening comes from the file's
    // separate arrays and not from the insertion.
    document.itemsManager()->insertItem({chart, frame, folder}, false);
    Document reopened(environment.services(), applicationDocumentFeatures());
    reopened.readProject(document.projectData());
    ASSERT_EQ(reopened.items().size(), 3u);
    EXPECT_EQ(reopened.items()[0]->id(), frame->id());
    EXPECT_EQ(reopened.items()[1]->id(), folder->id());
    EXPECT_EQ(reopened.items()[2]->id(), chart->id());
}

TEST(ProjectFile, LegacyCanvasChartsAreMergedAndNeverWritten)
{
    RecordingEnvironment environment;
    // Two of the three legacy charts name the exploration E, and the third names one that does not
    // exist.
    const std::string text = std::string(R"({"id":")") + projectId + R"(","formatVersion":2,
        "explorations":[{"id":"33333333-3333-4333-8333-333333333333","name":"E","chartSpecJSON":"{}"},
                        {"id":"55555555-5555-4555-8555-555555555555","name":"Untouched"}],
        "canvasCharts":[{"id":"66666666-6666-4666-8666-666666666666","name":"On canvas","explorationId":"33333333-3333-4333-8333-333333333333","rect":[[1,2],[3,4]],"zOrder":5},
                        {"id":"77777777-7777-4777-8777-777777777777","name":"Second","explorationId":"33333333-3333-4333-8333-333333333333","rect":[[0,0],[1,1]],"zOrder":1},
                        {"id":"88888888-8888-4888-8888-888888888888","name":"Orphan","explorationId":"99999999-9999-4999-8999-999999999999","rect":[[0,0],[1,1]],"zOrder":1}]})";
    const Json saved = reopenAndSave(bytes(text));
    EXPECT_FALSE(saved.contains("canvasCharts"));
    // Still two entries. The chart "On canvas" takes the place of E, while "Second", which names E
    // as well, and "Orphan" add none.
    ASSERT_EQ(saved["explorations"].size(), 2u);
    const Json& merged = saved["explorations"][0];
    // The merged chart has the id and name of the canvas chart and the chart spec of the
    // exploration.
    EXPECT_EQ(merged["id"], "66666666-6666-4666-8666-666666666666");
    EXPECT_EQ(merged["name"], "On canvas");
    EXPECT_EQ(merged["chartSpecJSON"], "{}");
    // The old rect and zOrder become a canvas link under the same id. The numbers were read as 1
    // and 5 and are written as 1.0 and 5.0, which a comparison by value would not show.
    EXPECT_EQ(merged["links"].dump(), R"([{"type":"canvas","id":"66666666-6666-4666-8666-666666666666","rect":[[1.0,2.0],[3.0,4.0]],"zOrder":5.0}])");
    EXPECT_EQ(saved["explorations"][1]["name"], "Untouched");
    // An exploration that no canvas chart names gets no links member, not even an empty one.
    EXPECT_FALSE(saved["explorations"][1].contains("links"));
}

TEST(ProjectFile, StoredSelectionsAreClampedToTheProject)
{
    RecordingEnvironment environment;
    Document source(environment.services(), applicationDocumentFeatures());
    auto frame = DataFrame::make(&source, flowFrame("orders"), QRectF(0, 0, 1, 1));
    source.itemsManager()->insertItem({frame}, false);
    // Edited as JSON, because these selections name items the project does not have.
    Json stored = Json::parse(source.projectData().toStdString());

    // One id belongs to the frame and the other to nothing. The unknown id is dropped and the
    // frame stays selected.
    stored["selectionManager"] = Json::parse(std::string(R"({"selection":{"canvasItems":{"_0":[")") + frame->id().toString()
        + R"(","11111111-1111-4111-8111-111111111111"]}}})");
    Document kept(environment.services(), applicationDocumentFeatures());
    kept.readProject(bytes(stored.dump()));
    EXPECT_EQ(kept.selectionManager().selectedItemIds(), std::set<Uuid>{frame->id()});

    // A column selection hangs on a single frame. When that frame is unknown nothing is left to
    // select, so the selection as a whole becomes unset.
    stored["selectionManager"] = Json::parse(R"({"selection":{"columns":{"frameId":"11111111-1111-4111-8111-111111111111","values":["a"]}}})");
    Document unset(environment.services(), applicationDocumentFeatures());
    unset.readProject(bytes(stored.dump()));
    EXPECT_TRUE(std::holds_alternative<UnsetSelection>(unset.selectionManager().selection));
}

TEST(ProjectFile, NonFiniteNumbersNeverBlockASave)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Five values in this test are not finite: the rect's x and width, the z order, the font size
    // and the x of the canvas centre. The save must list one finding for each.
    auto frame = DataFrame::make(&document, flowFrame("orders"), QRectF(nan, 20, inf, 200));
    frame->setZOrder(-inf);
    frame->settings.fontSize = nan;
    document.itemsManager()->insertItem({frame}, false);
    zoomController(document)->canvasCenter = QPointF(inf, 7);

    const QByteArray data = document.projectData();
    const Json saved = Json::parse(data.toStdString());
    // The JSON library writes a number that is not finite as null, so a null here would mean that
    // one slipped through.
    EXPECT_EQ(saved["frames"].dump().find("null"), std::string::npos) << "a non-finite number is never written as null";
    EXPECT_EQ(saved["canvasManager"].dump().find("null"), std::string::npos);
    Document reopened(environment.services(), applicationDocumentFeatures());
    reopened.readProject(data);
    const auto read = std::dynamic_pointer_cast<DataFrame>(reopened.items().at(0));
    // The bad x and width become 0, while the finite 20 and 200 beside them are kept.
    EXPECT_EQ(read->rect(), QRectF(0, 20, 0, 200));
    EXPECT_EQ(read->zOrder(), 0);
    // Not every replacement is 0: the font size comes back as 12, and the centre's x below as its
    // default of 5000.
    EXPECT_EQ(read->settings.fontSize, 12);
    EXPECT_EQ(zoomController(reopened)->canvasCenter, QPointF(5000, 7));

    EXPECT_EQ(document.lastSaveFindings().size(), 5);
    // A finding is also sent to the environment as a message, and it names the member by its path.
    const auto reported = std::find_if(environment.capturedMessages.begin(), environment.capturedMessages.end(),
        [](const QString& message) { return message.contains(QStringLiteral("rect.x")); });
    EXPECT_NE(reported, environment.capturedMessages.end());
}

TEST(ProjectFile, NonFiniteNumbersAnEncoderLetThroughAreWrittenAsZeroAndReportedByPath)
{
    RecordingEnvironment environment;
    DocumentFeatures features = applicationDocumentFeatures();
    // The non-finite tab state in the place of the tab feature's.
    std::erase_if(features.managers, [](const DocumentManagerType& type) { return type.key == "tabBarManager"; });
    // The first function makes the manager for a new document, the second from stored JSON. The
    // tab feature's own entry has to be gone first, or two managers would share one key.
    features.managers.push_back({"tabBarManager", [] { return std::make_unique<NonFiniteTabBar>(); },
        [](const Json&) { return std::make_unique<NonFiniteTabBar>(); }});
    Document document(environment.services(), std::move(features));

    const Json saved = Json::parse(document.projectData().toStdString());
    // The finite 1.5 and 2.0 keep their form, and the members around the replaced numbers stay in
    // place.
    EXPECT_EQ(saved["tabBarManager"].dump(), R"({"zoom":0,"tabs":[{"width":1.5},{"width":0,"name":"x"}],"offsets":[[0,2.0]]})");
    // One finding for each replaced number, in the order they stand in the file, with array
    // positions counted from 0.
    EXPECT_EQ(document.lastSaveFindings(),
        (QStringList{QStringLiteral("project.tabBarManager.zoom: a number that is not finite was written as 0"),
            QStringLiteral("project.tabBarManager.tabs[1].width: a number that is not finite was written as 0"),
            QStringLiteral("project.tabBarManager.offsets[0][0]: a number that is not finite was written as 0")}));
}

TEST(ProjectFile, SavingRecordsTheCanvasCentreWhenTheCanvasIsLoaded)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    CentringCanvas canvas(document);
    document.setCanvas(&canvas);
    const Json saved = Json::parse(document.projectData().toStdString());
    // Without the canvas the centre would be saved as the default of 5000, 5000.
    EXPECT_EQ(saved["canvasManager"].dump(), R"({"zoomLevel":100,"canvasCenter":[42.0,43.0]})");
}

TEST(ProjectFile, AssetsSurviveAReopenAndAreOfferedToTheChartPage)
{
    std::vector<std::pair<QString, Uuid>> registered;
    QByteArray data;
    {
        RecordingEnvironment quiet;
        data = richProject();
    }
    ChartAssetScheme scheme;
    // The two functions note what the document asks of the scheme. They are set before the
    // features are built from it, and the asset is expected to be registered as soon as the
    // project is read.
    scheme.registerAsset = [&](const QByteArray&, const QString&, const QString& id, const Uuid& owner) {
        registered.emplace_back(id, owner);
    };
    // This list and the one above are declared before the document, so they are still there when
    // it calls the functions.
    std::vector<Uuid> released;
    scheme.releaseClaims = [&](const Uuid& owner) { released.push_back(owner); };
    Document document({}, applicationDocumentFeatures(scheme));
    document.readProject(data);
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].first.toStdString(), DocumentAsset::sha256Hex("pic"));
    // The owner is the id the document has after reading, which is the project's own and not the
    // one it was created with.
    EXPECT_EQ(registered[0].second, document.id());
    EXPECT_EQ(Json::parse(document.projectData().toStdString())["assets"], Json::parse(data.toStdString())["assets"]);
    // Closing gives back the claim, once and for the same owner that registered the asset.
    document.close();
    EXPECT_EQ(released, std::vector<Uuid>{document.id()});
}

TEST(ProjectFile, DynamicFramesResolveTheFramesOfTheReopenedProject)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    auto base = DataFrame::make(&document, flowFrame("base"), QRectF(0, 0, 1, 1));
    auto other = DataFrame::make(&document, flowFrame("other"), QRectF(0, 0, 1, 1));
    document.itemsManager()->insertItem({base, other}, false);
    Json stored = Json::parse(document.projectData().toStdString());
    // The record is written by hand into the stored project. It refers to its base by id, so the
    // document has to look that frame up when it reads the file.
    stored["dynamicFrames"] = Json::array({Json::parse(std::string(R"({"id":"33333333-3333-4333-8333-333333333333","name":"q","baseFrameId":")")
        + base->id().toString() + R"(","query":"select 1","groupingColumns":[],"groupingAggregates":[],"filterRules":[],"sortDescriptors":[],"limit":10})")});

    Document reopened(environment.services(), applicationDocumentFeatures());
    reopened.readProject(bytes(stored.dump()));
    ASSERT_EQ(reopened.dynamicFrames().size(), 1u);
    const auto& dynamic = reopened.dynamicFrames()[0];
    ASSERT_TRUE(dynamic->baseFrame());
    EXPECT_EQ(dynamic->baseFrame()->name(), "base");
    ASSERT_TRUE(dynamic->frameResolver);
    // The resolver reaches any frame of the reopened document, not just the base; an id that
    // belongs to none gives null.
    ASSERT_TRUE(dynamic->frameResolver(other->id()));
    EXPECT_EQ(dynamic->frameResolver(other->id())->name(), "other");
    EXPECT_FALSE(dynamic->frameResolver(Uuid::random()));
    EXPECT_EQ(Json::parse(reopened.projectData().toStdString())["dynamicFrames"], stored["dynamicFrames"]);
}

// Looking through the earlier keys for each new one would take about 20 billion comparisons for
// 200000 members (200000 squared, halved). No time is asserted, so such a change would show as a
// very long run and not as a failed check.
TEST(ProjectJson, ReadsManyMembersInLinearTimeAndKeepsTheirOrder)
{
    std::string text = "{";
    // The first member has no comma before it; the rest start with one.
    for (int i = 0; i < 200000; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    const Json value = parseProjectJson(text);
    ASSERT_EQ(value.size(), 200000u);
    EXPECT_EQ(value.begin().key(), "k0");
    EXPECT_EQ((--value.end()).key(), "k199999");
}

namespace {

// A step whose value is NaN, which JSON has no form for, so it cannot be written. Both tests below
// use it.
AnyTransform nanNullify()
{
    return AnyTransform(NullifyTransform("price", {AnyDatabaseValue(std::numeric_limits<double>::quiet_NaN())}));
}

} // namespace

TEST(ProjectFile, AStepThatCannotBeWrittenIsLeftOutNotTheSave)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    FlowDataFramePtr flow = flowFrame("prices");
    // The bad step stands between two good ones, so the test shows that the step after it is still
    // written: three go in and two come back.
    flow->setTransforms({AnyTransform(DeleteColumnsTransform({"a"})), nanNullify(), AnyTransform(DeleteColumnsTransform({"b"}))});
    auto frame = DataFrame::make(&document, flow, QRectF(0, 0, 1, 1));
    document.itemsManager()->insertItem({frame}, false);

    Document reopened(environment.services(), applicationDocumentFeatures());
    reopened.readProject(document.projectData());
    const auto read = std::dynamic_pointer_cast<DataFrame>(reopened.items().at(0));
    ASSERT_EQ(read->flowDataFrame()->transforms().size(), 2u);
    // Leaving a step out changes the saved project, so the save has to report it, once for the one
    // step.
    EXPECT_EQ(document.lastSaveFindings().size(), 1);
    EXPECT_TRUE(document.lastSaveFindings()[0].contains(QStringLiteral("a step was left out")));
}

TEST(ProjectFile, AFrameWhoseSourceCannotBeWrittenKeepsItsLastRecord)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    // Kept in a variable of its own, because the test changes this frame later, after the union
    // has been built on it.
    FlowDataFramePtr member = flowFrame("member");
    FlowDataFramePtr combined = FlowDataFrame::make(Uuid::random(), "combined",
        AnyFlowSource(UnionFlowSource(member, flowFrame("other"), {UnionColumnMatch("a", "a", "a")})));
    auto frame = DataFrame::make(&document, combined, QRectF(0, 0, 1, 1));
    document.itemsManager()->insertItem({frame}, false);

    // Saved once while it can be written, then a member frame gains a step
    // holding NaN: the union's source no longer encodes.
    const QByteArray good = document.projectData();
    member->setTransforms({nanNullify()});
    // Moved after the first save, to show that the old record is kept whole: the saved rect stays
    // the earlier one and is not mixed with the new position.
    frame->setRect(QRectF(5, 5, 5, 5));
    const Json saved = Json::parse(document.projectData().toStdString());
    // Checked first, because the next line reads entry 0.
    ASSERT_EQ(saved["frames"].size(), 1u);
    EXPECT_EQ(saved["frames"][0], Json::parse(good.toStdString())["frames"][0]);
    EXPECT_TRUE(document.lastSaveFindings().join(QString()).contains(QStringLiteral("as it was last saved")));

    // A frame never written before is left out rather than failing the save.
    Document fresh(environment.services(), applicationDocumentFeatures());
    // The member already holds the NaN step, so this frame could not be written at any time and
    // has no earlier record to fall back on.
    FlowDataFramePtr broken = FlowDataFrame::make(Uuid::random(), "broken",
        AnyFlowSource(UnionFlowSource(member, flowFrame("other"), {UnionColumnMatch("a", "a", "a")})));
    fresh.itemsManager()->insertItem({DataFrame::make(&fresh, broken, QRectF(0, 0, 1, 1)),
                                          DataFrame::make(&fresh, flowFrame("fine"), QRectF(0, 0, 1, 1))},
        false);
    const Json partial = Json::parse(fresh.projectData().toStdString());
    ASSERT_EQ(partial["frames"].size(), 1u);
    // The frame that can be written is still saved, although it was inserted after the broken one.
    EXPECT_EQ(partial["frames"][0]["flowDataFrame"]["name"], "fine");
    EXPECT_TRUE(fresh.lastSaveFindings().join(QString()).contains(QStringLiteral("left out of this save")));
}
