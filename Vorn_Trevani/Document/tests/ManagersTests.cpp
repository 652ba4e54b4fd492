// The layout, sheets and sources managers.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Sources/AnyFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QSettings>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The theme lives in QSettings, which outlasts a single manager and a single test. The key is
// removed before each test, in case an earlier run left a value, and again afterwards so that none
// is left behind.
class EditorThemeSetting : public ::testing::Test {
protected:
    void SetUp() override { QSettings().remove(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey)); }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(EditorThemeSetting, LayoutManagerWritesOnlyTheTwoSections)
{
    DocumentLayoutManager manager;
    // The defaults are the document and columns sections. The editor theme is missing on purpose:
    // it is a setting of the application, not part of the document.
    EXPECT_EQ(manager.toJson().dump(), R"({"sidebarPanelSection":"document","inspectorPanelSection":"columns"})");
    manager.setSidebarSection(SidebarSectionType::dictionary);
    manager.setInspectorSection(InspectorSectionType::settings);
    EXPECT_EQ(manager.toJson().dump(), R"({"sidebarPanelSection":"dictionary","inspectorPanelSection":"settings"})");
}

TEST_F(EditorThemeSetting, LayoutManagerReadsSectionsLeniently)
{
    auto read = DocumentLayoutManager::fromJson(Json::parse(R"({"sidebarPanelSection":"advisory","inspectorPanelSection":"preview"})"));
    EXPECT_EQ(read->sidebarSection(), SidebarSectionType::advisory);
    EXPECT_EQ(read->inspectorSection(), InspectorSectionType::preview);
    // Names are matched by exact case, so "Advisory" is as unknown as "nothing", and each falls
    // back to the default of its own panel.
    read = DocumentLayoutManager::fromJson(Json::parse(R"({"sidebarPanelSection":"Advisory","inspectorPanelSection":"nothing"})"));
    EXPECT_EQ(read->sidebarSection(), SidebarSectionType::document);
    EXPECT_EQ(read->inspectorSection(), InspectorSectionType::columns);
    // The leniency covers unknown names only. A missing key, a number instead of a string, or an
    // array instead of an object fails the record.
    for (const char* text : {R"({"sidebarPanelSection":"advisory"})", R"({"sidebarPanelSection":1,"inspectorPanelSection":"x"})", R"([])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)DocumentLayoutManager::fromJson(Json::parse(text)), DecodingError);
    }
}

TEST_F(EditorThemeSetting, EditorThemeComesFromTheSettingAndDefaultsToSystem)
{
    // The setting holds the theme's raw number. 2 is dark, while 7 and -1 match no theme and give
    // system, as does the name "dark", which is not a number. The invalid QVariant stands for a
    // key that is absent.
    const std::pair<QVariant, EditorTheme> cases[] = {
        {QVariant(), EditorTheme::system},
        {QVariant(2), EditorTheme::dark},
        {QVariant(7), EditorTheme::system},
        {QVariant(-1), EditorTheme::system},
        {QVariant(QStringLiteral("dark")), EditorTheme::system},
    };
    for (const auto& [stored, theme] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        // Each case sets or clears the key itself, so nothing carries over from the case before.
        if (stored.isValid())
            QSettings().setValue(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey), stored);
        else
            QSettings().remove(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey));
        EXPECT_EQ(DocumentLayoutManager().editorTheme(), theme);
        // The written JSON has no theme in it, so a manager read back must take it from the
        // setting as well.
        EXPECT_EQ(DocumentLayoutManager::fromJson(DocumentLayoutManager().toJson())->editorTheme(), theme);
    }
}

TEST_F(EditorThemeSetting, SettingTheThemeStoresItsRawValue)
{
    DocumentLayoutManager manager;
    manager.setEditorTheme(EditorTheme::light);
    // Read through a new QSettings object, not from the manager, to show that the value was really
    // stored: light is 1.
    EXPECT_EQ(QSettings().value(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey)).toInt(), 1);
}

TEST(DocumentLayoutManager, FirstResponderTracksTheCanvas)
{
    DocumentLayoutManager manager;
    EXPECT_TRUE(manager.isCanvasFirstResponder());
    QObject table;
    manager.updateFirstResponder(&table);
    EXPECT_FALSE(manager.isCanvasFirstResponder());
    EXPECT_EQ(manager.firstResponderView(), &table);
    // Null means that nothing has the focus. It does not hand the focus back to the canvas, which
    // is first responder at the start but not after this call.
    manager.updateFirstResponder(nullptr);
    EXPECT_FALSE(manager.isCanvasFirstResponder());
    EXPECT_EQ(manager.firstResponderView(), nullptr);
}

