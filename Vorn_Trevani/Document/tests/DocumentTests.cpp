// The project document: creation, reading a URL, frame controllers, adoption,
// autosave and the close confirmation.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/PageWork.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Stands in for a real controller by recording calls: how often observing was started and which
// pages were asked for, in order. It loads nothing itself.
class CountingController final : public FrameController {
public:
    using FrameController::FrameController;
    int binds = 0;
    std::vector<int64_t> pages;
    void loadCustomColumnPage(int64_t page, int64_t) override { pages.push_back(page); }

protected:
    void startObserving() override { ++binds; }
};

// Hands out counting controllers to the documents made with its services,
// and keeps them.
class ControllerFactory {
public:
    // Takes the services by value, replaces the controller hook and returns them, so other
    // services passed in are kept. The hook captures this factory, which must therefore outlive
    // the documents using it; the cases below declare the factory first.
    [[nodiscard]] DocumentServices services(DocumentServices services = {})
    {
        services.makeFrameController = [this](DataFrame& frame, Document&) {
            auto controller = std::make_shared<CountingController>(frame);
            // The factory shares ownership, so a case can inspect a controller whatever the
            // document does with it.
            made.push_back(controller);
            return controller;
        };
        return services;
    }
    std::vector<std::shared_ptr<CountingController>> made;
};

} // namespace

TEST(Document, NewDocumentHasBoundManagersAndNoItems)
{
    Document document;
    EXPECT_FALSE(document.id().isNil());
    EXPECT_TRUE(document.items().empty());
    EXPECT_EQ(document.itemsManager()->document(), &document);
    EXPECT_EQ(document.layoutManager()->document(), &document);
    EXPECT_EQ(document.sourcesManager()->document(), &document);
    EXPECT_EQ(document.sheetsManager()->document(), &document);
    EXPECT_EQ(document.selectionManager().document(), &document);
    EXPECT_FALSE(document.isEdited());
    // The temporary document shows that ids are made for each document and are not a fixed
    // starting value.
    EXPECT_NE(Document().id(), document.id());
}

// Making a controller and starting it are separate steps. The first request makes it and later
// requests return the same one; it starts when the frame enters the document, and it starts once
// however often that is repeated.
TEST(Document, FrameControllerIsMadeOnceAndBoundOnceTheFrameIsInTheDocument)
{
    ControllerFactory factory;
    Document document(factory.services());
    auto frame = DataFrame::make(&document, flowFrame("orders"));
    auto first = document.frameController(*frame);
    auto second = document.frameController(*frame);
    EXPECT_EQ(first, second);
    ASSERT_EQ(factory.made.size(), 1u);
    // Gives a start that was merely postponed to the event loop the time to show itself before
    // zero is expected.
    processEventsFor(30);
    EXPECT_EQ(factory.made[0]->binds, 0) << "the caller finishes setting the frame up first";

    document.itemsManager()->insertItem({frame}, false);
    EXPECT_EQ(factory.made[0]->binds, 1) << "added: set up";
    document.itemsManager()->insertItem({frame}, false);
    // Neither inserting the frame again nor asking for the binding directly may start the
    // controller a second time.
    document.bindFrameController(*frame);
    EXPECT_EQ(factory.made[0]->binds, 1) << "once";
    EXPECT_EQ(factory.made.size(), 1u);
}

TEST(Document, ReadingAProjectAdoptsEveryItem)
{
    RecordingEnvironment environment;
    QByteArray data;
    {
        // The block destroys the source document before the bytes are read, so nothing in the new
        // document can depend on its objects.
        Document source(environment.services());
        auto visible = DataFrame::make(&source, flowFrame("visible"), QRectF(0, 0, 1, 1));
        auto hidden = DataFrame::make(&source, flowFrame("hidden"));
        auto folder = DataFolder::make(&source, "Folder");
        source.setItems({visible, hidden, folder});
        data = source.projectData();
    }
    ControllerFactory factory;
    Document document(factory.services(environment.services()));
    document.readProject(data);
    ASSERT_EQ(document.items().size(), 3u);
    for (const auto& item : document.items())
        EXPECT_EQ(item->document(), &document);
    // Three items but two controllers: the folder has none, while the hidden frame gets one like
    // the visible frame.
    EXPECT_EQ(factory.made.size(), 2u);
    EXPECT_EQ(document.frameControllerCount(), 2u);
    for (const auto& controller : factory.made)
        EXPECT_EQ(controller->binds, 1) << "the file read, its frames start";
    const auto& visibleItems = document.itemsManager()->visibleItems();
    // The hidden frame is left out, which moves the folder from third place among the items to
    // second place here.
    ASSERT_EQ(visibleItems.size(), 2u);
    EXPECT_EQ(visibleItems[0].id, document.items()[0]->id());
    EXPECT_EQ(visibleItems[1].type, DocumentItemType::Folder);
    EXPECT_EQ(visibleItems[1].iconName(), QStringLiteral("folder.fill"));
    EXPECT_EQ(visibleItems[0].iconName(), QStringLiteral("internaldrive"));
}

