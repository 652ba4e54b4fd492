// The source picker sheet as a person uses it: the tiles and the first
// selection, typing into the filter, Return in the grid and on Next, a tile
// that waits for an account (its bar and "Connect Account..."), the choice
// handed on to the next sheet; the empty canvas's card; and the window's
// presenter knowing every import sheet once they are registered.

#include "DocumentTestSupport.h"
#include "ImportViewsTestSupport.h"

#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/CanvasViews/EmptyCanvasMessage.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/ImportViews/ImportSheets.h"
#include "VornTrevani/ImportViews/SourceImportCollectionView.h"
#include "VornTrevani/ImportViews/SourceImportSheet.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Opens the picker over a bare document, with the accounts, the S3 answer and the settings
// supplied by the test, and follows a choice to the request it leaves in the document's sheets
// manager. A test fills `accounts` and shows the window before it calls open(). No presenter is
// attached in these tests, so openRequest() is read to see which sheet was asked for. Two tests
// without the fixture follow: the empty canvas's card leads to the same kind of request, and
// registering the import sheets makes each request presentable.
class SourceImportSheetTest : public ::testing::Test {
protected:
    SourceImportSheetTest()
        : settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
    }

    SourceImportSheet* open()
    {
        SourcePickerEnvironment environment;
        // Reads the member when it is called, so accounts set before open() are seen. An empty
        // list is still an answer, "no accounts", and differs from an optional that holds nothing.
        environment.fetchAccounts = [this]() -> std::optional<QList<PickerAccount>> { return accounts; };
        environment.isS3FolderMounted = [] { return false; };
        environment.settings = &settings;
        ConnectAccountServices connect;
        connect.accountsOfType = [](AccountType) { return QStringList(); };
        // Stands in for the accounts window: the request is kept so that a test can compare it.
        connect.showExternalAccounts = [this](const ConnectAccountRequest& request) { asked.push_back(request); };
        auto* sheet = new SourceImportSheet(document, environment, connect, &window);
        // The sheet goes when it is closed, so a test that expects it to close by itself holds a
        // QPointer.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        drainEvents();
        return sheet;
    }
    SourcePickerView& view(SourceImportSheet& sheet) { return *sheet.pickerView(); }
    QListView* grid(SourceImportSheet& sheet) { return view(sheet).grid()->collectionView(); }

    // Must stay above `settings`, whose path is taken from it: members are built in the order they
    // are declared, and destroyed in reverse, so the settings are finished before the folder is
    // removed.
    QTemporaryDir folder;
    QSettings settings;
    Document document;
    QWidget window;
    QList<PickerAccount> accounts;
    std::vector<ConnectAccountRequest> asked;
};

} // namespace

