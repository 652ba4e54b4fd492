// The export sheet, the save dialog and its format options as a person uses
// them: the destinations offered for a local frame, "Next" opening the save
// dialog, a format chosen and a name typed, the file written by the real
// engine; the source file refused; cancelling the dialog closing the sheet.

#include "PipelineTestSupport.h"
#include "SourceTileClicks.h"

#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/ExportDestinations.h"
#include "VornTrevani/ExportViews/DatabaseExportSheet.h"
#include "VornTrevani/ExportViews/ExportFileDialog.h"
#include "VornTrevani/ExportViews/ExportOptionsView.h"
#include "VornTrevani/ExportViews/ExportSheet.h"
#include "VornTrevani/FiltersViews/FilterValueTokenField.h"
#include "VornTrevani/ImportViews/SourceImportCollectionView.h"
#include "VornTrevani/Platform/ActivityTask.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <VornCore/Sources/ClickHouseFlowSource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Accepts the dialog's choice and reads the box that refuses it (its two
// texts), then closes the box; empty when no box came.
QString refusalOnAccept(QDialog& dialog)
{
    QString refusal;
    // The timer is set before accept() because the box has to be read and closed while accept() is
    // still running; the refusal is returned as soon as that call comes back.
    QTimer::singleShot(0, [&] {
        test::processEventsUntil([&] { return test::openDialog<QMessageBox>(&dialog) != nullptr; });
        if (auto* box = test::openDialog<QMessageBox>(&dialog)) {
            // The two texts are joined by one blank, so a test compares the whole message as a
            // single string.
            refusal = box->text() + " " + box->informativeText();
            box->accept();
        }
    });
    dialog.accept();
    return refusal;
}

using test::clickTile;
using test::processEventsUntil;

// The stored accounts as the picker reads them.
SourcePickerEnvironment accounts(QList<PickerAccount> stored)
{
    SourcePickerEnvironment environment;
    // The list is captured by value, as the environment outlives this call. The answer is
    // therefore fixed; a test that changes an account while the sheet is open has to supply its
    // own function.
    environment.fetchAccounts = [stored] { return std::optional(stored); };
    return environment;
}

// The titles of the tiles as the grid shows them.
QStringList tileTitles(ExportSheet& sheet)
{
    QStringList titles;
    // The titles come from the model behind the grid, so a filter typed into the sheet shortens
    // this list too.
    const QAbstractItemModel* model = sheet.pickerView()->grid()->collectionView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        titles.append(model->index(row, 0).data().toString());
    return titles;
}

void chooseFormat(ExportOptionsView& view, OutputFormat format)
{
    QComboBox* picker = view.formatPicker();
    // The entry is found by the format stored as its data, since its position in the picker need
    // not match the enum. A format that is not offered gives index -1, which leaves the picker
    // without a choice.
    picker->setCurrentIndex(picker->findData(int(format)));
}

// Each test starts with a sheet already open on a settled local frame of 25 rows. Tests that need
// other services or another frame reject this sheet and open their own on the same document and
// window.
class ExportSheetTest : public testing::Test {
protected:
    ExportSheetTest()
    {
        // The last destination is kept in QSettings, which outlives a test. Without this removal
        // an earlier export could decide which tile is selected at the start.
        QSettings().remove(lastSelectedSourceKey(FlowSourceLocation::local));
        window.resize(900, 600);
        window.show();
        source = fixture.writeFile("orders.csv", test::generatedCsv(25));
        frame = fixture.addFileFrame(source, "orders");
        EXPECT_TRUE(test::settleFrame(fixture, *frame));
        sheet = new ExportSheet(ExportItem(frame->id()), *fixture.document, choices, &window);
        sheet->open();
        test::drainEvents();
    }

    // Presses the real button and waits for the save dialog to show. The result is null when the
    // sheet opened none, so callers assert on it before use.
    ExportFileDialog* next()
    {
        QTest::mouseClick(sheet->nextButton(), Qt::LeftButton);
        processEventsUntil([&] { return sheet->fileDialog() && sheet->fileDialog()->isVisible(); });
        return sheet->fileDialog();
    }

    // Members are destroyed in reverse order: the window goes before the fixture and takes its
    // child sheets with it while the document they were given still exists.
    test::PipelineDocument fixture;
    QTemporaryDir out;
    QWidget window;
    QString source;
    std::shared_ptr<DataFrame> frame;
    // Shared with the sheets, so a test can read here what the dialog's options have set.
    std::shared_ptr<FileExportChoices> choices = std::make_shared<FileExportChoices>();
    // A QPointer turns null when the sheet is deleted, which lets the tests accept either a hidden
    // or a deleted sheet as closed.
    QPointer<ExportSheet> sheet;
};

