// A frame's dictionary page and the lists of the sidebar as their views see
// them: the columns with their states, an edited description stored as the
// user's with its own undo, the frame's description trimmed, the frames'
// list following the project, and the advisory list reloading only on a
// real change; a stored dictionary that does not read.

#include "AdvisoryTestSupport.h"
#include "DictionaryPageTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Dictionary/AdvisoryListModel.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/AdvisoryTree.h"
#include "VornTrevani/Dictionary/DictionaryFramesModel.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// No dictionary, no entry for the column and an entry without a description all give nullopt. The
// entry points into the local dictionary, so the text is returned as a copy, not as a pointer.
std::optional<std::string> storedColumn(const DataFrame& frame, const std::string& column)
{
    const std::optional<FrameDictionary> dictionary = readFrameDictionary(frame);
    const DescriptionEntry* entry = dictionary ? dictionary->entry(column) : nullptr;
    return entry ? entry->description : std::nullopt;
}

} // namespace

TEST(DictionaryPage, AColumnEditIsTheUsersOwnStepAndUndoPutsTheFormerTextBack)
{
    DictionaryPageFixture fixture;
    const auto frame = fixture.addFrame("orders");
    // Stored before the page exists, so the model's first rows must already show it: row 1 is
    // "total" with "Sum", row 0 is "name" without a description and therefore "NEW".
    setFrameDescription(*frame, DescriptionEntryType::column("total"), "Sum", DescriptionSource::user);
    DictionaryPage page(*frame);
    DictionaryColumnModel model(page);
    // The tester watches the model for the whole test and aborts at the first signal or index that
    // breaks the rules of Qt's item models, so edits, undo and redo are covered too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, DictionaryColumnModel::StatusColumn).data().toString(), QStringLiteral("NEW"));
    EXPECT_EQ(model.index(1, DictionaryColumnModel::DescriptionColumn).data().toString(), QStringLiteral("Sum"));
    // Column names belong to the frame's data and are read-only here; only the description can be
    // typed into.
    EXPECT_FALSE(model.flags(model.index(0, DictionaryColumnModel::NameColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, DictionaryColumnModel::DescriptionColumn)) & Qt::ItemIsEditable);

    ASSERT_TRUE(model.setData(model.index(0, DictionaryColumnModel::DescriptionColumn), QStringLiteral("  Customer  ")));
    // Lets pending events run before the stored text and the status are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(storedColumn(*frame, "name"), "Customer") << "trimmed";
    EXPECT_EQ(model.index(0, DictionaryColumnModel::StatusColumn).data().toString(), QString::fromUtf8("✓"));
    EXPECT_TRUE(fixture.document.observableUndoManager()->undoActionName().isEmpty())
        << "the page's history, not the document's";
    ASSERT_TRUE(page.undoManager()->canUndo());
    EXPECT_EQ(page.undoManager()->undoActionName(), QStringLiteral("Edit Column Description"));

    page.undoManager()->undo();
    // There was no text before the edit, so undo has to bring back none rather than an empty one;
    // otherwise the status would not return to "NEW".
    EXPECT_EQ(storedColumn(*frame, "name"), std::nullopt);
    EXPECT_EQ(model.index(0, DictionaryColumnModel::StatusColumn).data().toString(), QStringLiteral("NEW"));
    page.undoManager()->redo();
    EXPECT_EQ(storedColumn(*frame, "name"), "Customer");

    // The lookup goes by the frame's id and must give this very object, since the undo history
    // lives in the page.
    EXPECT_EQ(DictionaryPage::openPage(frame->id()), &page) << "the Edit menu finds the page of a shown tab";
}

TEST(DictionaryPage, TheFramesDescriptionIsStoredTrimmedAndBlankIsNone)
{
    DictionaryPageFixture fixture;
    const auto frame = fixture.addFrame("orders");
    DictionaryPage page(*frame);
    page.commitDatasetDescription(QStringLiteral("  Orders of 2024 \n"));
    EXPECT_EQ(page.datasetDescription(), QStringLiteral("Orders of 2024"));
    // Whitespace trims down to nothing, and that clears the former description instead of storing
    // an empty text.
    page.commitDatasetDescription(QStringLiteral("   "));
    EXPECT_TRUE(page.datasetDescription().isEmpty());
    const std::optional<FrameDictionary> dictionary = readFrameDictionary(*frame);
    const DescriptionEntry* entry = dictionary ? dictionary->frameEntry() : nullptr;
    // Clearing may leave no dictionary, no frame entry or an entry without text; all three count
    // as no description.
    EXPECT_TRUE(!entry || !entry->description);
}