TEST_F(SourceImportSheetTest, TheSheetShowsTheSevenKindsWithLocalSelectedAndNextEnabled)
{
    window.show();
    SourceImportSheet* sheet = open();
    // Checks the model at once and again whenever it changes, and ends the program on a broken
    // rule.
    QAbstractItemModelTester tester(grid(*sheet)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(view(*sheet).titleLabel()->text(), QStringLiteral("Choose a location to import data:"));
    EXPECT_EQ(grid(*sheet)->model()->rowCount(), 7);
    // The picker's own selection and the grid's current row are kept apart, so both are checked
    // for agreement.
    EXPECT_EQ(view(*sheet).picker().selectedIndex(), 0);
    EXPECT_EQ(grid(*sheet)->currentIndex().row(), 0);
    EXPECT_TRUE(view(*sheet).nextButton()->isEnabled());
    // As the default button, Next answers Return while the focus is in the filter field; a later
    // test relies on that.
    EXPECT_TRUE(view(*sheet).nextButton()->isDefault());
    EXPECT_FALSE(view(*sheet).grid()->messageBar()->isVisible());
    EXPECT_TRUE(view(*sheet).filterField()->hasFocus());
    EXPECT_EQ(sheet->size(), QSize(600, 400));
    // Each tile's title shows whole on its label, in whatever fonts.
    EXPECT_TRUE(cutTexts(*grid(*sheet)->viewport()).isEmpty()) << cutTexts(*grid(*sheet)->viewport()).join(", ").toStdString();
    saveScreenshot(*sheet, QStringLiteral("import-source-picker"));
    expectWalkable(*sheet);
    sheet->close();
}

TEST_F(SourceImportSheetTest, TypingFiltersTheTilesAndATileWithoutAccountSaysSo)
{
    window.show();
    SourceImportSheet* sheet = open();
    QTest::keyClicks(view(*sheet).filterField(), QStringLiteral("post"));
    ASSERT_EQ(grid(*sheet)->model()->rowCount(), 1);
    EXPECT_EQ(grid(*sheet)->model()->index(0, 0).data().toString(), QStringLiteral("Postgres"));
    EXPECT_EQ(grid(*sheet)->currentIndex().row(), 0);
    // The tile is selected, but `accounts` is empty, so Next stays off and the bar explains why.
    EXPECT_FALSE(view(*sheet).nextButton()->isEnabled());
    ASSERT_TRUE(view(*sheet).grid()->messageBar()->isVisible());
    EXPECT_EQ(view(*sheet).grid()->messageLabel()->text(), QStringLiteral("No external account is configured for this service"));
    // The bar's icon as painted: a grey person, its cross badge red.
    {
        auto* icon = view(*sheet).grid()->findChild<QLabel*>(QStringLiteral("SourceImportMessageIcon"));
        ASSERT_TRUE(icon && icon->isVisible());
        const QImage painted = icon->grab().toImage();
        int red = 0, grey = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x) {
                const QColor pixel = painted.pixelColor(x, y);
                // A pixel such as (220, 50, 50) counts as red and one such as (130, 130, 130) as
                // grey. White has a red value of 255, above the limit of 200, so a white ground is
                // in neither count.
                if (pixel.red() > 180 && pixel.green() < 120 && pixel.blue() < 120)
                    ++red;
                else if (std::abs(pixel.red() - pixel.blue()) < 20 && pixel.red() < 200 && pixel.red() > 60)
                    ++grey;
            }
        EXPECT_GT(red, 0) << "the badge";
        EXPECT_GT(grey, red) << "the person, larger than its badge and not red";
    }
    saveScreenshot(*sheet, QStringLiteral("import-source-picker-no-account"));
    expectWalkable(*sheet);
    // Return goes nowhere while Next is disabled; the sheet stays.
    QTest::keyClick(view(*sheet).filterField(), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    QTest::mouseClick(view(*sheet).grid()->actionButton(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1u);
    // No particular account is named, only the type that is needed.
    EXPECT_EQ(asked[0], (ConnectAccountRequest{std::nullopt, AccountType::postgres}));

    // With the filter empty the seven tiles return and the selection goes to the first, not to the
    // Postgres tile chosen before.
    view(*sheet).filterField()->clear();
    EXPECT_EQ(grid(*sheet)->model()->rowCount(), 7);
    EXPECT_EQ(grid(*sheet)->currentIndex().row(), 0);
    sheet->close();
}

TEST_F(SourceImportSheetTest, NextOnLocalClosesThePickerAndAsksForTheFilePanel)
{
    window.show();
    QPointer<SourceImportSheet> sheet = open();
    // Nothing is selected by hand: Local is the first choice and Return presses Next.
    QTest::keyClick(view(*sheet).filterField(), Qt::Key_Return);
    // The sheet may be hidden or already deleted. The null check comes first, because isVisible()
    // cannot be called through an empty QPointer.
    EXPECT_TRUE(processEventsUntil([&] { return !sheet || !sheet->isVisible(); }));
    // Waited for separately, as the request may follow the closing. openRequest() gives null until
    // one of this type is open.
    ASSERT_TRUE(processEventsUntil([&] { return document.sheetsManager()->openRequest<ImportFileItem>() != nullptr; }));
    EXPECT_EQ(document.sheetsManager()->openRequest<ImportFileItem>()->location, ImportExportToFileSheetState::local);
    EXPECT_EQ(settings.value(QStringLiteral("lastSelectedSource.import")).toString(), QStringLiteral("Local"));
}

TEST_F(SourceImportSheetTest, ReturnInTheGridChoosesAConnectedServiceWithoutRememberingIt)
{
    // A connected account of this service is what makes its tile usable, and it has to be set
    // before open().
    accounts = {{QStringLiteral("a"), QStringLiteral("Postgres"), AccountStatus::connected}};
    window.show();
    QPointer<SourceImportSheet> sheet = open();
    grid(*sheet)->setFocus();
    // Row 6 is the last of the seven tiles, Postgres, as the category of the request confirms.
    grid(*sheet)->setCurrentIndex(grid(*sheet)->model()->index(6, 0));
    EXPECT_TRUE(view(*sheet).nextButton()->isEnabled());
    QTest::keyClick(grid(*sheet), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return document.sheetsManager()->openRequest<RemoteTableImportItem>() != nullptr; }));
    EXPECT_EQ(document.sheetsManager()->openRequest<RemoteTableImportItem>()->category, SourceCategory::postgres);
    // Return in the grid goes on to the next sheet but leaves the remembered source unwritten,
    // whereas Next stored "Local" in the test before.
    EXPECT_FALSE(settings.contains(QStringLiteral("lastSelectedSource.import")));
    EXPECT_TRUE(!sheet || !sheet->isVisible());
}