TEST_F(ExportSheetTest, ALocalFrameIsOfferedFilesAndMotherDuckAndTheS3FolderNeedsAMount)
{
    EXPECT_EQ(tileTitles(*sheet), (QStringList{"Local", "Amazon S3", "MotherDuck"}));
    EXPECT_EQ(sheet->pickerView()->titleLabel()->text(), "Choose a location to export:");
    EXPECT_EQ(sheet->size(), QSize(600, 400));
    EXPECT_EQ(sheet->picker().selectedIndex(), std::optional<int>(0)) << "nothing remembered: the first tile";
    EXPECT_TRUE(sheet->nextButton()->isEnabled());
    // The filter field has the keyboard once the sheet is shown.
    QLineEdit* filter = sheet->pickerView()->filterField();
    EXPECT_TRUE(filter->isVisible());
    EXPECT_TRUE(filter->hasFocus());
    EXPECT_EQ(std::count(fixture.environment.events.begin(), fixture.environment.events.end(), "Export Frame Screen"), 1);
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(sheet->grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-sheet.png")));

    // Without a mounted S3 folder (no AWS account) the tile can be chosen but
    // neither Next, Return nor a double-click goes on.
    clickTile(*sheet->pickerView(), 1);
    // Selecting and going on are separate: the S3 tile takes the selection although Next is
    // disabled for it.
    EXPECT_EQ(sheet->picker().selectedIndex(), std::optional<int>(1));
    EXPECT_FALSE(sheet->nextButton()->isEnabled());
    // Return and the double-click are ways on that do not pass through the Next button, so its
    // disabled state alone would not prove that they are blocked.
    QTest::keyClick(sheet->pickerView()->grid()->collectionView(), Qt::Key_Return);
    test::doubleClickTile(*sheet->pickerView(), 1);
    test::drainEvents();
    EXPECT_FALSE(sheet->fileDialog());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->pickerView()->grid()->messageBar()->isVisible());
    EXPECT_EQ(sheet->pickerView()->grid()->messageLabel()->text(), "No external account is configured for this service");

    // Typing narrows the tiles; the first match is chosen.
    QTest::keyClicks(filter, "mother");
    EXPECT_EQ(tileTitles(*sheet), QStringList{"MotherDuck"});
    EXPECT_EQ(sheet->picker().selectedItem(), std::optional(SourcePickerItem{SourceCategory::motherduck}));
    filter->clear();

    // Read and keyed as a person does; Escape closes it.
    EXPECT_EQ(test::controlsWithoutHumanNames({sheet.data()}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(sheet.data()), QStringList());
    EXPECT_EQ(test::escapeLeavesOpen(sheet.data()), QString());
}

// The tiles show each destination's logo, as the import's picker does: a
// tile's picture is more than its title.
TEST_F(ExportSheetTest, EachTileShowsItsDestinationsLogo)
{
    QListView* tiles = sheet->pickerView()->grid()->collectionView();
    const QRect first = tiles->visualRect(tiles->model()->index(0, 0));
    ASSERT_FALSE(first.isEmpty());
    // Only the tile's rectangle is grabbed, so the pixel positions below count from the tile's own
    // corner.
    const QImage picture = tiles->viewport()->grab(first).toImage();
    // The icon's square above the title, 10 px from the tile's top.
    const QColor background = picture.pixelColor(2, 2);
    int drawn = 0;
    // The scanned area is 46 lines of 40 pixels, 1840 in all; more than 200 of them must differ
    // from the background, which a blank icon area would not reach.
    for (int y = 12; y < 58; ++y)
        for (int x = 30; x < 70; ++x)
            drawn += picture.pixelColor(x, y) != background;
    EXPECT_GT(drawn, 200) << "the Local tile shows its drive symbol";
}

// The remote tiles follow the stored accounts as the import's picker does: a
// disconnected account is no account, and one connected while the sheet is
// open counts once the sheet is active again.
TEST_F(ExportSheetTest, RemoteTilesNeedAConnectedAccountOfTheirService)
{
    sheet->reject();
    // The frame's source decides the remote tile: a ClickHouse table puts ClickHouse in the third
    // place, where the local frame of the other tests has MotherDuck.
    const auto frame = fixture.addFrame(FlowDataFrame::make(Uuid::random(), "clicks",
        AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "db.example", 8123, false, "events", "clicks"))));
    QList<PickerAccount> stored{{"ch-1", "ClickHouse", AccountStatus::disconnected}};
    SourcePickerEnvironment environment;
    // Captured by reference, unlike in accounts(), so the status changed further down is what the
    // next fetch returns.
    environment.fetchAccounts = [&] { return std::optional(stored); };
    std::vector<ConnectAccountRequest> connects;
    ConnectAccountServices connect;
    connect.accountsOfType = [](AccountType type) {
        return type == AccountType::clickHouse ? QStringList{"ch-1"} : QStringList();
    };
    connect.showExternalAccounts = [&](const ConnectAccountRequest& request) { connects.push_back(request); };
    auto* remote = new ExportSheet(ExportItem(frame->id()), *fixture.document, choices, &window,
        ExportSheetServices{{}, environment, connect});
    // The sheet deletes itself when it closes. Once Next has been clicked at the end, the test
    // therefore looks at the document and the settings and no longer at this pointer.
    remote->setAttribute(Qt::WA_DeleteOnClose);
    remote->open();
    test::drainEvents();
    ASSERT_EQ(tileTitles(*remote), (QStringList{"Local", "Amazon S3", "ClickHouse"}));
    clickTile(*remote->pickerView(), 2);
    EXPECT_FALSE(remote->nextButton()->isEnabled());
    EXPECT_EQ(remote->pickerView()->grid()->messageLabel()->text(), "No external account is configured for this service");
    test::doubleClickTile(*remote->pickerView(), 2);
    test::drainEvents();
    // The request is looked up in the document's sheets manager, since the way to a database is a
    // new sheet request and not the sheet's own file dialog.
    EXPECT_FALSE(fixture.document->sheetsManager()->openRequest<ExportToDatabaseItem>()) << "a double-click does not go on";
    // "Connect Account..." opens the settings on the account of that kind.
    QPushButton* connectButton = remote->pickerView()->grid()->actionButton();
    ASSERT_TRUE(connectButton->isVisible());
    QTest::mouseClick(connectButton, Qt::LeftButton);
    ASSERT_EQ(connects.size(), 1u);
    // The disconnected account does not enable the export, yet its id is passed on, so the
    // settings can open on it.
    EXPECT_EQ(connects.front().accountId, std::optional<QString>("ch-1"));

    stored[0].status = AccountStatus::connected;
    // Changing the stored status tells the sheet nothing; the activation makes it fetch again.
    // sendEvent delivers at once and needs no real change of the active window, so the button can
    // be checked on the next line.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(remote, &activate);
    EXPECT_TRUE(remote->nextButton()->isEnabled()) << "read again when the sheet is active again";
    EXPECT_FALSE(remote->pickerView()->grid()->messageBar()->isVisible());
    QTest::mouseClick(remote->nextButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return bool(fixture.document->sheetsManager()->openRequest<ExportToDatabaseItem>()); }));
    // The choice is remembered under a key for the frame's kind of source, here ClickHouse, apart
    // from the local key that the fixture clears.
    EXPECT_EQ(QSettings().value(lastSelectedSourceKey(FlowSourceLocation::clickhouse)).toString(), "ClickHouse");
}

