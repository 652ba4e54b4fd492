// The layout, sheets and sources managers.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"

#include <VornCore/Sources/AnyFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QSettings>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

class EditorThemeSetting : public ::testing::Test {
protected:
    void SetUp() override { QSettings().remove(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey)); }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(EditorThemeSetting, LayoutManagerWritesOnlyTheTwoSections)
{
    DocumentLayoutManager manager;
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
    read = DocumentLayoutManager::fromJson(Json::parse(R"({"sidebarPanelSection":"Advisory","inspectorPanelSection":"nothing"})"));
    EXPECT_EQ(read->sidebarSection(), SidebarSectionType::document);
    EXPECT_EQ(read->inspectorSection(), InspectorSectionType::columns);
    for (const char* text : {R"({"sidebarPanelSection":"advisory"})", R"({"sidebarPanelSection":1,"inspectorPanelSection":"x"})", R"([])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)DocumentLayoutManager::fromJson(Json::parse(text)), DecodingError);
    }
}

TEST_F(EditorThemeSetting, EditorThemeComesFromTheSettingAndDefaultsToSystem)
{
    const std::pair<QVariant, EditorTheme> cases[] = {
        {QVariant(), EditorTheme::system},
        {QVariant(2), EditorTheme::dark},
        {QVariant(7), EditorTheme::system},
        {QVariant(-1), EditorTheme::system},
        {QVariant(QStringLiteral("dark")), EditorTheme::system},
    };
    for (const auto& [stored, theme] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        if (stored.isValid())
            QSettings().setValue(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey), stored);
        else
            QSettings().remove(QString::fromLatin1(DocumentLayoutManager::editorThemeSettingsKey));
        EXPECT_EQ(DocumentLayoutManager().editorTheme(), theme);
        EXPECT_EQ(DocumentLayoutManager::fromJson(DocumentLayoutManager().toJson())->editorTheme(), theme);
    }
}

TEST_F(EditorThemeSetting, SettingTheThemeStoresItsRawValue)
{
    DocumentLayoutManager manager;
    manager.setEditorTheme(EditorTheme::light);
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
    manager.updateFirstResponder(nullptr);
    EXPECT_FALSE(manager.isCanvasFirstResponder());
    EXPECT_EQ(manager.firstResponderView(), nullptr);
}

TEST(DocumentSheetsManager, OpenSheetCheckIgnoresFileSheetStates)
{
    DocumentSheetsManager manager;
    EXPECT_FALSE(manager.isPresentingSheet());
    manager.setSheetExportToFileIsPresented(ImportExportToFileSheetState::local);
    manager.setSheetImportIsPresented(ImportExportToFileSheetState::s3);
    EXPECT_FALSE(manager.isPresentingSheet());
    manager.setSheetGroupByItem(GroupByItem{Uuid::random(), Uuid::random(), {"a"}});
    EXPECT_TRUE(manager.isPresentingSheet());
    manager.setSheetGroupByItem(std::nullopt);
    manager.setSheetPostgresImportIsPresented(true);
    EXPECT_TRUE(manager.isPresentingSheet());
}

TEST(DocumentSheetsManager, ShowAlertNeedsAStringTitleAndKeepsTheLatest)
{
    DocumentSheetsManager manager;
    manager.showAlert({{QStringLiteral("message"), QStringLiteral("M")}});
    processEventsFor(20);
    EXPECT_FALSE(manager.sheetAlertItem().has_value());

    manager.showAlert({{QStringLiteral("title"), 5}});
    processEventsFor(20);
    EXPECT_FALSE(manager.sheetAlertItem().has_value());

    manager.showAlert({{QStringLiteral("title"), QStringLiteral("T")}, {QStringLiteral("message"), 3}});
    EXPECT_FALSE(manager.sheetAlertItem().has_value()) << "the alert arrives on a later turn";
    ASSERT_TRUE(processEventsUntil([&] { return manager.sheetAlertItem().has_value(); }));
    EXPECT_EQ(manager.sheetAlertItem()->title, "T");
    EXPECT_FALSE(manager.sheetAlertItem()->message.has_value());

    manager.showAlert({{QStringLiteral("title"), QStringLiteral("Cannot perform join")},
        {QStringLiteral("message"), QStringLiteral("Joins from different sources is not supported yet.")}});
    ASSERT_TRUE(processEventsUntil([&] { return manager.sheetAlertItem()->title == "Cannot perform join"; }));
    EXPECT_EQ(manager.sheetAlertItem()->message, std::optional<std::string>("Joins from different sources is not supported yet."));
}