// A stored dictionary that does not read costs that frame its descriptions,
// never the project: it opens with its frames, and the log names the frame
// once.
TEST(DictionaryPage, AProjectWithAnUnreadableDictionaryOpensWithItsFramesAndSaysWhich)
{
    DictionaryPageFixture fixture;
    const auto orders = fixture.addFrame("orders");
    const auto customers = fixture.addFrame("customers");
    setFrameDescription(*customers, DescriptionEntryType::column("name"), "Full name", DescriptionSource::user);
    // Valid JSON, but its column has no name and its source is empty, so it cannot be read as a
    // dictionary. It is assigned directly because setFrameDescription would only write a readable
    // one.
    orders->frameDictionary = Json::parse(R"({"entries":[{"type":{"column":{}},"origin":{"source":{}}}]})");
    const QByteArray saved = fixture.document.projectData();

    Document reopened{[&] {
        DocumentServices services = fixture.environment.services();
        services.makeFrameController = stubFrameControllers();
        return services;
    }(), DocumentFeatures{{}, {DocumentTabBarAdapter::managerType()}}};
    // Capturing starts before the project is read, so a message logged during loading is counted
    // with those of later reads.
    const CapturedMessages logged(QByteArrayLiteral("com.vorntrevani.Dictionary"));
    ASSERT_NO_THROW(reopened.readProject(saved));
    ASSERT_EQ(reopened.frames().size(), 2u);
    // The ids survive saving, so each frame of the reopened project can be found by the id of its
    // original.
    const auto opened = std::dynamic_pointer_cast<DataFrame>(reopened.item(orders->id()));
    const auto other = std::dynamic_pointer_cast<DataFrame>(reopened.item(customers->id()));
    ASSERT_TRUE(opened && other);

    EXPECT_FALSE(readFrameDictionary(*opened)) << "counts as none";
    EXPECT_EQ(storedColumn(*other, "name"), "Full name") << "the other frame keeps its own";
    (void)missingDescriptions(*opened);
    // By now the dictionary has been asked for more than once, by readFrameDictionary and by
    // missingDescriptions; still one line is allowed, or each refresh would fill the log.
    const QStringList lines = logged.messages().filter(QStringLiteral("does not read"));
    ASSERT_EQ(lines.size(), 1) << logged.messages().join(u'\n').toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("\"orders\""))) << lines.front().toStdString();
    // The id stands beside the name because two frames may share a name.
    EXPECT_TRUE(lines.front().contains(QString::fromStdString(orders->id().toString()))) << lines.front().toStdString();
    EXPECT_FALSE(lines.front().contains(QStringLiteral("customers")));
}

TEST(DictionaryPage, ANewSchemaRebuildsTheRows)
{
    DictionaryPageFixture fixture;
    const auto frame = fixture.addFrame("orders", {"a"});
    DictionaryPage page(*frame);
    DictionaryColumnModel model(page);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto schema = std::make_shared<Schema>();
    schema->columns.emplace_back("a", CastableType::String(), "VARCHAR");
    schema->columns.emplace_back("b", CastableType::Double(), "DOUBLE");
    // The whole schema is exchanged and the change announced while page and model are alive. They
    // start with the one row "a" and must take up "b" as row 1 without being built again.
    editState(*frame, [&](FrameState& state) { state.schema = schema; }, FrameChangeSets::previewDidUpdate);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.rowOfColumn("b"), 1);
}