TEST_F(ExportSheetTest, TheS3FolderKeepsFilesOutOfItsTopAndWritesInsideABucket)
{
    QTemporaryDir mount;
    // The temporary folder plays the mounted S3 folder: its first level stands for the buckets,
    // and a file is allowed from the second level down.
    ASSERT_TRUE(QDir(mount.path()).mkpath("bucket/exports"));
    sheet->reject();
    // Both conditions for S3 are met here, a mounted folder and a connected account, so the tile
    // leads on to the save dialog.
    auto* s3 = new ExportSheet(ExportItem(frame->id()), *fixture.document, choices, &window,
        ExportSheetServices{[&] { return std::optional<QString>(mount.path()); },
            accounts({{"aws-1", "Amazon Web Services", AccountStatus::connected}}), {}});
    s3->open();
    test::drainEvents();
    clickTile(*s3->pickerView(), 1);
    ASSERT_TRUE(s3->nextButton()->isEnabled());
    QTest::mouseClick(s3->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return s3->fileDialog() && s3->fileDialog()->isVisible(); }));
    ExportFileDialog* dialog = s3->fileDialog();
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(mount.path()).canonicalPath());
    chooseFormat(*dialog->optionsView(), OutputFormat::csv);

    // A file among the buckets is refused and the dialog stays open.
    dialog->selectFile(QDir(mount.path()).filePath("orders"));
    const QString refusal = refusalOnAccept(*dialog);
    EXPECT_EQ(refusal, "You cannot save to the root S3 directory. Please select a bucket, or a different location.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(QFile::exists(QDir(mount.path()).filePath("orders.csv")));

    const QString written = QDir(mount.path()).filePath("bucket/exports/orders.csv");
    dialog->selectFile(written);
    dialog->accept();
    // Both conditions are needed: the task list is also empty before an export begins, and a file
    // may exist while it is still being written.
    EXPECT_TRUE(processEventsUntil([&] { return fixture.activities().tasks().empty() && QFile::exists(written); }, 30000));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 25 rows and one header line make 26 line ends.
    EXPECT_EQ(file.readAll().count('\n'), 26) << "the header and every row";
}

