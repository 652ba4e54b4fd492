// Opening files by kind, the recent projects, and closing projects without
// losing work.

#include "ShellTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/RecentDocumentsViewModel.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QDir>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <sys/stat.h>

#include <memory>
#include <utility>

using namespace vorn;
using namespace vorn::test;

namespace {

std::vector<std::string> frameNames(const Document& document)
{
    std::vector<std::string> names;
    for (const auto& frame : document.frames())
        names.push_back(frame->name());
    return names;
}

// Holds every thread of the global pool on a latch until released: work
// started meanwhile waits in the pool's queue.
class HeldPool {
public:
    HeldPool()
        : m_threads(backgroundPool().maxThreadCount())
    {
        // The semaphores belong to the held threads as much as to the pool's
        // holder: a thread woken by release() is still inside acquire() when
        // the holder may already be gone.
        for (int i = 0; i < m_threads; ++i)
            backgroundPool().start([state = m_state] {
                state->started.release();
                state->latch.acquire();
            });
        // Waits until every task is running. Returning earlier could let work started by the test
        // take a thread before the latch holds them all.
        m_state->started.acquire(m_threads);
    }
    ~HeldPool() { release(); }
    void release()
    {
        // Swapping in zero lets this run twice: with 8 threads the first call releases 8 and the
        // destructor then releases 0.
        m_state->latch.release(std::exchange(m_threads, 0));
    }

private:
    struct State {
        QSemaphore started;
        QSemaphore latch;
    };
    int m_threads;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

// Runs each kind of file through the same open call and checks document, frames, sheet and failure
// together. In these cases either a document or a failure comes back, not both.
TEST_F(ShellTest, OpeningAFileDependsOnItsKind)
{
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("book.xlsx"));
    const QString pipe = folder.filePath("live.csv");
    // An ordinary open of a pipe for reading blocks while nothing writes to it, so the file's type
    // has to be looked at before its data.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        const char* what;
        QString path;
        bool opens;              // a document came back
        std::vector<std::string> frames;
        bool importSheet;        // the table-import sheet was requested
        const char* failure;     // the message of the failure, if any
    } cases[] = {
        {"a project", project("saved.vornproj"), true, {"Orders"}, false, nullptr},
        {"a data file, extension in capitals", file("Sales.CSV"), true, {"Sales"}, false, nullptr},
        {"a workbook", folder.filePath("book.xlsx"), true, {}, true, nullptr},
        {"a text file", file("notes.txt"), false, {}, false, "Unsupported file type"},
        {"a pipe named like data", pipe, false, {}, false, "\u201Clive.csv\u201D could not be opened. It is not a regular file."},
        {"a missing project", folder.filePath("gone.vornproj"), false, {}, false,
            "\u201Cgone.vornproj\u201D could not be opened. The file does not exist."},
    };
    // The sheet types that the test's windows can build. Without ImportTablesItem the workbook
    // case would end in an alert, as a later test shows.
    windows.sheets = {typeid(ImportTablesItem), typeid(SheetAlertItem)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Opened opened = open(c.path);
        EXPECT_EQ(opened.document != nullptr, c.opens);
        if (c.failure) {
            ASSERT_TRUE(opened.failure);
            EXPECT_EQ(opened.failure->message.toStdString(), c.failure);
            EXPECT_FALSE(opened.failure->userCancelled);
            continue;
        }
        ASSERT_TRUE(opened.document);
        EXPECT_FALSE(opened.failure);
        EXPECT_EQ(frameNames(*opened.document), c.frames);
        EXPECT_TRUE(windows.hasWindow(*opened.document));
        EXPECT_EQ(windows.shown.back(), opened.document);
        EXPECT_EQ(opened.document->sheetsManager()->openRequest<ImportTablesItem>() != nullptr, c.importSheet);
    }
    const std::optional<OpenFailure> unsupported = open(file("more.txt")).failure;
    ASSERT_TRUE(unsupported);
    EXPECT_EQ(unsupported->domain, QStringLiteral("com.vorn-trevani"));
    EXPECT_EQ(unsupported->code, -1);
    // The project, the data file and the workbook; the failed opens, more.txt included, leave no
    // document behind.
    EXPECT_EQ(controller->documents().size(), 3u);
}