namespace {

// Requests of three made-up sheets: two ordinary ones and a file panel.
struct FirstSheet final : SheetRequest {
    // Tells two requests of the same type apart, so a test can see which payload the manager kept.
    int value = 0;
};
struct SecondSheet final : SheetRequest {};
struct FilePanel final : SheetRequest {
    // Lets a request be open in the manager without making isPresentingSheet() true.
    [[nodiscard]] bool countsAsOpenSheet() const override { return false; }
};

// Lists the ids in the manager's own order, so a comparison checks positions as well as
// membership.
std::vector<Uuid> openIds(const DocumentSheetsManager& manager)
{
    std::vector<Uuid> ids;
    for (const SheetRequestPtr& request : manager.openRequests())
        ids.push_back(request->id);
    return ids;
}

} // namespace

TEST(DocumentSheetsManager, RequestsWaitInOrderAndANewerOneOfATypeTakesTheOlderOnesPlace)
{
    DocumentSheetsManager manager;
    SignalRecorder<SheetRequestPtr> requested(&manager, &DocumentSheetsManager::sheetRequested);
    SignalRecorder<Uuid> dismissed(&manager, &DocumentSheetsManager::sheetDismissed);
    // Each request has its id from construction, and the manager keeps that id, so the test can go
    // on naming requests by these local objects.
    FirstSheet first;
    first.value = 1;
    const SecondSheet second;
    FirstSheet newer;
    newer.value = 2;

    manager.request(first);
    manager.request(second);
    EXPECT_EQ(openIds(manager), (std::vector<Uuid>{first.id, second.id}));
    // Has the same type as the first request, so [first, second] becomes [newer, second]. The
    // older request is announced as dismissed and the newer one as requested, which makes one
    // dismissal and three requests in total.
    manager.request(newer);
    EXPECT_EQ(openIds(manager), (std::vector<Uuid>{newer.id, second.id})) << "in the older one's place";
    ASSERT_EQ(dismissed.count(), 1);
    EXPECT_EQ(std::get<0>(dismissed.last()), first.id);
    ASSERT_EQ(requested.count(), 3);
    EXPECT_EQ(std::get<0>(requested.last())->id, newer.id);
    ASSERT_TRUE(manager.openRequest<FirstSheet>());
    EXPECT_EQ(manager.openRequest<FirstSheet>()->value, 2) << "the payload as posted";

    // The replacement already counted as one dismissal and this call makes two. The repeated call
    // and the random id must add nothing, so a window may report the same closing twice.
    manager.dismiss(second.id);
    manager.dismiss(second.id);
    manager.dismiss(Uuid::random());
    EXPECT_EQ(dismissed.count(), 2) << "an id that is not open is ignored";
    EXPECT_FALSE(manager.openRequest<SecondSheet>());
    EXPECT_FALSE(manager.isOpen(second.id));
    EXPECT_TRUE(manager.isOpen(newer.id));
}

TEST(DocumentSheetsManager, OpenSheetCheckIgnoresFilePanels)
{
    DocumentSheetsManager manager;
    EXPECT_FALSE(manager.isPresentingSheet());
    // This request is never dismissed in the test, so the later false after the sheet closes also
    // shows that an open file panel does not count.
    manager.request(FilePanel());
    EXPECT_FALSE(manager.isPresentingSheet());
    const FirstSheet sheet;
    manager.request(sheet);
    EXPECT_TRUE(manager.isPresentingSheet());
    manager.dismiss(sheet.id);
    EXPECT_FALSE(manager.isPresentingSheet());
    manager.request(SheetAlertItem("T"));
    EXPECT_TRUE(manager.isPresentingSheet()) << "an alert is a sheet too";
}

TEST(DocumentSheetsManager, TheWindowSaysWhichRequestsItCanPresent)
{
    DocumentSheetsManager manager;
    SignalRecorder<> changed(&manager, &DocumentSheetsManager::presentableTypesChanged);
    EXPECT_FALSE(manager.canPresent<FirstSheet>()) << "no window, no sheet";
    // Setting the same types twice must emit one signal, as observers are told about changes and
    // not about calls.
    manager.setPresentableTypes({typeid(FirstSheet), typeid(SheetAlertItem)});
    manager.setPresentableTypes({typeid(FirstSheet), typeid(SheetAlertItem)});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(manager.canPresent<FirstSheet>());
    EXPECT_FALSE(manager.canPresent<SecondSheet>());
    // An empty set takes the ability away again, which is the state of a manager that has no
    // window.
    manager.setPresentableTypes({});
    EXPECT_FALSE(manager.canPresent<FirstSheet>());
}