TEST_F(ExportSheetTest, ALocalExportKeepsFilesOutOfTheTopOfTheS3FolderToo)
{
    // The folder of buckets holds no file, whichever destination led there
    // and whether it is reached in itself or through the user's ~/s3 link.
    QTemporaryDir home;
    const QString mount = home.filePath(QStringLiteral("S3"));
    ASSERT_TRUE(QDir().mkpath(mount + QStringLiteral("/bucket")));
    // The folder and the link differ only in the case of one letter, so this needs a file system
    // that tells them apart; on another the link cannot be made and the assertion stops the test
    // here.
    const QString link = home.filePath(QStringLiteral("s3"));
    ASSERT_TRUE(QFile::link(mount, link));
    sheet->reject();
    auto* local = new ExportSheet(ExportItem(frame->id()), *fixture.document, choices, &window,
        ExportSheetServices{[&] { return std::optional<QString>(mount); },
            accounts({{"aws-1", "Amazon Web Services", AccountStatus::connected}}), {}});
    local->open();
    test::drainEvents();
    clickTile(*local->pickerView(), 0);
    QTest::mouseClick(local->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return local->fileDialog() && local->fileDialog()->isVisible(); }));
    ExportFileDialog* dialog = local->fileDialog();
    EXPECT_NE(QDir(dialog->directory()).canonicalPath(), QDir(mount).canonicalPath()) << "Local starts by the user's files";
    // The second round goes through the link, whose text differs from the mount's path, so
    // comparing the paths as plain strings would let it pass.
    for (const QString& through : {mount, link}) {
        SCOPED_TRACE(through.toStdString());
        dialog->selectFile(QDir(through).filePath(QStringLiteral("orders")));
        const QString refusal = refusalOnAccept(*dialog);
        EXPECT_EQ(refusal, "You cannot save to the root S3 directory. Please select a bucket, or a different location.");
        EXPECT_TRUE(dialog->isVisible());
    }
    // An export started by mistake would write in the background, so the pool is emptied before
    // the folder is listed; otherwise the check could come too early to see the file.
    backgroundPool().waitForDone(30000);
    test::drainEvents();
    EXPECT_EQ(QDir(mount).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("bucket")})
        << "nothing was written among the buckets";
    dialog->reject();
}

TEST(ExportDestinations, TheS3RootIsTheMountedFolderAndWithItsParentTheFilesInIt)
{
    const std::optional<QString> root = QStringLiteral("/home/u/.local/share/vorn-trevani/S3");
    // With orInIt set, a file directly in the root counts as the root as well. S3/a.csv is thus no
    // root without the flag and one with it, while S3/bucket/a.csv is none even with it because
    // its parent is the bucket. S3x guards against matching by the beginning of the path, and the
    // trailing slash must make no difference.
    struct Case {
        const char* path;
        bool orInIt;
        bool root;
    };
    const Case cases[] = {
        {"/home/u/.local/share/vorn-trevani/S3", false, true},
        {"/home/u/.local/share/vorn-trevani/S3/", false, true},
        {"/home/u/.local/share/vorn-trevani/S3/a.csv", false, false},
        {"/home/u/.local/share/vorn-trevani/S3/a.csv", true, true},
        {"/home/u/.local/share/vorn-trevani/S3/bucket/a.csv", true, false},
        {"/home/u/.local/share/vorn-trevani/S3x/a.csv", true, false},
        {"/tmp/a.csv", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isS3LocationRoot(QString::fromUtf8(c.path), root, c.orInIt), c.root);
    }
    // Without a mounted folder no path can be its root, even with the flag set.
    EXPECT_FALSE(isS3LocationRoot("/home/u/.local/share/vorn-trevani/S3", std::nullopt, true)) << "nothing mounted";
}