// Blocks the pool to stretch the time between opening and reading, so that the state in between
// can be checked: the document and its window exist but hold no data yet.
TEST_F(ShellTest, ADataFileIsReadOnAWorkerWhileTheMainLoopTurnsAndJoinsItsProjectAsBefore)
{
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("book.xlsx"));
    windows.sheets = {typeid(ImportTablesItem), typeid(SheetAlertItem)};
    const struct {
        const char* what;
        QString path;
        std::vector<std::string> frames;
        bool importSheet;
    } cases[] = {
        {"a data file", file("sales.csv"), {"Sales"}, false},
        {"a workbook, its sheets listed", folder.filePath("book.xlsx"), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Held before the open, so the read can only queue. If an assertion returns early, the
        // destructor lets the threads go.
        auto held = std::make_unique<HeldPool>();
        Document* document = nullptr;
        controller->openDocument(c.path, true, [&](Document* opened, bool, std::optional<OpenFailure> failure) {
            EXPECT_FALSE(failure);
            // document is a local captured by reference; the assertion after the call depends on
            // the completion having run by then.
            document = opened;
        });
        ASSERT_TRUE(document) << "the completion runs before openDocument returns";
        EXPECT_TRUE(windows.hasWindow(*document));
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(1);
        // Three ticks of a 1 ms timer show that the event loop is running, not blocked on the
        // file.
        EXPECT_TRUE(processEventsUntil([&] { return ticks >= 3; })) << "the main loop turns while the file waits";
        EXPECT_TRUE(document->frames().empty());
        EXPECT_TRUE(document->sheetsManager()->openRequests().empty());

        held->release();
        // Either result ends the wait: a frame for the data file, a sheet request for the
        // workbook.
        ASSERT_TRUE(processEventsUntil([&] {
            return !document->frames().empty() || !document->sheetsManager()->openRequests().empty();
        }));
        // Extra turns give a late second frame, request or alert the chance to appear before the
        // exact checks.
        processEventsFor(20);
        EXPECT_EQ(frameNames(*document), c.frames);
        const auto request = document->sheetsManager()->openRequest<ImportTablesItem>();
        EXPECT_EQ(request != nullptr, c.importSheet);
        EXPECT_FALSE(document->sheetsManager()->openRequest<SheetAlertItem>());
        if (request) {
            ASSERT_EQ(request->excelItems.size(), 1u);
            EXPECT_EQ(request->excelItems.front().path, c.path);
            EXPECT_EQ(request->excelItems.front().sheets, std::vector<std::string>{"S"});
        } else {
            EXPECT_EQ(tabBarManager(*document)->tabs().size(), 1) << "the frame opens in a tab";
            EXPECT_EQ(document->sourcesManager()->usedSources().size(), 1u);
            EXPECT_TRUE(document->isEdited()) << "added with undo";
        }
    }
}

// The document still opens, without a failure: the refusal is an alert on that document, because
// the windows build no import sheet here.
TEST_F(ShellTest, AWorkbookOpenedWhereNoTableImportSheetIsBuiltIsRefusedInAnAlert)
{
    windows.sheets = {typeid(SheetAlertItem)};
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("book.xlsx"));
    const Opened opened = open(folder.filePath("book.xlsx"));
    ASSERT_TRUE(opened.document);
    EXPECT_FALSE(opened.failure);
    DocumentSheetsManager& sheets = *opened.document->sheetsManager();
    EXPECT_FALSE(sheets.openRequest<ImportTablesItem>());
    const std::shared_ptr<const SheetAlertItem> alert = sheets.openRequest<SheetAlertItem>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "\u201Cbook.xlsx\u201D could not be added.");
    EXPECT_EQ(alert->message, std::optional<std::string>("book.xlsx: Workbooks cannot be imported in this version."));
}

TEST_F(ShellTest, AProjectOpenAlreadyIsBroughtForwardNotOpenedTwice)
{
    const QString path = project("twice.vornproj");
    const Opened first = open(path);
    ASSERT_TRUE(first.document);
    EXPECT_EQ(first.document->fileName(), QFileInfo(path).absoluteFilePath());
    // The same file spelled differently, so comparing the raw path text would miss the match.
    const Opened second = open(QDir(folder.path()).filePath("./twice.vornproj"));
    EXPECT_EQ(second.document, first.document);
    EXPECT_TRUE(second.alreadyOpen);
    EXPECT_EQ(windows.shown.size(), 2u) << "shown again";
    EXPECT_EQ(controller->documents().size(), 1u);
}