TEST(DocumentSheetsManager, ShowAlertNeedsAStringTitleAndKeepsTheLatest)
{
    DocumentSheetsManager manager;
    manager.showAlert({{QStringLiteral("message"), QStringLiteral("M")}});
    // Alerts arrive on a later turn of the event loop, so an immediate check would pass even if
    // one were on its way. Waiting gives a wrong alert time to appear.
    processEventsFor(20);
    EXPECT_FALSE(manager.openRequest<SheetAlertItem>());

    // A number is not converted to text: a title of the wrong type counts as no title, and no
    // alert is shown.
    manager.showAlert({{QStringLiteral("title"), 5}});
    processEventsFor(20);
    EXPECT_FALSE(manager.openRequest<SheetAlertItem>());

    // The message is treated more mildly than the title. One of the wrong type is dropped, and the
    // alert still appears without a message.
    manager.showAlert({{QStringLiteral("title"), QStringLiteral("T")}, {QStringLiteral("message"), 3}});
    EXPECT_FALSE(manager.openRequest<SheetAlertItem>()) << "the alert arrives on a later turn";
    ASSERT_TRUE(processEventsUntil([&] { return manager.openRequest<SheetAlertItem>() != nullptr; }));
    EXPECT_EQ(manager.openRequest<SheetAlertItem>()->title, "T");
    EXPECT_FALSE(manager.openRequest<SheetAlertItem>()->message.has_value());

    // The first alert is still open. The new one has the same request type and so takes its place,
    // which leaves one open request at the end.
    manager.showAlert({{QStringLiteral("title"), QStringLiteral("Cannot perform join")},
        {QStringLiteral("message"), QStringLiteral("Joins from different sources is not supported yet.")}});
    ASSERT_TRUE(processEventsUntil([&] { return manager.openRequest<SheetAlertItem>()->title == "Cannot perform join"; }));
    EXPECT_EQ(manager.openRequest<SheetAlertItem>()->message,
        std::optional<std::string>("Joins from different sources is not supported yet."));
    EXPECT_EQ(manager.openRequests().size(), 1u) << "the second alert replaced the first";
}

// Two projects open: a sheet of one posts "ShowAlert" from inside its
// document; only that document's window shows the alert.
TEST(DocumentSheetsManager, ShowAlertReachesOnlyThePostersDocument)
{
    Document first;
    Document second;
    const QVariantMap info{{QStringLiteral("title"), QStringLiteral("Cannot perform union")},
        {QStringLiteral("message"), QStringLiteral("Unions from different sources is not supported yet.")}};
    // The sender decides which document reacts: both documents live in the same process and share
    // this notification center.
    NotificationCenter::shared().post(NotificationNames::showAlert(), &first, info);
    ASSERT_TRUE(processEventsUntil([&] { return first.sheetsManager()->openRequest<SheetAlertItem>() != nullptr; }));
    // Waits on after the first document has its alert, so that a stray one for the second document
    // would have arrived before the check.
    processEventsFor(20);
    EXPECT_EQ(first.sheetsManager()->openRequest<SheetAlertItem>()->title, "Cannot perform union");
    EXPECT_FALSE(second.sheetsManager()->openRequest<SheetAlertItem>());

    NotificationCenter::shared().post(NotificationNames::showAlert(), nullptr, info);
    processEventsFor(20);
    EXPECT_FALSE(second.sheetsManager()->openRequest<SheetAlertItem>()) << "a poster outside every document is dropped";
}

TEST(DocumentSourcesManager, AddsLaterAndDropsRepeatsByDescription)
{
    DocumentSourcesManager manager;
    // Same path but different ids, so it must be the description, not the id, that marks the
    // second one as a repeat.
    const AnyFlowSource first = localSource("/data/orders.csv");
    const AnyFlowSource again = localSource("/data/orders.csv");
    ASSERT_NE(first.id(), again.id());
    manager.addUsedSource(first);
    EXPECT_TRUE(manager.usedSources().empty()) << "the entry is appended on a later turn";
    // Added while the first entry is still waiting and the list is empty. Looking for repeats only
    // at the time of the call would miss this one; the check has to hold when the entry is
    // appended.
    manager.addUsedSource(again);
    ASSERT_TRUE(processEventsUntil([&] { return !manager.usedSources().empty(); }));
    // The list already has one entry; the extra time would let a second, unwanted one arrive.
    processEventsFor(20);
    ASSERT_EQ(manager.usedSources().size(), 1u);
    EXPECT_EQ(manager.usedSources()[0]->id(), first.id());

    // The same repeat once more, this time against an entry that is already in the list.
    manager.addUsedSource(again);
    processEventsFor(20);
    EXPECT_EQ(manager.usedSources().size(), 1u);
}