TEST_F(ExportSheetTest, NextOpensTheSaveDialogAndAnAcceptedNameIsExportedInTheChosenFormat)
{
    ExportFileDialog* dialog = next();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Export Data Frame");
    EXPECT_EQ(QSettings().value(lastSelectedSourceKey(FlowSourceLocation::local)).toString(), "Local");
    EXPECT_EQ(dialog->optionsView()->formatPicker()->count(), 5);
    EXPECT_EQ(dialog->optionsView()->formatPicker()->currentText(), "Parquet");
    chooseFormat(*dialog->optionsView(), OutputFormat::csv);
    // The picker's change reaches the shared choices at once, before the dialog is accepted.
    EXPECT_EQ(choices->targetFormat, OutputFormat::csv);
    EXPECT_TRUE(dialog->nameFilters().first().contains("*.csv")) << dialog->nameFilters().first().toStdString();
    // The options view may also hold checkboxes of formats that are not chosen, so the visible one
    // is taken. After the loop a null means that CSV shows no checkbox.
    QCheckBox* header = nullptr;
    for (QCheckBox* box : dialog->optionsView()->findChildren<QCheckBox*>())
        if (box->isVisible())
            header = box;
    ASSERT_TRUE(header);
    header->setChecked(false);
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-file-dialog.png")));

    dialog->setDirectory(out.path());
    // No extension is given here; the dialog is expected to add that of the chosen format, which
    // makes orders-out.csv.
    dialog->selectFile(out.filePath("orders-out"));
    dialog->accept();
    const QString written = out.filePath("orders-out.csv");
    // The sheet counts as closed when it is hidden or already deleted; the null test comes first
    // so that a deleted sheet is not called.
    EXPECT_TRUE(processEventsUntil([&] { return !sheet || !sheet->isVisible(); }));
    // The dialog's screen, then the export's event with its format and settings.
    const auto& events = fixture.environment.events;
    EXPECT_EQ(std::count(events.begin(), events.end(), "Export Frame to Local Screen"), 1);
    // An assertion and not an expectation, because the properties read next are the last ones
    // recorded and mean something only if the last event is this export.
    ASSERT_EQ(events.back(), "Frame Exported to Local");
    const QVariantMap properties = fixture.environment.eventProperties.back();
    EXPECT_EQ(properties.value("export_type").toString(), "csv");
    // Compared as a QVariant and not through toBool(): a missing key would also read as false, and
    // the test would pass without the setting being recorded.
    EXPECT_EQ(properties.value("export_options").toMap().value("useHeader"), QVariant(false));
    EXPECT_EQ(properties.value("export_options").toMap().value("delimiter").toString(), ",");
    EXPECT_TRUE(processEventsUntil([&] { return fixture.activities().tasks().empty() && QFile::exists(written); }, 30000));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // With the header switched off, the 25 rows are all there is, and the text begins with the
    // first row's values instead of the column names.
    EXPECT_EQ(text.count('\n'), 25) << "no header line";
    EXPECT_TRUE(text.startsWith("1,name1,false,2024-01-02,1.5")) << text.left(60).toStdString();
}