// The type name decides before any content matters: the error speaks of the unsupported type and
// not of a file that cannot be found.
TEST(Document, ReadingAConnectionFileFailsAsUnsupported)
{
    Document document;
    try {
        document.readURL(QStringLiteral("/tmp/account.connect"), QStringLiteral("com.vorn-trevani.connect"));
        FAIL() << "read";
    } catch (const DocumentError& error) {
        EXPECT_EQ(error.domain(), "com.vorn-trevani.macos");
        EXPECT_EQ(error.code(), 0);
        EXPECT_STREQ(error.what(), "Unsupported file type: com.vorn-trevani.connect");
    }
    EXPECT_THROW(document.readURL(QStringLiteral("/tmp/book.xlsx"), QStringLiteral("xlsx")), DocumentError);
}

// The frame enters the document at once, but its tab and its entry among the used sources follow
// later through the event loop. Until then the document is already marked as edited.
TEST(Document, ReadingADataFileMakesAHiddenFrameThatOpensInATab)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    bool pendingReady = false;
    QObject::connect(&document, &Document::pendingOpenItemsReady, [&] { pendingReady = true; });
    document.readURL(QStringLiteral("/data/monthly-sales.csv"), QStringLiteral("public.comma-separated-values-text"));

    ASSERT_EQ(document.items().size(), 1u);
    const auto frame = std::dynamic_pointer_cast<DataFrame>(document.items()[0]);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isHidden());
    // monthly-sales.csv loses its ending and the hyphen, and each word gets a capital:
    // MonthlySales.
    EXPECT_EQ(frame->name(), "MonthlySales");
    EXPECT_TRUE(document.itemsManager()->visibleItems().empty());
    EXPECT_TRUE(document.isEdited());
    EXPECT_FALSE(pendingReady) << "the tab opens on a later turn";
    // Waits for both late results together, since the signal alone would not show that the sources
    // had been brought up to date.
    ASSERT_TRUE(processEventsUntil([&] { return pendingReady && !document.sourcesManager()->usedSources().empty(); }));
    ASSERT_EQ(document.pendingOpenItems.size(), 1u);
    EXPECT_EQ(document.pendingOpenItems[0], frame);
}

TEST(Document, ReadingAProjectFileFromDisk)
{
    RecordingEnvironment environment;
    QTemporaryDir directory;
    Document source(environment.services());
    source.setItems({DataFolder::make(&source, "F")});
    const QString path = directory.filePath(QStringLiteral("Work.vornproj"));
    ASSERT_TRUE(source.writeToFile(path));

    Document document(environment.services());
    document.readURL(path, QString::fromLatin1(Document::projectTypeName));
    // The new document had an id of its own, which the id from the file replaces.
    EXPECT_EQ(document.id(), source.id());
    ASSERT_EQ(document.items().size(), 1u);

    Document missing(environment.services());
    // With an empty type name and a path that does not exist, the call still fails with a
    // DocumentError.
    EXPECT_THROW(missing.readURL(directory.filePath(QStringLiteral("Gone.vornproj")), QString()), DocumentError);
}

TEST(Document, AProjectFileThatCannotBeOpenedIsNamedInTheError)
{
    QTemporaryDir directory;
    Document document;
    try {
        document.readURL(directory.filePath(QStringLiteral("Gone.vornproj")), QString::fromLatin1(Document::projectTypeName));
        FAIL() << "read";
    } catch (const DocumentError& error) {
        EXPECT_EQ(error.domain(), DocumentError::frameworkDomain);
        EXPECT_EQ(error.code(), 256);
        const std::string prefix = "The file \u201CGone.vornproj\u201D couldn\u2019t be opened: ";
        // Only the start is compared, because the rest is the operating system's wording and may
        // differ between machines. The next check just makes sure that there is a rest.
        EXPECT_EQ(std::string(error.what()).substr(0, prefix.size()), prefix);
        EXPECT_GT(std::string(error.what()).size(), prefix.size()) << "the system's reason follows";
    }
}