TEST(DocumentSourcesManager, RemembersOnlyLocalAthenaAndBigQuerySources)
{
    DocumentSourcesManager manager;
    PostgresFlowSource postgres(Uuid::random(), "db.local", 5432, "prefer", "shop", "public", "orders");
    manager.addUsedSource(AnyFlowSource(postgres));
    // Adding is delayed, so the list would be empty right after the call for any source. The wait
    // makes the empty result mean that the source was refused.
    processEventsFor(20);
    EXPECT_TRUE(manager.usedSources().empty());
}

TEST(DocumentSourcesManager, RemovesByIdAndRoundTrips)
{
    DocumentSourcesManager manager;
    const AnyFlowSource a = localSource("/data/a.csv"), b = localSource("/data/b.csv"), c = localSource("/data/c.csv");
    for (const auto& source : {a, b, c})
        manager.addUsedSource(source);
    // The entries must be in the list before it is written, or the stored form would lack those
    // still waiting.
    ASSERT_TRUE(processEventsUntil([&] { return manager.usedSources().size() == 3; }));

    const auto read = DocumentSourcesManager::fromJson(Json::parse(manager.toJson().dump()));
    ASSERT_EQ(read->usedSources().size(), 3u);
    // The middle entry is compared, which shows that order, ids and descriptions survive the
    // stored form.
    EXPECT_EQ(read->usedSources()[1]->id(), b.id());
    EXPECT_EQ(read->usedSources()[1]->anyFlowSource().description(), b.description());

    // Unlike adding, removing takes effect at once, so the list is checked without running the
    // event loop.
    manager.removeUsedSources(std::set<Uuid>{a.id()});
    ASSERT_EQ(manager.usedSources().size(), 2u);
    EXPECT_EQ(manager.usedSources()[0]->id(), b.id());
    // An id that matches no entry leaves the list as it is.
    manager.removeUsedSources(std::set<Uuid>{Uuid::random()});
    EXPECT_EQ(manager.usedSources().size(), 2u);
}

TEST(DocumentSourcesManager, StoredFormAndItsErrors)
{
    EXPECT_EQ(DocumentSourcesManager().toJson().dump(), R"({"usedSources":[]})");
    // An absent list reads as empty, but one that is present must be an array whose entries have a
    // valid id and a source; one bad entry fails the whole record.
    EXPECT_TRUE(DocumentSourcesManager::fromJson(Json::parse("{}"))->usedSources().empty());
    for (const char* text : {R"({"usedSources":{}})", R"({"usedSources":[{"id":"nope","source":{}}]})",
             R"({"usedSources":[{"id":"11111111-1111-4111-8111-111111111111"}]})"}) {
        SCOPED_TRACE(text);
        // Expects any std::exception, so the test does not fix which type each of these errors
        // has.
        EXPECT_THROW((void)DocumentSourcesManager::fromJson(Json::parse(text)), std::exception);
    }
}

TEST(UsedSource, ClassifiesFilesByExtension)
{
    using Type = UsedSource::SourceFileType;
    // Extensions are matched without regard to case. The flag says whether the path is a folder,
    // and for Parquet it separates a partitioned set from a single file. Whatever is not
    // recognised counts as CSV, including a name without extension, .pdf, and .xls, which is not
    // treated like .xlsx.
    const std::tuple<const char*, bool, Type> cases[] = {
        {"/d/Sales.PARQUET", false, Type::ParquetSingle},
        {"/d/events.parquet", true, Type::ParquetPartitioned},
        {"/d/log.JSONL", false, Type::JSONLines},
        {"/d/book.xlsx", false, Type::Excel},
        {"/d/macros.xlsm", false, Type::Excel},
        {"/d/REPORT.XLSX", false, Type::Excel},
        {"/d/Macros.Xlsm", false, Type::Excel},
        {"/d/book.xls", false, Type::CSV},
        {"/d/data.feather", false, Type::ArrowIPC},
        {"/d/data.arrows", false, Type::ArrowIPC},
        {"/d/README", false, Type::CSV},
        {"/d/notes.pdf", false, Type::CSV},
    };
    for (const auto& [path, folder, type] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(UsedSource::fileType(QString::fromUtf8(path), folder), type);
    }
    // No flag is passed here: the trailing slash alone marks the path as a folder, and the
    // extension is still found in front of it.
    EXPECT_EQ(UsedSource::fileType(QStringLiteral("/d/events.parquet/")), Type::ParquetPartitioned);
}