// The name's extension and the format follow each other: a format picked
// renames the file, a name typed with another format's extension picks that
// format and says so, and what is written ends in its format's extension.
TEST_F(ExportSheetTest, TheNamesExtensionAndTheFormatFollowEachOther)
{
    ExportFileDialog* dialog = next();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(QFileInfo(source).absolutePath()).canonicalPath())
        << "it opens beside the frame's own file";
    // This is the object name Qt gives the name field of its own file dialog, so the lookup
    // depends on the dialog being drawn by Qt and not by the platform.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    // The proposed name is the base name orders with the extension of the format selected at the
    // start, Parquet.
    EXPECT_EQ(name->text(), "orders.parquet");
    chooseFormat(*dialog->optionsView(), OutputFormat::excel);
    EXPECT_EQ(name->text(), "orders.xlsx");
    EXPECT_TRUE(dialog->formatNote().isEmpty());

    // setText stands in for typing; it emits textChanged but not textEdited, so the dialog has to
    // follow the former.
    name->setText(QStringLiteral("orders.arrow"));
    EXPECT_EQ(choices->targetFormat, OutputFormat::arrowIPC) << "the typed extension picks its format";
    EXPECT_EQ(dialog->optionsView()->formatPicker()->currentData().toInt(), int(OutputFormat::arrowIPC));
    // The format changed because of the name, so the name must come back untouched and not be
    // rewritten in turn.
    EXPECT_EQ(name->text(), "orders.arrow");
    EXPECT_EQ(dialog->formatNote(), "The name ends in \u201C.arrow\u201D, so the file is written as Arrow IPC.");
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-file-dialog-follows-name.png")));

    // The extension .txt belongs to none of the formats, so Arrow IPC stays chosen from the step
    // before. The dialog then appends .arrow and keeps what was typed, which turns notes.txt into
    // notes.txt.arrow.
    name->setText(QStringLiteral("orders.txt"));
    dialog->setDirectory(out.path());
    dialog->selectFile(out.filePath("notes.txt"));
    dialog->accept();
    const QString written = dialog->exportPath();
    EXPECT_EQ(QFileInfo(written).fileName(), "notes.txt.arrow") << "the written name says what it holds";
    // The export the dialog started ends before its folder is taken away.
    EXPECT_TRUE(processEventsUntil([&] { return fixture.activities().tasks().empty() && QFile::exists(written); }, 30000));
}

TEST_F(ExportSheetTest, TheFileTheFrameReadsIsRefusedAndTheDialogStaysOpen)
{
    ExportFileDialog* dialog = next();
    ASSERT_TRUE(dialog);
    // With CSV chosen the name keeps its .csv ending, so the target is exactly the file the frame
    // reads.
    chooseFormat(*dialog->optionsView(), OutputFormat::csv);
    dialog->selectFile(source);
    bool refused = false;
    // As in refusalOnAccept, the box is answered from a timer while accept() runs; here a part of
    // its text is enough, and the flag stays false if no box came.
    QTimer::singleShot(0, [&] {
        processEventsUntil([&] { return test::openDialog<QMessageBox>(dialog) != nullptr; });
        if (auto* refusal = test::openDialog<QMessageBox>(dialog)) {
            refused = refusal->text().contains("is a file this frame reads");
            refusal->accept();
        }
    });
    dialog->accept();
    EXPECT_TRUE(refused);
    // Pending events are handled first, so a close that was merely posted would show in the checks
    // below.
    test::drainEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(fixture.activities().tasks().empty()) << "nothing was exported";
    QFile kept(source);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The whole content is compared, so a source that was truncated or rewritten before the
    // refusal would be noticed.
    EXPECT_EQ(kept.readAll(), test::generatedCsv(25));
}

TEST_F(ExportSheetTest, MotherDuckLeadsNowhereAndItsSheetSaysThisVersionCannotReachIt)
{
    sheet->reject();
    // The fixture's pointer is given the new sheet, so the checks below read this one; the
    // rejected sheet still has the window as its parent.
    sheet = new ExportSheet(ExportItem(frame->id()), *fixture.document, choices, &window,
        ExportSheetServices{{}, accounts({{"duck-1", "MotherDuck", AccountStatus::disconnected}}), {}});
    sheet->open();
    test::drainEvents();
    clickTile(*sheet->pickerView(), 2);
    // The account is disconnected, yet the message is about the version: being unsupported comes
    // before the state of the account.
    EXPECT_EQ(sheet->pickerView()->grid()->messageLabel()->text(), "MotherDuck is not supported in this version");
    EXPECT_FALSE(sheet->nextButton()->isEnabled()) << "an account another build stored leads nowhere either";

    // The database sheet itself, reached by no door of this build, still
    // refuses with the same sentence.
    const auto request = std::make_shared<const ExportToDatabaseItem>(DatabaseDestination::motherDuck, frame->id());

    TableFields place{{"database", "lake"}, {"schema", "main"}};
    // One existing table, named taken, in lake.main. It fills the database and schema pickers and
    // is also the name that a new table must not repeat.
    const std::vector<ExternalTableResult> rows{{"duck", "MotherDuck", {"id-t", "taken", place}}};
    DatabaseExportSheet duck(*request, *fixture.document,
        [&](const QString& rawType) {
            // Another kind of account gets an empty list and not nullopt, so the fetch itself
            // succeeds for whatever type the sheet asks about.
            return std::optional(rawType == "MotherDuck" ? rows : std::vector<ExternalTableResult>{});
        },
        &window);
    duck.show();
    EXPECT_EQ(duck.windowTitle(), "Export to MotherDuck");
    EXPECT_EQ(duck.databasePicker()->currentText(), "lake") << "every MotherDuck account's databases";
    EXPECT_EQ(duck.schemaPicker()->currentText(), "main");
    // The existing table is written taken, so the comparison ignores case, while the message
    // repeats the name as it was typed.
    duck.tableNameField()->setText("Taken");
    EXPECT_EQ(duck.problem(), "The table name \"Taken\" is already taken. Please choose a different name.");
    duck.tableNameField()->setText("orders_copy");
    ASSERT_TRUE(duck.exportButton()->isEnabled());
    QTest::mouseClick(duck.exportButton(), Qt::LeftButton);
    // The sheet lets the export start, and the refusal comes back later as an error request in the
    // document's sheets manager, so the test waits for that request.
    ASSERT_TRUE(processEventsUntil([&] { return bool(fixture.document->sheetsManager()->openRequest<SheetErrorItem>()); }, 30000));
    EXPECT_EQ(fixture.document->sheetsManager()->openRequest<SheetErrorItem>()->error.message,
        "MotherDuck is not supported in this version");
}