TEST_F(ShellTest, AProjectThatDoesNotReadFailsWithItsNameAndOpensNothing)
{
    const Opened broken = open(file("broken.vornproj", R"({"id": 42})"));
    // This is valid JSON but no project, so the JSON parser alone would let it through.
    EXPECT_FALSE(broken.document);
    ASSERT_TRUE(broken.failure);
    EXPECT_TRUE(broken.failure->message.contains(QStringLiteral("\u201Cbroken.vornproj\u201D")));
    EXPECT_TRUE(controller->documents().empty());

    environment.alerts.answer("OK");
    controller->presentError(*broken.failure);
    ASSERT_EQ(environment.alerts.presented().size(), 1) << "one alert, answered OK";
    EXPECT_EQ(environment.alerts.presented().front().message, broken.failure->message);
}

TEST_F(ShellTest, OnlyProjectsUnderTheExactExtensionAreRememberedAndEachChangeIsAnnounced)
{
    int announced = 0;
    QObject::connect(controller.get(), &AppController::recentDocumentsChanged, controller.get(), [&] { ++announced; });
    // Built while the list is empty, so what it returns later must have come through the change
    // signal.
    RecentDocumentsViewModel model(*controller);
    EXPECT_TRUE(model.recentDocumentURLs().isEmpty());

    const QString first = project("first.vornproj");
    const QString second = project("second.vornproj");
    open(first);
    open(file("data.csv"));
    open(project("Loud.VORNPROJ"));
    open(second);
    EXPECT_EQ(model.recentDocumentURLs(), (QStringList{second, first})) << "newest first; no data file, no capitals";
    // Four files were opened but only first and second were noted; clearing the list below makes
    // the third announcement.
    EXPECT_EQ(announced, 2);

    controller->clearRecentDocuments();
    EXPECT_EQ(announced, 3);
    EXPECT_TRUE(model.recentDocumentURLs().isEmpty());
}

TEST_F(ShellTest, TheRecentListMovesAReopenedProjectToTheFrontAndKeepsTen)
{
    // Twelve notes with room for ten drop p0 and p1, leaving p11 down to p2.
    for (int i = 0; i < 12; ++i)
        recent.note(folder.filePath(QStringLiteral("p%1.vornproj").arg(i)));
    // p5 is still in the list, so it moves instead of being added: nothing else drops out and ten
    // remain.
    recent.note(folder.filePath("p5.vornproj"));
    QStringList expected{folder.filePath("p5.vornproj")};
    // Gives p5, then p11 to p6, then p4 to p2: 1 + 6 + 3 = 10 paths.
    for (int i = 11; i >= 2; --i)
        if (i != 5)
            expected.append(folder.filePath(QStringLiteral("p%1.vornproj").arg(i)));
    EXPECT_EQ(recent.paths(), expected);
    recentSettings.setValue("RecentDocuments", 7);
    EXPECT_TRUE(recent.paths().isEmpty()) << "a stored value of another type reads as empty";
}

TEST_F(ShellTest, ClosingAnUntitledProjectWithChangesAsksWhetherToSaveIt)
{
    const struct {
        const char* what;
        QStringList answers;                       // to the alerts, in order
        std::vector<QString> paths; // to the save dialog, in order (empty: cancelled)
        bool closes;
        bool written;
    } cases[] = {
        {"cancelled", {"Cancel"}, {}, false, false},
        {"discarded", {"Don't Save"}, {}, true, false},
        {"saved", {"Save..."}, {folder.filePath("kept.vornproj")}, true, true},
        {"save dialog cancelled", {"Save..."}, {QString()}, false, false},
        {"save failed, then discarded", {"Save...", "OK", "Don't Save"}, {folder.filePath("no/such/folder/x.vornproj")}, true, false},
    };
    // In the failed save the target folder does not exist: OK dismisses the error and the question
    // comes again, which is why that case needs three answers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document* document = controller->newDocument();
        document->itemsManager()->addItem({DataFrame::make(document, flowFrame("Orders"), QRectF())}, false);
        ASSERT_TRUE(document->isEdited());
        for (const QString& answer : c.answers)
            environment.alerts.answer(answer);
        for (const auto& path : c.paths)
            saveLocations.answers.push_back(path);
        // The signal must come once when the project closes and not at all when the close is
        // called off.
        SignalRecorder<> closing(document, &Document::closing);

        EXPECT_EQ(controller->closeDocument(*document), c.closes);
        // Both queues must be used up; a left-over answer would mean a skipped question and would
        // spill into the next case.
        EXPECT_EQ(environment.alerts.unansweredCount(), 0);
        EXPECT_TRUE(saveLocations.answers.empty());
        EXPECT_EQ(closing.count(), c.closes ? 1 : 0);
        // The pointer is still used after the close, so events are drained only at the end of the
        // pass.
        EXPECT_EQ(windows.hasWindow(*document), !c.closes);
        if (c.written) {
            EXPECT_TRUE(QFileInfo::exists(folder.filePath("kept.vornproj")));
            EXPECT_EQ(controller->recentDocumentURLs().front(), folder.filePath("kept.vornproj"));
        }
        // A cancelled case leaves its project open; it is removed here, with no answer queued, so
        // that the next case starts with none.
        if (!c.closes)
            controller->closeAllDocuments();
        drainEvents();
    }
    EXPECT_TRUE(controller->documents().empty());
}