// A column asked for waits for the page the opening tab builds; when no tab
// opens (this window has no dictionary page), nothing waits, and the page a
// later opening builds starts at the top.
TEST(DictionaryPage, AColumnAskedForWithoutATabDoesNotWaitForALaterPage)
{
    DictionaryPageFixture fixture;
    const auto frame = fixture.addFrame("orders");
    DocumentTabBarManager* tabs = tabBarManager(fixture.document);
    ASSERT_TRUE(tabs);
    // From here the window refuses dictionary tabs, so the request for "total" has no page to go
    // to and must be dropped.
    tabs->setTypesWithoutPage({framePageKinds::dictionary});
    openFrameDictionary(fixture.document, frame->id(), "total");
    EXPECT_FALSE(tabs->isOpen(DocumentTabBarItem::dictionary(*frame)));
    {
        // The inner scope ends this page before the second request. Were it still alive, the frame
        // would already have a page, and nothing would show that a column waits for one built
        // later.
        DictionaryPage refused(*frame);
        EXPECT_EQ(refused.takeColumnToReveal(), std::nullopt) << "no stale column from the refused opening";
    }

    // An empty list lifts the refusal, so the same call now opens a tab and "name" is kept until
    // the page below asks for it.
    tabs->setTypesWithoutPage({});
    openFrameDictionary(fixture.document, frame->id(), "name");
    DictionaryPage built(*frame);
    EXPECT_EQ(built.takeColumnToReveal(), std::optional<std::string>("name")) << "the opened tab's page finds it";
}

TEST(DictionaryFramesModel, ListsTheFramesAndOpensTheirDictionaries)
{
    DictionaryPageFixture fixture;
    const auto orders = fixture.addFrame("orders");
    // The model is built between the two frames: "orders" is there from the start, "costs" must
    // arrive through the document's change.
    DictionaryFramesModel model(fixture.document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto costs = fixture.addFrame("costs");
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(1).data().toString(), QStringLiteral("costs"));

    model.openDictionary(1);
    DocumentTabBarManager* tabs = tabBarManager(fixture.document);
    ASSERT_TRUE(tabs->selectedTab());
    EXPECT_EQ(tabs->selectedTab()->itemType(), framePageKinds::dictionary);
    // The way back from tab to row: the dictionary opened from row 1 must lead to row 1 again.
    EXPECT_EQ(model.rowOfSelectedTab(), 1);

    // Deleting the first frame moves "costs" from row 1 to row 0.
    fixture.document.itemsManager()->deleteItems({orders}, true);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0).data().toString(), QStringLiteral("costs"));
}

TEST(AdvisoryListModel, AnEqualContentKeepsTheRowsAndAChangeReloadsThem)
{
    const Uuid frame = Uuid::random();
    // Both advisories concern the same frame, so the tree gets one frame row that holds the two of
    // them.
    std::vector<Advisory> advisories{
        columnAdvisory(frame, "orders", "name", AdvisoryType::warningTrailingCharacters, {"a "}, {2}),
        columnAdvisory(frame, "orders", "total", AdvisoryType::suggestionPotentialNumber, {"1"}, {3}),
    };
    AdvisoryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spy listens before any content is set, so the first load already counts as one.
    QSignalSpy reloads(&model, &AdvisoryListModel::reloaded);
    // Index and tree are built anew on each call, so the model can recognise equal content only by
    // comparing it, not by finding the same object.
    const auto show = [&](const std::vector<Advisory>& list) {
        AdvisoryFilterIndex index(list);
        model.setContent(buildAdvisoryTree(index.filtered({}), index), list);
    };
    show(advisories);
    show(advisories);
    EXPECT_EQ(reloads.count(), 1) << "the same tree and ids: a collapsed group stays collapsed";

    const QModelIndex root = model.index(0, 0);
    ASSERT_EQ(model.rowCount(root), 1);
    const QModelIndex frameRow = model.index(0, 0, root);
    // A group answers with the advisories of everything beneath it, so the frame row and the root
    // above it both give two.
    EXPECT_EQ(model.advisoriesOf(frameRow).size(), 2u);
    EXPECT_EQ(model.advisoriesOf(root).size(), 2u);

    // One advisory fewer makes the content differ, and the count of reloads goes from 1 to 2.
    advisories.pop_back();
    show(advisories);
    EXPECT_EQ(reloads.count(), 2);
}