TEST(EmptyCanvasMessage, ShowsWhileNothingIsOnTheCanvasAndOpensThePicker)
{
    Document document;
    CanvasViewController canvas(document);
    QWidget host;
    canvas.canvasView()->setParent(&host);
    host.resize(800, 500);
    // The host has no layout, so the canvas is given its size by hand.
    canvas.canvasView()->resize(800, 500);
    host.show();
    drainEvents();
    EmptyCanvasMessage* card = canvas.canvasView()->emptyMessage();
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(card->importButton()->isEnabled()) << "no window presents the picker yet";
    // Plays the part of a window's presenter by naming the picker as presentable. The button
    // follows at once, without a drain of the events.
    document.sheetsManager()->setPresentableTypes({typeid(SourceImportItem)});
    EXPECT_TRUE(card->importButton()->isEnabled());
    saveScreenshot(host, QStringLiteral("import-empty-canvas"));
    expectWalkable(host);
    QTest::mouseClick(card->importButton(), Qt::LeftButton);
    EXPECT_TRUE(document.sheetsManager()->openRequest<SourceImportItem>());

    auto frame = DataFrame::make(&document,
        FlowDataFrame::make(Uuid::random(), "f", AnyFlowSource(LocalFlowSource(FileUrl("/tmp/a.csv")))), QRectF(0, 0, 300, 200));
    // Any item on the canvas will do; the frame's rows are not looked at. The card must be hidden
    // as soon as this call returns.
    document.itemsManager()->addItem({frame}, false);
    EXPECT_FALSE(card->isVisible());
}

TEST(ImportSheets, EveryImportRequestIsPresentableOnceRegistered)
{
    Document document;
    QWidget window;
    SheetPresenter presenter(document, &window);
    // Checked before registering, to show that the presenter alone does not make the picker
    // presentable.
    EXPECT_FALSE(document.sheetsManager()->canPresent<SourceImportItem>());
    // No sheet is opened in this test, so the services can stay empty.
    registerImportSheets(presenter, ImportServices{});
    DocumentSheetsManager& sheets = *document.sheetsManager();
    // The list is written out by hand, so a new kind of import request needs its own line here.
    EXPECT_TRUE(sheets.canPresent<SourceImportItem>());
    EXPECT_TRUE(sheets.canPresent<ImportFileItem>());
    EXPECT_TRUE(sheets.canPresent<ImportTablesItem>());
    EXPECT_TRUE(sheets.canPresent<RemoteTableImportItem>());
    EXPECT_TRUE(sheets.canPresent<ImportDiscoveryItem>());
}

} // namespace vorn