TEST(DocumentSheetsManager, ShowAlertReachesOnlyTheDocumentItWasPostedFor)
{
    // Two projects open: a sheet of the first one refuses a join.
    Document first;
    Document second;
    QObject sheetOfFirst(&first);
    struct Case {
        const char* what;
        QObject* poster;
        bool first;
        bool second;
    };
    const Case cases[] = {
        {"the document itself", &first, true, false},
        {"an object the document owns", &sheetOfFirst, true, false},
        {"the other document", &second, false, true},
        {"no object", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first.sheetsManager()->setSheetAlertItem(std::nullopt);
        second.sheetsManager()->setSheetAlertItem(std::nullopt);
        NotificationCenter::shared().post(NotificationNames::showAlert(), c.poster,
            {{NotificationKeys::title(), QStringLiteral("Cannot perform join")}});
        processEventsFor(30);
        EXPECT_EQ(first.sheetsManager()->sheetAlertItem().has_value(), c.first);
        EXPECT_EQ(second.sheetsManager()->sheetAlertItem().has_value(), c.second);
    }
}

TEST(DocumentSheetsManager, ClosingTheExportSheetForgetsTheFrameItWasOpenedFor)
{
    DocumentSheetsManager manager;
    const Uuid frame = Uuid::random();
    manager.presentExport(frame);
    EXPECT_TRUE(manager.sheetExportIsPresented());
    EXPECT_EQ(manager.sheetExportFrameId(), std::optional<Uuid>(frame));
    manager.setSheetExportIsPresented(false);
    EXPECT_FALSE(manager.sheetExportFrameId().has_value());
    manager.setSheetExportIsPresented(true);
    EXPECT_FALSE(manager.sheetExportFrameId().has_value()) << "opened without a frame: the selection decides";
}

TEST(DocumentSourcesManager, AddsLaterAndDropsRepeatsByDescription)
{
    DocumentSourcesManager manager;
    const AnyFlowSource first = localSource("/data/orders.csv");
    const AnyFlowSource again = localSource("/data/orders.csv");
    ASSERT_NE(first.id(), again.id());
    manager.addUsedSource(first);
    EXPECT_TRUE(manager.usedSources().empty()) << "the entry is appended on a later turn";
    manager.addUsedSource(again);
    ASSERT_TRUE(processEventsUntil([&] { return !manager.usedSources().empty(); }));
    processEventsFor(20);
    ASSERT_EQ(manager.usedSources().size(), 1u);
    EXPECT_EQ(manager.usedSources()[0]->id(), first.id());

    manager.addUsedSource(again);
    processEventsFor(20);
    EXPECT_EQ(manager.usedSources().size(), 1u);
}

TEST(DocumentSourcesManager, RemembersOnlyLocalAthenaAndBigQuerySources)
{
    DocumentSourcesManager manager;
    PostgresFlowSource postgres(Uuid::random(), "db.local", 5432, "prefer", "shop", "public", "orders");
    manager.addUsedSource(AnyFlowSource(postgres));
    processEventsFor(20);
    EXPECT_TRUE(manager.usedSources().empty());
}

TEST(DocumentSourcesManager, RemovesByIdAndRoundTrips)
{
    DocumentSourcesManager manager;
    const AnyFlowSource a = localSource("/data/a.csv"), b = localSource("/data/b.csv"), c = localSource("/data/c.csv");
    for (const auto& source : {a, b, c})
        manager.addUsedSource(source);
    ASSERT_TRUE(processEventsUntil([&] { return manager.usedSources().size() == 3; }));

    const auto read = DocumentSourcesManager::fromJson(Json::parse(manager.toJson().dump()));
    ASSERT_EQ(read->usedSources().size(), 3u);
    EXPECT_EQ(read->usedSources()[1]->id(), b.id());
    EXPECT_EQ(read->usedSources()[1]->anyFlowSource().description(), b.description());

    manager.removeUsedSources(std::set<Uuid>{a.id()});
    ASSERT_EQ(manager.usedSources().size(), 2u);
    EXPECT_EQ(manager.usedSources()[0]->id(), b.id());
    manager.removeUsedSources(std::set<Uuid>{Uuid::random()});
    EXPECT_EQ(manager.usedSources().size(), 2u);
}

TEST(DocumentSourcesManager, StoredFormAndItsErrors)
{
    EXPECT_EQ(DocumentSourcesManager().toJson().dump(), R"({"usedSources":[]})");
    EXPECT_TRUE(DocumentSourcesManager::fromJson(Json::parse("{}"))->usedSources().empty());
    for (const char* text : {R"({"usedSources":{}})", R"({"usedSources":[{"id":"nope","source":{}}]})",
             R"({"usedSources":[{"id":"11111111-1111-4111-8111-111111111111"}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)DocumentSourcesManager::fromJson(Json::parse(text)), std::exception);
    }
}

TEST(UsedSource, ClassifiesFilesByExtension)
{
    using Type = UsedSource::SourceFileType;
    const std::tuple<const char*, bool, Type> cases[] = {
        {"/d/Sales.PARQUET", false, Type::ParquetSingle},
        {"/d/events.parquet", true, Type::ParquetPartitioned},
        {"/d/log.JSONL", false, Type::JSONLines},
        {"/d/book.xlsx", false, Type::Excel},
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
    EXPECT_EQ(UsedSource::fileType(QStringLiteral("/d/events.parquet/")), Type::ParquetPartitioned);
}