TEST_F(ExportSheetTest, CancellingTheSaveDialogClosesTheSheetToo)
{
    ExportFileDialog* dialog = next();
    ASSERT_TRUE(dialog);
    dialog->reject();
    EXPECT_TRUE(processEventsUntil([&] { return !sheet || !sheet->isVisible(); }));
    EXPECT_TRUE(fixture.activities().tasks().empty());
}

// The options stand in a centred stack: each label beside its control, the
// pair centred in the width, the partition keys across it.
TEST(ExportOptions, EachRowIsCentredAndThePartitionKeysTakeTheWidth)
{
    FileExportChoices choices;
    // The view works on the caller's choices object, which therefore has to be declared before it
    // and outlive it.
    ExportOptionsView view(choices, {"id", "name"}, 10, allFileFormats());
    view.resize(520, 220);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Returns the horizontal centre of a row in the view's coordinates. A label is tied to its
    // control by the buddy link; a checkbox without one counts alone. With a label over x 150 to
    // 199 and its picker over 210 to 369, the united row runs from 150 to 369 and its centre is
    // 259, next to the middle of the 520 px view, 260. The two rectangles can be united because
    // both are relative to the same parent.
    const auto centreOfRow = [&](QWidget* control) {
        const QLabel* label = nullptr;
        for (QLabel* candidate : view.findChildren<QLabel*>())
            if (candidate->buddy() == control && candidate->isVisible())
                label = candidate;
        // A picker or a checkbox keeps its own width: it is the row that is centred.
        EXPECT_EQ(control->width(), control->sizeHint().width()) << control->accessibleName().toStdString();
        const QRect row = label ? label->geometry().united(control->geometry()) : control->geometry();
        return control->parentWidget()->mapTo(&view, row.center()).x();
    };
    // The margin of 3 px absorbs rounding when an odd width is shared between the two sides.
    EXPECT_NEAR(centreOfRow(view.formatPicker()), view.width() / 2, 3) << "Format:";
    chooseFormat(view, OutputFormat::csv);
    // Controls of other formats are skipped while hidden, since their geometry need not have been
    // laid out.
    for (QComboBox* box : view.findChildren<QComboBox*>())
        if (box != view.formatPicker() && box->isVisible())
            EXPECT_NEAR(centreOfRow(box), view.width() / 2, 3) << box->accessibleName().toStdString();
    QCheckBox* header = nullptr;
    for (QCheckBox* box : view.findChildren<QCheckBox*>())
        header = box->isVisible() ? box : header;
    ASSERT_TRUE(header);
    EXPECT_NEAR(centreOfRow(header), view.width() / 2, 3) << "Include Header";
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    view.grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-options-csv.png"));

    chooseFormat(view, OutputFormat::parquet);
    auto* partitions = view.findChild<FilterValueTokenField*>(QStringLiteral("ExportPartitionKeys"));
    ASSERT_TRUE(partitions && partitions->isVisible());
    // Unlike the pickers, this field is not held to its size hint: it has to grow past half of the
    // view.
    EXPECT_GT(partitions->width(), view.width() / 2) << "the keys take the free width";
    view.grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-options-parquet.png"));
}