TEST_F(ShellTest, ClosingAProjectWithAFileSavesItWithoutAsking)
{
    const QString path = project("autosaved.vornproj");
    Document* document = open(path).document;
    ASSERT_TRUE(document);
    // The edit is made after opening, so only a save on closing can bring it to the file.
    document->itemsManager()->addItem({DataFrame::make(document, flowFrame("Added"), QRectF())}, false);
    ASSERT_TRUE(document->isEdited());

    EXPECT_TRUE(controller->closeDocument(*document));
    EXPECT_TRUE(environment.alerts.presented().isEmpty());
    drainEvents();
    // Opening the file again shows what was really written: Orders from before, Added from the
    // edit.
    const Opened reopened = open(path);
    ASSERT_TRUE(reopened.document);
    EXPECT_EQ(frameNames(*reopened.document), (std::vector<std::string>{"Orders", "Added"}));
}

TEST_F(ShellTest, QuittingReviewsEveryProjectAndACancelKeepsThemAllOpen)
{
    Document* untitled = controller->newDocument();
    untitled->itemsManager()->addItem({DataFrame::make(untitled, flowFrame("A"), QRectF())}, false);
    // Has no changes, so the reviews below ask one question for two projects.
    Document* clean = controller->newDocument();
    Q_UNUSED(clean)

    environment.alerts.answer("Cancel");
    // A cancel ends the review with false, and both projects stay, the unchanged one too.
    EXPECT_FALSE(controller->reviewUnsavedDocuments());
    EXPECT_EQ(controller->documents().size(), 2u);

    environment.alerts.answer("Don't Save");
    EXPECT_TRUE(controller->reviewUnsavedDocuments()) << "a project without changes asks nothing";
    controller->closeAllDocuments();
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_EQ(windows.closed.size(), 2u);
}

TEST_F(ShellTest, RenameMoveAndRevertKeepTheProjectAndItsFileTogether)
{
    const QString path = project("draft.vornproj");
    Document* document = open(path).document;
    ASSERT_TRUE(document);

    // The folder elsewhere is not created and the answer has no extension: only final is taken
    // from it, and .vornproj is added.
    saveLocations.answers.push_back(folder.filePath("elsewhere/final"));
    ASSERT_TRUE(controller->renameDocument(*document));
    EXPECT_EQ(document->fileName(), folder.filePath("final.vornproj")) << "the name changes, the folder stays";
    EXPECT_FALSE(QFileInfo::exists(path));

    ASSERT_TRUE(QDir(folder.path()).mkdir("archive"));
    // Here the answer is a folder; the file keeps its name inside it.
    saveLocations.answers.push_back(folder.filePath("archive"));
    ASSERT_TRUE(controller->moveDocument(*document));
    EXPECT_EQ(document->fileName(), folder.filePath("archive/final.vornproj"));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("archive/final.vornproj")));

    // Gives the revert something to throw away; the frame must be missing at the end.
    document->itemsManager()->addItem({DataFrame::make(document, flowFrame("Unsaved"), QRectF())}, false);
    environment.alerts.answer("Revert");
    ASSERT_TRUE(controller->revertDocumentToSaved(*document));
    drainEvents();
    ASSERT_EQ(controller->documents().size(), 1u);
    // Looked up through the controller, not through document, so the check holds even if reverting
    // puts a new object in its place.
    EXPECT_EQ(frameNames(*controller->documents().front()), std::vector<std::string>{"Orders"});
}