TEST(Document, AutosaveWritesInPlaceAfterAChange)
{
    RecordingEnvironment environment;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Auto.vornproj"));
    Document document(environment.services());
    // Shortens the wait to 10 ms. Autosave also needs the file name set below, which tells it
    // where to write.
    document.setAutosaveDelay(10);
    document.setFileName(path);
    document.itemsManager()->insertItem({DataFolder::make(&document, "Saved by autosave")}, false);
    EXPECT_TRUE(document.isEdited());
    // The edited mark is cleared by the save that succeeded, so it serves as the sign that the
    // file is ready to be read.
    ASSERT_TRUE(processEventsUntil([&] { return !document.isEdited(); }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Saved by autosave"));
}

TEST(Document, AFailedAutosaveIsReportedAndTheDocumentStaysEdited)
{
    RecordingEnvironment environment;
    QTemporaryDir directory;
    Document document(environment.services());
    document.setAutosaveDelay(0);
    // The folders in between do not exist, so the file cannot be created there.
    document.setFileName(directory.filePath(QStringLiteral("no/such/folder/P.vornproj")));
    QString reported;
    QObject::connect(&document, &Document::saveFailed, [&](const QString& message) { reported = message; });
    // Marks the document as edited without adding an item, which is enough to start the autosave.
    document.updateChangeCount(Document::ChangeKind::done);
    ASSERT_TRUE(processEventsUntil([&] { return !reported.isEmpty(); }));
    EXPECT_TRUE(reported.contains(QStringLiteral("could not be saved")));
    // A failed save must leave the mark in place, or the document would look saved while its
    // changes exist in memory only.
    EXPECT_TRUE(document.isEdited());
    ASSERT_FALSE(environment.capturedMessages.empty());
    // What goes to crash reporting names no path of the user's.
    for (const QString& message : environment.capturedMessages)
        EXPECT_FALSE(message.contains(directory.path())) << message.toStdString();
}

// QSaveFile renames its new file onto whatever stands at the path: a FIFO or
// a device node given as the project's file would become a regular file and
// the save would report success. Such a target is refused and stays.
TEST(Document, ASaveOntoAFifoOrADeviceNodeIsRefusedAndLeavesIt)
{
    RecordingEnvironment environment;
    QTemporaryDir directory;
    const QString pipe = directory.filePath(QStringLiteral("Pipe.vornproj"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = directory.filePath(QStringLiteral("Device.vornproj"));
    // The null device's numbers; only root may make the node.
    const bool madeDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    // Without the right to make a device node the run covers the pipe alone and does not fail.
    for (const QString& path : madeDevice ? QStringList{pipe, device} : QStringList{pipe}) {
        Document document(environment.services());
        document.setFileName(path);
        document.itemsManager()->insertItem({DataFolder::make(&document, "Kept out of the pipe")}, false);
        QString reason;
        EXPECT_FALSE(document.save(&reason)) << path.toStdString();
        EXPECT_EQ(reason, QStringLiteral("The project could not be saved to \u201C%1\u201D: it is not a regular file").arg(path));
        // The refusal counts as a failed save, so the change is still waiting to be written
        // somewhere else.
        EXPECT_TRUE(document.isEdited());
        // lstat looks at the entry itself and does not open it; opening a FIFO to check it could
        // block until another process takes the other end.
        struct ::stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        // The mask keeps the bits for the kind of file and drops the permissions, leaving a value
        // that can be compared.
        EXPECT_EQ(status.st_mode & S_IFMT, path == pipe ? mode_t(S_IFIFO) : mode_t(S_IFCHR)) << path.toStdString();
    }
}

TEST(Document, AnyActionRecordedOnItsUndoManagerIsAnUnsavedChange)
{
    // The editing operations of the features (a frame's steps, its cells)
    // register their undo and nothing else.
    RecordingEnvironment environment;
    Document document(environment.services());
    int value = 0;
    // Each call stores the new value and registers a call that restores the previous one. Undo
    // runs the same function, so it registers the way back itself: set(1) records 0, and undoing
    // calls set(0), which records 1 for redo. It is held in a std::function because it has to
    // refer to itself.
    std::function<void(int)> set = [&](int next) {
        const int previous = std::exchange(value, next);
        document.undoManager().registerUndo(&value, [&set, previous] { set(previous); });
    };
    set(1);
    EXPECT_TRUE(document.isEdited());
    document.undoManager().undo();
    EXPECT_FALSE(document.isEdited());
    document.undoManager().redo();
    EXPECT_TRUE(document.isEdited());
    document.undoManager().setActionName("Named"); // names change nothing
    // One undo is enough to be clean again, which would not hold if naming the action had counted
    // as a change.
    document.undoManager().undo();
    EXPECT_FALSE(document.isEdited());
}

// The edited mark follows the distance from the saved state: the add moves one step away, undo
// returns to it, and redo moves away again.
TEST(Document, UndoingEveryChangeLeavesTheDocumentClean)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    document.itemsManager()->addItem({DataFolder::make(&document, "F")}, false);
    EXPECT_TRUE(document.isEdited());
    document.undoManager().undo();
    EXPECT_FALSE(document.isEdited());
    document.undoManager().redo();
    EXPECT_TRUE(document.isEdited());
}

// One way to close a document: the pending work, the buttons chosen, and the outcome expected for
// closing, for the number of alerts and for the running tasks.
struct CloseCase {
    const char* name;
    Document::CloseState state;
    QStringList answers; // the buttons chosen, in order
    bool closes;
    qsizetype alerts;
    bool cancelsTasks;
};

class DocumentClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(DocumentClose, AsksBeforeLosingWork)
{
    const CloseCase& c = GetParam();
    RecordingEnvironment environment;
    // The answers are queued before the call, since confirmClose asks and waits within a single
    // call.
    for (const QString& answer : c.answers)
        environment.alerts.answer(answer);
    bool cancelled = false;
    // Copied because the parameter is constant and the callback has to report to a variable of
    // this run.
    Document::CloseState state = c.state;
    state.cancelAllTasks = [&] { cancelled = true; };
    Document document(environment.services());
    EXPECT_EQ(document.confirmClose(state), c.closes);
    EXPECT_EQ(environment.alerts.presented().size(), c.alerts);
    EXPECT_EQ(cancelled, c.cancelsTasks);
}

// The first three flags stand for an open timeline edit, a feedback upload and running tasks, the
// fourth for a window. Questions come in that order, and a refusal ends the closing. With
// everything pending and confirmed there are three alerts. Without a window running tasks raise no
// question, and closing does not cancel them.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentClose,
    ::testing::Values(CloseCase{"NothingPending", {}, {}, true, 0, false},
        CloseCase{"TimelineEditDiscarded", {true, false, false, true, {}, {}}, {"Discard Changes"}, true, 1, false},
        CloseCase{"TimelineEditKept", {true, false, false, true, {}, {}}, {"Cancel"}, false, 1, false},
        CloseCase{"FeedbackKeepOpen", {false, true, false, true, {}, {}}, {"Keep Open"}, false, 1, false},
        CloseCase{"FeedbackCancelUpload", {false, true, false, true, {}, {}}, {"Cancel Upload"}, true, 1, false},
        CloseCase{"TasksStopped", {false, false, true, true, {}, {}}, {"Stop Tasks"}, true, 1, true},
        CloseCase{"TasksKept", {false, false, true, true, {}, {}}, {"Cancel"}, false, 1, false},
        CloseCase{"EverythingConfirmed", {true, true, true, true, {}, {}},
            {"Discard Changes", "Cancel Upload", "Stop Tasks"}, true, 3, true},
        CloseCase{"TasksWithoutWindow", {false, false, true, false, {}, {}}, {}, true, 0, false}),
    [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

TEST(Document, CloseAlertTextsNameTheProject)
{
    RecordingEnvironment environment;
    environment.alerts.answer(QStringLiteral("Cancel"));
    Document document(environment.services());
    Document::CloseState state;
    state.hasRunningTasks = true;
    state.hasWindow = true;
    EXPECT_FALSE(document.confirmClose(state));
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    const Alert& tasks = environment.alerts.presented()[0];
    EXPECT_EQ(tasks.style, Alert::Style::warning);
    // The document has no file name, so the project is called Untitled in the text.
    EXPECT_EQ(tasks.message, QStringLiteral("Are you sure you want to close the Project \"Untitled\"?"));
    EXPECT_EQ(tasks.informativeText, QStringLiteral("Closing this project will stop all tasks."));
    EXPECT_EQ(tasks.buttons, (QStringList{QStringLiteral("Stop Tasks"), QStringLiteral("Cancel")}));

    // The answer queued earlier was used up by the first alert, so the second one needs its own.
    environment.alerts.answer(QStringLiteral("Cancel"));
    EXPECT_FALSE(confirmDiscardUnsavedChanges(&environment.alerts));
    // Presented alerts accumulate, so the latest is at the back.
    const Alert& discard = environment.alerts.presented().back();
    EXPECT_EQ(discard.style, Alert::Style::warning);
    EXPECT_EQ(discard.message, QStringLiteral("Unsaved Changes"));
    EXPECT_EQ(discard.informativeText,
        QStringLiteral("Are you sure you want to discard your changes? This action cannot be undone."));
    EXPECT_EQ(discard.buttons, (QStringList{QStringLiteral("Discard Changes"), QStringLiteral("Cancel")}));
}

// The document asks the page whether it holds edits through a function, but only as long as the
// object that stands for the page exists.
TEST(Document, CloseAsksWhileAPageHoldsUnsavedEdits)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    auto page = std::make_unique<QObject>();
    document.setHeldPageWork({page.get(), {}, [] { return true; }, {}});
    environment.alerts.answer(QStringLiteral("Cancel"));
    EXPECT_FALSE(document.confirmClose({}));
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    EXPECT_EQ(environment.alerts.presented()[0].message, QStringLiteral("Unsaved Changes"));

    // The function would still answer true, so it is the end of the page object that lets the
    // document close. The alert count stays at 1 because no question was asked.
    page.reset();
    EXPECT_TRUE(document.confirmClose({})) << "a page that is gone holds nothing";
    EXPECT_EQ(environment.alerts.presented().size(), 1);
}

// With nobody to ask, the answer counts as a refusal. Pending work thus keeps the document open
// and is not discarded unseen.
TEST(Document, WithoutAnAlertPresenterEveryAlertIsDismissed)
{
    Document document;
    Document::CloseState state;
    state.hasOpenTimelineEdit = true;
    EXPECT_FALSE(document.confirmClose(state));
    EXPECT_FALSE(confirmDiscardUnsavedChanges(nullptr));
}

// The undo manager can be reached through the document and through its scope, and both ways lead
// to the same object. An action registered by the items manager therefore reaches whoever watches
// that scope.
TEST(Document, UndoStackIsTheDocumentsObservableScopeManager)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    ObservableUndoManager* undo = document.observableUndoManager();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(ObservableUndoManager::forScope(&document), undo);
    // Connected before the add, because a signal sent earlier would be missed and the count of 1
    // would fail.
    SignalRecorder<bool> canUndo(undo, &ObservableUndoManager::canUndoChanged);

    document.itemsManager()->addItem({DataFolder::make(&document, "F")}, false);
    ASSERT_EQ(canUndo.count(), 1) << "the Edit menu sees a change registered by the model";
    EXPECT_TRUE(std::get<0>(canUndo.last()));
    undo->undo();
    EXPECT_TRUE(document.items().empty());
    EXPECT_FALSE(document.isEdited());
}

// The first visible row determines the stored page, and the controller is asked to load pages only
// while a custom column is being edited. A neighbouring page can be requested as well when the row
// lies near it.
TEST(DataFrame, CustomColumnPagesFollowTheVisibleRow)
{
    ControllerFactory factory;
    Document document(factory.services());
    auto frame = DataFrame::make(&document, flowFrame("f"));
    // Called for its effect: it makes the controller, which the factory then hands out below.
    document.frameController(*frame);
    auto& controller = *factory.made.at(0);

    frame->customColumnFirstVisibleRow = 10500;
    frame->updateCustomColumnPages();
    EXPECT_EQ(frame->customColumnPage, 1) << "the page is stored even while no custom column is edited";
    EXPECT_TRUE(controller.pages.empty());

    // Put back to 0, because the update above already stored page 1 and the next one should see a
    // change of page.
    frame->customColumnPage = 0;
    editState(*frame, [&](FrameState& s) { s.customColumnIndex = 3; });
    frame->customColumnFirstVisibleRow = 10500;
    frame->updateCustomColumnPages();
    // Row 10500 is on page 1, which is requested first; page 0, which ends shortly before that
    // row, follows.
    EXPECT_EQ(controller.pages, (std::vector<int64_t>{1, 0}));
    controller.pages.clear();
    frame->customColumnFirstVisibleRow = 19200;
    frame->updateCustomColumnPages();
    // Row 19200 leads to a request for page 2 alone; page 1 was requested before and is not asked
    // for again.
    EXPECT_EQ(controller.pages, (std::vector<int64_t>{2}));
    controller.pages.clear();
    frame->customColumnFirstVisibleRow = 500;
    frame->updateCustomColumnPages();
    // Back at row 500 the page is 0 and is loaded once more. There is no page before it to
    // request.
    EXPECT_EQ(controller.pages, (std::vector<int64_t>{0}));
    EXPECT_EQ(frame->customColumnPage, 0);

    int resets = 0;
    QObject::connect(frame.get(), &DataFrame::customColumnResultsReset, [&] { ++resets; });
    controller.pages.clear();
    frame->setCustomColumnExpression("a + 1");
    // The same text is set twice on purpose: each call resets the results and requests page 0
    // again, without comparing the text with the previous one.
    frame->setCustomColumnExpression("a + 1");
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(controller.pages, (std::vector<int64_t>{0, 0}));
}