TEST(ExportOptions, EachFormatShowsItsControlsAndKeepsItsSettings)
{
    FileExportChoices choices;
    ExportOptionsView view(choices, {"id", "name"}, 1048576, {OutputFormat::csv, OutputFormat::parquet});
    ASSERT_EQ(view.formatPicker()->count(), 2);
    // The formats were passed with CSV first, yet Parquet leads the picker: the list says which
    // formats are offered, and the view sets their order.
    EXPECT_EQ(view.formatPicker()->itemText(0), "Parquet");
    EXPECT_EQ(view.formatPicker()->itemText(1), "Comma Separated Values (CSV)");

    // One choices object serves the three views below. Excel, picked in the first, is stored in
    // it, so the later two open on Excel and can be asked about the row limit without picking it
    // again.
    FileExportChoices all;
    int changes = 0;
    ExportOptionsView excel(all, {}, 1048576, allFileFormats());
    QObject::connect(&excel, &ExportOptionsView::targetFormatChanged, [&] { ++changes; });
    excel.show();
    chooseFormat(excel, OutputFormat::excel);
    EXPECT_EQ(changes, 1);
    chooseFormat(excel, OutputFormat::excel);
    EXPECT_EQ(changes, 1) << "the same format again changes nothing";
    // isHidden() tells whether the warning itself was hidden, whatever the state of its parents.
    // That matters for the next two views, which are not shown: isVisible() would be false there
    // in either case.
    EXPECT_TRUE(excel.excelRowLimitWarning()->isHidden()) << "exactly 1,048,576 rows fit";
    ExportOptionsView over(all, {}, 1048577, allFileFormats());
    EXPECT_FALSE(over.excelRowLimitWarning()->isHidden());
    // Its mark is the filled triangle in yellow.
    const auto* mark = over.excelRowLimitWarning()->findChild<QLabel*>();
    ASSERT_TRUE(mark);
    const QImage triangle = mark->pixmap().toImage();
    ASSERT_FALSE(triangle.isNull());
    // Half way across and three quarters down lies inside a triangle that stands on its base; one
    // drawn as an outline would leave that point empty.
    const QColor middle = triangle.pixelColor(triangle.width() / 2, triangle.height() * 3 / 4);
    EXPECT_GT(middle.red(), 200);
    EXPECT_GT(middle.green(), 150);
    EXPECT_LT(middle.blue(), 80) << "yellow";
    // An unknown row count warns as well, since the rows cannot be shown to fit.
    ExportOptionsView unknown(all, {}, std::nullopt, allFileFormats());
    EXPECT_FALSE(unknown.excelRowLimitWarning()->isHidden());

    auto* partitions = view.findChild<FilterValueTokenField*>(QStringLiteral("ExportPartitionKeys"));
    ASSERT_TRUE(partitions);
    EXPECT_TRUE(partitions->editor()->placeholderText().isEmpty());
    // The comma closes the first key, while id is still loose text in the editor. The choices
    // already hold both, with the blank after the comma removed, so an export started before
    // Return would not lose the last key.
    QTest::keyClicks(partitions->editor(), "name, id");
    EXPECT_EQ(partitions->tokens(), QStringList{QStringLiteral("name")}) << "a comma makes a token";
    EXPECT_EQ(choices.parquetOptions.partitionKeys, (std::vector<std::string>{"name", "id"}));
    QTest::keyClick(partitions->editor(), Qt::Key_Return);
    EXPECT_EQ(partitions->tokens(), (QStringList{QStringLiteral("name"), QStringLiteral("id")}));
    // Leaving Parquet and coming back must not clear the keys, although the field is hidden in
    // between.
    chooseFormat(view, OutputFormat::csv);
    chooseFormat(view, OutputFormat::parquet);
    EXPECT_EQ(choices.parquetOptions.partitionKeys, (std::vector<std::string>{"name", "id"}));
    // A column's name chosen whole is one key, its comma and blanks kept.
    partitions->addTokens({QStringLiteral("region, zone "), QStringLiteral(" code")});
    // Names added as tokens do not pass through the splitting that typed text gets: "region, zone
    // " remains one key and not two, and the leading blank of " code" is kept.
    EXPECT_EQ(choices.parquetOptions.partitionKeys, (std::vector<std::string>{"name", "id", "region, zone ", " code"}));
}

} // namespace
} // namespace vorn
